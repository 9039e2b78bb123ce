// The fixed layouts of the game's own texts: line counts, lengths and indents that the screens
// depend on (a line too long would wrap and push every later row down).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/exit_pages.h"
#include "shell/help_pages.h"
#include "shell/notice_page.h"
#include "shell/title_screen.h"

namespace {

struct Lines {
  std::vector<std::string> lines;
  bool endsWithLineEnd = false;
};

Lines splitLines(const char* text) {
  Lines out;
  std::string current;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') {
      out.lines.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  out.endsWithLineEnd = current.empty();
  if (!current.empty()) out.lines.push_back(current);
  return out;
}

size_t indentOf(const std::string& line) { return line.find_first_not_of(' '); }

struct PageCase {
  const char* name;
  const char* text;
  size_t lineCount;
  size_t maxLength;
  bool endsWithLineEnd;
};

class PageText : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageText, KeepsItsLineCountAndWidth) {
  const PageCase& c = GetParam();
  const Lines l = splitLines(c.text);
  EXPECT_EQ(l.lines.size(), c.lineCount);
  EXPECT_EQ(l.endsWithLineEnd, c.endsWithLineEnd);
  for (size_t i = 0; i < l.lines.size(); ++i) {
    EXPECT_LE(l.lines[i].size(), c.maxLength) << "line " << i + 1 << ": " << l.lines[i];
    for (char ch : l.lines[i]) EXPECT_TRUE(ch >= 32 && ch < 127) << "line " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageText,
    ::testing::Values(
        // The notice: 14 lines and an empty one, rows 1..15.
        PageCase{"notice", kNoticeText, 15, 78, true},
        PageCase{"advert1", kAdvertPage1, 23, 78, true},
        PageCase{"advert2", kAdvertPage2, 24, 78, true},
        PageCase{"orderForm", kOrderForm, 25, 78, false},
        PageCase{"titleDescription", kTitleDescription, 7, 74, false},
        PageCase{"helpExplanation", kHelpExplanation, 15, 74, false}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(NoticeText, EndsWithAnEmptyLine) {
  const Lines l = splitLines(kNoticeText);
  ASSERT_EQ(l.lines.size(), 15u);
  EXPECT_TRUE(l.lines[14].empty());
  EXPECT_FALSE(l.lines[0].empty());
}

TEST(TitleTexts, FitTheirPlaces) {
  // Row 5: indented 12, then two line ends.
  const std::string tag = kTitleTagLine;
  ASSERT_GE(tag.size(), 2u);
  EXPECT_EQ(tag.substr(tag.size() - 2), "\n\n");
  EXPECT_EQ(indentOf(tag), 12u);
  EXPECT_LE(tag.size() - 2, 78u);
  // The description: first line indented 8, the others 6; the last exactly 68 characters, so
  // that "F10" follows at column 69.
  const Lines d = splitLines(kTitleDescription);
  ASSERT_EQ(d.lines.size(), 7u);
  EXPECT_EQ(indentOf(d.lines[0]), 8u);
  for (size_t i = 1; i < 7; ++i) EXPECT_EQ(indentOf(d.lines[i]), 6u) << i;
  EXPECT_EQ(d.lines[6].size(), 68u);
  // The "!" message: row 4 from column 22, at most 46 characters.
  EXPECT_LE(std::string(kTitleBangMessage).size(), 46u);
  EXPECT_EQ(std::string(kTitleBangMessage).find('\n'), std::string::npos);
}

TEST(HelpExplanation, IsIndentedAndEndsWithTheIndexLine) {
  const Lines l = splitLines(kHelpExplanation);
  ASSERT_EQ(l.lines.size(), 15u);
  EXPECT_EQ(indentOf(l.lines[0]), 8u);
  for (size_t i = 1; i < 14; ++i) EXPECT_EQ(indentOf(l.lines[i]), 6u) << i;
  EXPECT_EQ(l.lines[14], "        Here is an index to the above objects...");
}

TEST(OrderForm, LeavesRowsForTypingAndIndentsTheLabel) {
  const Lines l = splitLines(kOrderForm);
  ASSERT_EQ(l.lines.size(), 25u);
  EXPECT_EQ(indentOf(l.lines[8]), 6u);  // row 9: name and address
  for (size_t row = 10; row <= 17; ++row) EXPECT_TRUE(l.lines[row - 1].empty()) << row;
  for (size_t row = 20; row <= 21; ++row) EXPECT_TRUE(l.lines[row - 1].empty()) << row;
  for (size_t row = 22; row <= 25; ++row) EXPECT_EQ(indentOf(l.lines[row - 1]), 3u) << row;
  // No line of the closing pages invents an address or a price: the project is free.
  for (const char* page : {kAdvertPage1, kAdvertPage2, kOrderForm}) {
    const std::string text = page;
    EXPECT_EQ(text.find('$'), std::string::npos);
    EXPECT_NE(text.find("free"), std::string::npos);
  }
}

}  // namespace
