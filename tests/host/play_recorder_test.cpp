// What the play log writes of a run's input: the pointer's moves with no button held, and the
// ends of waits, are held back until something the replay must see in its place comes after them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/support/play_log.h"

namespace {

using host::PlayRecorder;
using host::ScriptStep;
using Kind = ScriptStep::Kind;

// Times are given in nanoseconds and logged in seconds here: 6 * kSecond comes out as "at 6".
constexpr pc::Nanos kSecond = 1'000'000'000;
constexpr pc::Nanos kNoRunOn = 0;  // a wait's end that is not early: never a bare `at`

// buttons is a bit mask, as the expected logs show: 1 is written as left, 2 as right and 0 as
// none.
ScriptStep pointer(int x, int y, uint32_t buttons = 0) { return {Kind::Mouse, 0, buttons, x, y, {}, 0, 0}; }
// The character code goes in the place that holds the buttons of a mouse step.
ScriptStep key(uint32_t code) { return {Kind::Character, 0, code, 0, 0, {}, 0, 0}; }

// The log's lines after its header.
struct Logged {
  PlayRecorder recorder;
  std::string text;

  // The sink has to be in place before begin, so that the header goes to text and can be thrown
  // away there. It captures this, so a Logged must stay where it was built.
  Logged() {
    recorder.addSink([this](const std::string& piece) { text += piece; });
    recorder.begin("", 0);
    text.clear();
  }
};

// play drives a fresh recorder through one run, and log is the exact text expected from it,
// without the header.
struct Case {
  const char* name;
  std::function<void(PlayRecorder&)> play;  // ends with the run's end
  std::string log;
};

TEST(PlayRecorder, WritesThePointersMovesOnlyWhereTheGameCanActOnThem) {
  const std::vector<Case> cases = {
      {"a sweep then a click: the press carries the position",
       [](PlayRecorder& r) {
         // Five moves with no button held, from 10 20 to 50 100, each after a wait that ended
         // early. None of them shows in the log, which starts at second 6.
         for (int i = 1; i <= 5; ++i) {
           r.waitEnded(i * kSecond, 100 * kSecond);
           r.input(i * kSecond, pointer(10 * i, 20 * i));
         }
         r.waitEnded(6 * kSecond, 100 * kSecond);
         // The press has the same position as the last held move, so that move would tell the
         // replay nothing new and is dropped.
         r.input(6 * kSecond, pointer(50, 100, 1));
         r.input(7 * kSecond, pointer(50, 100, 0));
         r.end(8 * kSecond, host::EndReason::Closed);
       },
       "at 6\nmouse 50 100 left\nat 7\nmouse 50 100 none\nat 8\nend closed\n"},
      {"a key after a sweep: the last position at its own time first",
       [](PlayRecorder& r) {
         // Replaced by the move a second later, so only 3 4 is logged, with its own time 2 and not
         // the key's time 3.
         r.input(1 * kSecond, pointer(1, 2));
         r.input(2 * kSecond, pointer(3, 4));
         r.waitEnded(3 * kSecond, 100 * kSecond);
         r.input(3 * kSecond, key('a'));
         r.end(4 * kSecond, host::EndReason::Exit);
       },
       "at 2\nmouse 3 4 none\nat 3\nkey a\nat 4\nend exit\n"},
      {"a drag: every move while a button is held",
       [](PlayRecorder& r) {
         r.input(1 * kSecond, pointer(1, 1, 2));
         r.input(2 * kSecond, pointer(2, 2, 2));
         r.input(3 * kSecond, pointer(3, 3, 2));
         // The position is that of the move before, but the button has changed, so the step is
         // still written.
         r.input(4 * kSecond, pointer(3, 3, 0));
         r.end(5 * kSecond, host::EndReason::Closed);
       },
       "at 1\nmouse 1 1 right\nat 2\nmouse 2 2 right\nat 3\nmouse 3 3 right\n"
       "at 4\nmouse 3 3 none\nat 5\nend closed\n"},
      {"the end writes the pointer where it was left, and a wait's end after it",
       [](PlayRecorder& r) {
         r.input(1 * kSecond, pointer(7, 8));
         r.waitEnded(2 * kSecond, 100 * kSecond);
         // This wait was not early, so it neither adds a line nor displaces the held one from
         // second 2. The "at 3" in the log belongs to the end.
         r.waitEnded(3 * kSecond, kNoRunOn);
         r.end(3 * kSecond, host::EndReason::Signal);
       },
       "at 1\nmouse 7 8 none\nat 2\nat 3\nend signal\n"},
      {"a wait that ended early stays in its place before a key",
       [](PlayRecorder& r) {
         // Of two early waits in a row just the later one is kept, so "at 1" is missing from the
         // log.
         r.waitEnded(1 * kSecond, 100 * kSecond);
         r.waitEnded(2 * kSecond, 100 * kSecond);
         r.input(3 * kSecond, key(' '));
         r.end(3 * kSecond, host::EndReason::Exit);
       },
       "at 2\nat 3\nkey SPACE\nend exit\n"},
      {"a disk answer writes what is held first",
       [](PlayRecorder& r) {
         r.input(1 * kSecond, pointer(5, 6));
         // The answer carries no time of its own, so its line has no "at" before it. The held move
         // must come out first or the replay would see the two in the wrong order.
         r.answered({pc::DiskAnswer::Kind::Has, "BIG1", true, {}});
         r.end(2 * kSecond, host::EndReason::Closed);
       },
       "at 1\nmouse 5 6 none\nhas BIG1 yes\nat 2\nend closed\n"},
  };
  for (const Case& c : cases) {
    Logged logged;
    c.play(logged.recorder);
    EXPECT_EQ(logged.text, c.log) << c.name;
  }
}

// Uses the real clock, so the test lasts as long as the recorder holds the move back.
TEST(PlayRecorder, WhatIsHeldIsWrittenWithinASecondButNotByAPlainFlush) {
  Logged logged;
  logged.recorder.input(1 * kSecond, pointer(9, 9));
  // A plain flush leaves the held move alone, since a later move may still replace it.
  logged.recorder.flush();
  EXPECT_EQ(logged.text, "");
  // A value means that something is held and says how long it may still wait.
  ASSERT_TRUE(logged.recorder.heldDueIn().has_value());
  EXPECT_LE(*logged.recorder.heldDueIn(), PlayRecorder::kHeldLongest);
  // A sleeping host wakes when it is due and writes it.
  while (*logged.recorder.heldDueIn() > std::chrono::nanoseconds(0))
    std::this_thread::sleep_for(*logged.recorder.heldDueIn());
  logged.recorder.flushIfDue();
  EXPECT_EQ(logged.text, "at 1\nmouse 9 9 none\n");
  // With the move written nothing is held, so there is no due time left and a host has no reason
  // to wake.
  EXPECT_FALSE(logged.recorder.heldDueIn().has_value());
}

}  // namespace
