// The numbered files of the print-screen key and the window's screenshots.
#include "host/support/numbered_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace {

// Runs in a scratch folder as the current folder, as the hosts write their files there.
class NumberedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.folder());
  }
  void TearDown() override { std::filesystem::current_path(before_); }

  // Creates the next file of the series and closes it; its name, or "" with the reason.
  std::string next(const char* extension, std::string& error) {
    std::string name;
    std::FILE* file = host::createNumberedFile("print", {"txt", "png"}, extension, name, error);
    if (file == nullptr) return {};
    std::fclose(file);
    return name;
  }

  support::ScratchFolder dir_;
  std::filesystem::path before_;
};

TEST_F(NumberedFile, TakesTheFirstNumberNoFileOfTheSeriesHas) {
  std::string error;
  EXPECT_EQ(next("txt", error), "print-001.txt");
  EXPECT_EQ(next("png", error), "print-002.png") << "001 is taken by the other kind";
  dir_.write("print-004.txt", "");
  EXPECT_EQ(next("png", error), "print-003.png");
  EXPECT_EQ(next("txt", error), "print-005.txt") << "004 is taken";
  dir_.write("other-006.txt", "");
  EXPECT_EQ(next("txt", error), "print-006.txt") << "another series does not count";
}

TEST_F(NumberedFile, EveryNumberTakenIsSaidAndCreatesNothing) {
  for (int n = 1; n <= host::kMaxFileNumber; ++n)
    dir_.write(host::numberedName("print", n, "png"), "");
  std::string name = "x", error;
  EXPECT_EQ(host::createNumberedFile("print", {"txt", "png"}, "txt", name, error), nullptr);
  EXPECT_EQ(name, "");
  EXPECT_EQ(error, "every number up to 999 is taken");
  EXPECT_FALSE(std::filesystem::exists(dir_.path("print-1000.txt")));
}

}  // namespace
