// Recordings: the script printer against the parser, the check of a script before it runs, a
// session recorded and replayed, a recording cut short, and what quib refuses before it opens a window.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "replay/script.h"
#include "driver/scripted_input.h"
#include "tests/scenario/harness.h"

namespace {

using screen::InputEvent;

class StringTrace final : public driver::TraceSink {
 public:
  void Line(std::int64_t time, std::string_view text) override {
    out += driver::FormatTime(time) + " " + std::string(text) + "\n";
  }
  void Flush() override {}
  std::string out;
};

class LinesLog final : public driver::InputLog {
 public:
  void Input(std::int64_t time, const InputEvent& input) override {
    out += replay::FormatScriptLine(time, input) + "\n";
  }
  std::string out;
};

std::string Trace(const std::string& script, replay::Ending* ending = nullptr, LinesLog* record = nullptr) {
  std::istringstream in(script);
  StringTrace trace;
  const replay::Ending end = replay::Play(in, trace, {}, record);
  if (ending != nullptr) *ending = end;
  return trace.out;
}

TEST(ScriptLines, WhatThePrinterWritesTheParserReadsBack) {
  const struct {
    std::int64_t time;
    InputEvent input;
  } cases[] = {
      {0, {.kind = InputEvent::Move, .x = 20, .y = 88}},
      {10, {.kind = InputEvent::Press, .x = 20, .y = 88, .button = 0}},
      {12'340, {.kind = InputEvent::Release, .x = 20, .y = 88, .button = 0}},
      {12'350, {.kind = InputEvent::Move, .x = -3, .y = 400}},
      {99'990, {.kind = InputEvent::Press, .x = -3, .y = 400, .button = 1}},
      {100'000, {.kind = InputEvent::Release, .x = -3, .y = 400, .button = 1}},
      {3'600'000'010, {.kind = InputEvent::KeyDown, .stroke = {.key = screen::Key::Pad7}}},
      {3'600'000'020, {.kind = InputEvent::KeyUp, .stroke = {.key = screen::Key::Pad7}}},
      {3'600'000'030, {.kind = InputEvent::Clipboard, .text = "a \"quoted\" \\ # tab\there\nline\r"}},
      {3'600'000'030, {.kind = InputEvent::KeyDown, .stroke = {.key = screen::Key::LetterV, .ctrl = true}}},
      {3'600'000'040, {.kind = InputEvent::Clipboard, .text = ""}},
      {3'600'000'050, {.kind = InputEvent::Close}},
  };
  std::string text = replay::FormatClockLine(13 * 3600 + 4 * 60 + 5) + "\n";
  for (const auto& c : cases) text += replay::FormatScriptLine(c.time, c.input) + "\n";
  std::istringstream in(text);
  replay::Script script(in);
  EXPECT_EQ(script.TimeOfDay(), 13 * 3600 + 4 * 60 + 5) << text;
  for (const auto& c : cases) {
    const std::string line = replay::FormatScriptLine(c.time, c.input);
    const driver::ScriptEvent& event = script.Peek();
    ASSERT_EQ(event.kind, driver::ScriptEvent::Input) << line;
    EXPECT_EQ(event.time, c.time) << line;
    EXPECT_EQ(event.input.kind, c.input.kind) << line;
    if (c.input.kind == InputEvent::Move || c.input.kind == InputEvent::Press ||
        c.input.kind == InputEvent::Release) {
      EXPECT_EQ(event.input.x, c.input.x) << line;
      EXPECT_EQ(event.input.y, c.input.y) << line;
    }
    EXPECT_EQ(event.input.button, c.input.button) << line;
    EXPECT_EQ(event.input.stroke, c.input.stroke) << line;
    EXPECT_EQ(event.input.text, c.input.text) << line;
    script.Pop();
  }
  EXPECT_EQ(replay::FormatClockLine(0), "clock 00:00:00");
  EXPECT_EQ(replay::FormatScriptLine(12'340, {.kind = InputEvent::Release, .button = 1}), "12.34 release right");
}

// What quib --play and the page check before they run a script: every line up to where the run
// stops reading, the close, or the hand-over of a script a person goes on from.
TEST(ScriptCheck, EveryLineBeforeTheCloseOrTheHandOverIsReadAndNoneAfter) {
  const struct {
    const char* script;
    bool handOver;
    const char* error;  // "" when the script is accepted
  } cases[] = {
      {"100 click left 20 88\n200 close\n", false, ""},
      {"", false, ""},
      {"100 click left 20 88\n200 prss left\n300 close\n", false, "line 2: unknown event \"prss\""},
      {"100 close\n200 prss left\n", false, ""},
      {"100 click left 20 88\n200 key 7\n", true, ""},
      {"", true, ""},
      {"100 click left 20 88\n200 prss left\n", true, "line 2: unknown event \"prss\""},
      {"clock 10:00:00\n100 key 7\nclock 11:00:00\n", true, "line 3: clock after the first timed line"},
      {"100 click left 20 88\n+300 close\n400 prss\n", true, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.script);
    replay::Script script(in, c.handOver);
    std::string error;
    try {
      script.Check();
    } catch (const replay::ScriptError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.script << (c.handOver ? "(handing over)" : "");
  }
}

// The calculator, the toggle, the menu and the first moves of reversi, clicked with the gaps a
// hand leaves, a few clicks held long and a few let go at once.
const std::string Session =
    "clock 10:20:37\n"
    "400 click left 20 88\n"      // 1
    "+170 click left 116 112 5\n"  // +
    "+240 click left 52 88 200\n"  // 2
    "+180 click left 84 112\n"     // =
    "+500 click right 84 64\n"     // wide
    "+700 click right 84 64\n"     // narrow again
    "+600 click left 148 112\n"    // the game key: the menu
    "+800 click left 248 52\n"     // reversi
    "+2500 move 200 30\n"
    "+50 move 212 36\n"
    "+300 click left 190 20\n"
    "+3000 click left 238 52\n"
    "+3000 click left 206 68 1\n"
    "+3000 close\n";

TEST(Recording, ASessionRecordedAsItIsReadReplaysToTheSameTrace) {
  LinesLog record;
  replay::Ending ending;
  const std::string trace = Trace(Session, &ending, &record);
  ASSERT_EQ(ending.status, 0) << ending.error;
  const std::string recorded = "clock 10:20:37\n" + record.out;
  // Every input at the program time it was read, each press and release alone, the close last.
  EXPECT_NE(recorded.find("\n400.00 move 20 88\n400.10 press left\n460.10 release left\n"), std::string::npos)
      << recorded;
  EXPECT_TRUE(recorded.ends_with(" close\n")) << recorded;
  EXPECT_EQ(Trace(recorded), trace);
}

// A hand that never rests: the pointer moves every 16.67 ms (as a browser reports it) over the
// calculator, the menu and reversi, with a click every two seconds, a drag, and the keyboard's
// cursor shown and then hidden by the mouse.
std::string RestlessSession() {
  std::string script = "clock 00:00:05\n";
  const auto at = [](std::int64_t micros) { return driver::FormatTime(micros); };
  const struct {
    int x, y;
  } clicks[] = {{20, 88}, {116, 112}, {52, 88}, {84, 112}, {148, 112}, {999, 0}, {248, 52}, {258, 73}, {282, 49}};
  std::int64_t time = 300'000;
  int x = 60, y = 60, step = 0;
  for (const auto& click : clicks) {
    const std::int64_t due = time + 2'000'000;
    for (; time < due - 20'000; time += 16'670 + (step % 3) * 10) {
      ++step;
      x = std::clamp(x + (step * 7 % 11) - 5, -4, 330);
      y = std::clamp(y + (step * 5 % 9) - 4, -4, 130);
      script += at(time) + " move " + std::to_string(x) + ' ' + std::to_string(y) + '\n';
    }
    if (click.x == 999) {
      // On the menu: the cursor shown by a key, hidden by the next move; a drag off a title.
      script += at(time) + " key Down\n";
      time += 300'000;
      script += at(time) + " move 100 100\n" + at(time + 20'000) + " press left 210 52\n";
      for (int i = 1; i <= 5; ++i) script += at(time + 20'000 + i * 16'670) + " move " + std::to_string(210 - i * 20) + " 52\n";
      script += at(time + 200'000) + " release left\n";
      time += 400'000;
      continue;
    }
    script += at(time) + " click left " + std::to_string(click.x) + ' ' + std::to_string(click.y) + '\n';
    time += 100'000;
  }
  return script + at(time + 3'000'000) + " close\n";
}

TEST(Recording, MovesThatChangeNothingAreLeftOutAndTheRecordingReplaysToTheSameTrace) {
  const std::string session = RestlessSession();
  LinesLog record;
  replay::Ending ending;
  const std::string trace = Trace(session, &ending, &record);
  ASSERT_EQ(ending.status, 0) << ending.error;
  const std::string recorded = "clock 00:00:05\n" + record.out;
  EXPECT_EQ(Trace(recorded), trace) << recorded;
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  // Kept: the move of each click and of the press, the last before the key (a key may press at
  // the pointer), the one that hid the cursor, the five of the drag.
  EXPECT_GT(count(session, " move "), 800U);
  EXPECT_EQ(count(recorded, " move "), 8U + 1 + 1 + 1 + 5) << recorded;
  const std::size_t off = trace.find(" cursor off\n");
  ASSERT_NE(off, std::string::npos) << trace;
  const std::string offTime = trace.substr(trace.rfind('\n', off) + 1, off - trace.rfind('\n', off) - 1);
  EXPECT_NE(recorded.find("\n" + offTime + " move 100 100\n"), std::string::npos) << offTime << "\n" << recorded;
  // A move kept just before a press at another place, and one left out before a key: the press
  // and the key act where and when they did.
  for (const std::string& tail : {std::string("+800 move 30 30\n+900 click left 20 40\n+500 close\n"),
                                  std::string("+800 move 30 30\n+900 key 7\n+500 close\n")}) {
    LinesLog again;
    const std::string script = session.substr(0, session.rfind('\n', session.size() - 2) + 1) + tail;
    const std::string played = Trace(script, nullptr, &again);
    EXPECT_EQ(Trace("clock 00:00:05\n" + again.out), played) << tail;
  }
}

TEST(Recording, ARecordingCutShortMidLineReplaysUpToItsLastWholeLine) {
  LinesLog record;
  Trace(Session, nullptr, &record);
  const std::string recorded = "clock 10:20:37\n" + record.out;
  // Cut inside a press, a release, a time and the close: each replays as the script that stops
  // at the line before.
  for (const std::string& cut : {std::string(" press l"), std::string(" rel"), std::string(" clo")}) {
    const std::size_t at = recorded.rfind(cut);
    ASSERT_NE(at, std::string::npos) << cut;
    const std::string cutShort = recorded.substr(0, at + cut.size() - 1);
    const std::size_t lineStart = cutShort.rfind('\n') + 1;
    const std::string whole = cutShort.substr(0, lineStart);
    replay::Ending ending;
    const std::string trace = Trace(cutShort, &ending);
    EXPECT_EQ(ending.status, 0) << cut << ": " << ending.error;
    EXPECT_EQ(trace, Trace(whole)) << "cut at \"" << cutShort.substr(lineStart) << "\"";
    // The time alone, cut before its event.
    const std::string timeOnly = whole + cutShort.substr(lineStart, cutShort.find(' ', lineStart) - lineStart);
    EXPECT_EQ(Trace(timeOnly), Trace(whole)) << timeOnly.substr(lineStart);
  }
  // A whole last line without its line break is read as the others are; a malformed line with one is refused.
  EXPECT_EQ(Trace("500 click left 20 88\n900 close"), Trace("500 click left 20 88\n900 close\n"));
  replay::Ending ending;
  Trace("500 click left 20 88\n900 clo\n", &ending);
  EXPECT_EQ(ending.status, 2);
  EXPECT_EQ(ending.error, "line 2: unknown event \"clo\"");
}

struct Result {
  int status;
  std::string err;
};

Result RunQuib(const std::vector<std::string>& args) {
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string errPath = scenario::OutputPath(name + ".err");
  std::string command = "'" QUIB "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  // A display that is not there: anything that got as far as the window would fail there instead.
  const int status = std::system(("env DISPLAY=:9876 WAYLAND_DISPLAY= " + command + " </dev/null >/dev/null 2>'" +
                                  errPath + "'")
                                     .c_str());
  std::ifstream in(errPath);
  std::ostringstream err;
  err << in.rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

TEST(Recording, QuibRefusesWhatItCannotRecordOrPlayBeforeAnyWindowOpens) {
  const std::string malformed = scenario::OutputPath("malformed-play.txt");
  std::ofstream(malformed) << "clock 12:00:00\n500 click left 20 88\n+100 prss left\n+100 close\n";
  const std::string good = scenario::OutputPath("good-play.txt");
  std::ofstream(good) << "500 click left 20 88\n+100 close\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--record", "/no/such/dir/session.txt"}, 1,
       "quib: cannot write /no/such/dir/session.txt: No such file or directory\n"},
      {{"--trace", "/no/such/dir/trace.txt"}, 1, "quib: cannot write /no/such/dir/trace.txt: No such file or directory\n"},
      {{"--play", malformed}, 2, "quib: line 3: unknown event \"prss\"\n"},
      {{"--play", malformed, "--record", scenario::OutputPath("unwritten.txt")}, 2,
       "quib: line 3: unknown event \"prss\"\n"},
      {{"--play", "/no/such/script.txt"}, 2, "quib: cannot read /no/such/script.txt: No such file or directory\n"},
      // A good script gets as far as the display.
      {{"--play", good}, 1, "quib: cannot open the display \":9876\": "},
  };
  for (const auto& c : cases) {
    std::string call = "quib";
    for (const std::string& arg : c.args) call += " " + arg;
    const Result result = RunQuib(c.args);
    EXPECT_EQ(result.status, c.status) << call << ": " << result.err;
    EXPECT_TRUE(result.err.starts_with(c.err)) << call << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << call << ": " << result.err;
  }
  // quib-replay refuses the same script with the same words.
  replay::Ending ending;
  std::ifstream in(malformed);
  std::ostringstream text;
  text << in.rdbuf();
  Trace(text.str(), &ending);
  EXPECT_EQ(ending.status, 2);
  EXPECT_EQ("quib: " + ending.error + "\n", cases[2].err);
}

}  // namespace
