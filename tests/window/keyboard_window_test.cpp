// The real window typed at with xdotool, its clipboard read and filled with xclip, against
// quib-replay's snapshots of the same keys; and keys typed faster than the screens read them.
#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace window_test {
namespace {

class KeyboardWindowTest : public WindowTest {
 protected:
  void Focus() { ASSERT_NO_FATAL_FAILURE(Xdotool({"windowfocus", "--sync", std::to_string(window_)})); }

  // Keys as xdotool names them, one every 100 ms, each held as a finger holds it.
  void Type(const std::vector<std::string>& keys) {
    std::vector<std::string> command{"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    ASSERT_NO_FATAL_FAILURE(Xdotool(command));
  }

  // What the desktop's clipboard holds, as xclip reads it, or why xclip read nothing.
  std::string Clipboard() {
    const std::optional<Exit> done = RunToEnd({XCLIP_EXECUTABLE, "-o", "-selection", "clipboard"},
                                              Environment({}, {"DISPLAY=" + screen_->Name()}), Path("clipboard.txt"),
                                              Path("xclip.err"), 10s);
    if (!done || !done->normal || done->code != 0) {
      return "(xclip -o failed: " + (done ? done->Describe() : "no end") + ", " + ReadFile(Path("xclip.err")) + ")";
    }
    return ReadFile(Path("clipboard.txt"));
  }

  // The clipboard once it holds the text, or what it holds at the deadline: quib answers for it
  // once it has read the keys that copy.
  std::string AwaitClipboard(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + AnswerTimeout;
    for (;;) {
      const std::string held = Clipboard();
      if (held == text || std::chrono::steady_clock::now() >= deadline) return held;
      std::this_thread::sleep_for(50ms);
    }
  }

  // Another program takes the clipboard, as xclip does: it answers for it until it is taken back.
  void PutIntoClipboard(const std::string& text) {
    WriteFile(Path("put.txt"), text);
    const std::optional<Exit> done = RunToEnd({XCLIP_EXECUTABLE, "-selection", "clipboard", Path("put.txt")},
                                              Environment({}, {"DISPLAY=" + screen_->Name()}), "", Path("xclip.err"), 10s);
    ASSERT_TRUE(done && done->normal && done->code == 0)
        << "xclip failed: " << (done ? done->Describe() : "no end") << ", " << ReadFile(Path("xclip.err"));
  }
};

TEST_F(KeyboardWindowTest, TypedKeysCopyAndPasteThroughTheDesktopsClipboard) {
  const std::string typed = Path("typed-replay.png");
  RunReplayScript(
      "1000 key 7\n+200 key asterisk\n+200 key 8\n+200 key Return\n+200 key ctrl+c\n"
      "+200 clipboard \"42\"\n+200 key Escape\n+200 key ctrl+v\n+200 key asterisk\n+200 key 2\n+200 key Return\n"
      "+200 key ctrl+c\n+500 snapshot " + typed + "\n+100 close\n",
      directory_);
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(Focus());
  ASSERT_NO_FATAL_FAILURE(Type({"7", "asterisk", "8", "Return", "ctrl+c"}));
  EXPECT_EQ(AwaitClipboard("56"), "56");
  ASSERT_NO_FATAL_FAILURE(PutIntoClipboard("42"));
  ASSERT_NO_FATAL_FAILURE(Type({"Escape", "ctrl+v", "asterisk", "2", "Return", "ctrl+c"}));
  EXPECT_EQ(AwaitClipboard("84"), "84");
  ExpectScreenshotEquals(typed, "typed");
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

TEST_F(KeyboardWindowTest, KeysOnTheGameMenuChangeNothing) {
  const std::string menu = Path("menu-replay.png");
  RunReplayScript("1000 key 3\n+300 click left 148 112\n+500 snapshot " + menu + "\n+100 close\n", directory_);
  const std::string trace = Path("trace.txt"), recording = Path("session.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--trace", trace, "--record", recording}));
  ASSERT_NO_FATAL_FAILURE(Focus());
  ASSERT_NO_FATAL_FAILURE(Type({"3"}));
  ASSERT_NO_FATAL_FAILURE(AwaitTrace(trace, {"display \"3\""}));
  ASSERT_NO_FATAL_FAILURE(PerformClick(GameKey));
  ASSERT_NO_FATAL_FAILURE(PutIntoClipboard("42"));
  ASSERT_NO_FATAL_FAILURE(Type({"Escape", "5", "KP_Add", "ctrl+v", "Return", "ctrl+c"}));
  // The menu takes each key as it reads it, and the recording has a key's line once it is read:
  // with the last key's release there, the menu has had every key.
  ASSERT_TRUE(AwaitFileContains(recording, {" keydown Escape\n", " keyup c\n"}, AnswerTimeout)) << recording;
  EXPECT_EQ(Clipboard(), "42") << "Ctrl+C on the menu copied";
  // The display still shows the 3 typed on the calculator.
  ExpectScreenshotEquals(menu, "menu");
  ASSERT_NO_FATAL_FAILURE(PerformClick(Back));
  ASSERT_NO_FATAL_FAILURE(Type({"ctrl+c"}));
  EXPECT_EQ(AwaitClipboard("3"), "3");
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

// A key held while the focus goes to another program comes up there, unseen by quib: quib must not
// wait on for its release, and the keypad works again once it has the focus back.
TEST_F(KeyboardWindowTest, AKeyReleasedInAnotherWindowDoesNotHoldTheKeypad) {
  const std::string typed = Path("typed-replay.png");
  RunReplayScript("1000 keydown 7\n+800 keyup 7\n+800 click left 52 40\n+500 snapshot " + typed + "\n+100 close\n",
                  directory_);
  const std::string trace = Path("trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--trace", trace}));
  ASSERT_NO_FATAL_FAILURE(Focus());
  ASSERT_NO_FATAL_FAILURE(Xdotool({"keydown", "7"}));
  ASSERT_NO_FATAL_FAILURE(AwaitTrace(trace, {"display \"7\""}));
  // Another small client beside the window, which takes the focus.
  Child other = Child::Start({"xlogo", "-geometry", "100x100+400+300"}, Environment({}, {"DISPLAY=" + screen_->Name()}),
                             "", Path("xlogo.err"));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"search", "--sync", "--onlyvisible", "--class", "xlogo", "windowfocus", "--sync", "%1"}));
  // With the focus gone the 7 comes up, as its release would bring it: the calculator is drawn again.
  ASSERT_NO_FATAL_FAILURE(AwaitTrace(trace, {"display \"7\"", "image artwork 0 0 320 128 0 0"}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"keyup", "7"}));
  ASSERT_NO_FATAL_FAILURE(Focus());
  ASSERT_NO_FATAL_FAILURE(PerformClick(Left(52, 40)));  // 8
  ExpectScreenshotEquals(typed, "typed");
  EXPECT_TRUE(other.Running()) << "xlogo ended: " << ReadFile(Path("xlogo.err"));
  EXPECT_FALSE(quib_.Poll()) << "quib ended early: " << quib_.Poll()->Describe();
}

// Typed, copied and pasted in the real window and recorded: the recording holds the text each
// paste read, just before the key that read it, and quib-replay of it prints the session's trace.
TEST_F(KeyboardWindowTest, ARecordedSessionOfKeysAndPastesReplaysToItsTrace) {
  const std::string recording = Path("session.txt"), trace = Path("session-trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--record", recording, "--trace", trace}));
  ASSERT_NO_FATAL_FAILURE(Focus());
  ASSERT_NO_FATAL_FAILURE(Type({"1", "2", "plus", "ctrl+c"}));
  // The other program takes the clipboard over from quib, once quib has it.
  ASSERT_EQ(AwaitClipboard("12"), "12");
  ASSERT_NO_FATAL_FAILURE(PutIntoClipboard("1,000"));
  ASSERT_NO_FATAL_FAILURE(Type({"ctrl+v", "Return", "ctrl+c"}));
  EXPECT_EQ(AwaitClipboard("1012"), "1012");
  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done && done->normal && done->code == 0) << (done ? done->Describe() : "still runs");

  const std::string recorded = ReadFile(recording), traced = ReadFile(trace);
  const std::size_t pasted = recorded.find(" clipboard \"1,000\"\n");
  ASSERT_NE(pasted, std::string::npos) << recorded;
  const std::size_t lineStart = recorded.rfind('\n', pasted) + 1, next = recorded.find('\n', pasted) + 1;
  const std::string time = recorded.substr(lineStart, pasted - lineStart);
  EXPECT_EQ(recorded.substr(next, recorded.find('\n', next) - next), time + " keydown ctrl+v")
      << "the paste's key does not follow its text at once:\n" << recorded;
  EXPECT_NE(traced.find("clipboard \"1012\""), std::string::npos) << traced;
  EXPECT_EQ(RunReplayScript(recorded, directory_, "replayed"), traced) << "quib-replay of " << recording;
}

}  // namespace
// The games by keys in the real window: Shift+F10 is the right click, g and 2 open reversi from
// the calculator, and d then 3 press the square d3 (played there, or refused there).
TEST_F(KeyboardWindowTest, ShiftF10TheMenuAndAReversiMoveByKeys) {
  // d3: the fourth column, the third row; what follows is a disc on it or the robot's refusal.
  const std::string atD3 = " cursor 252 31 264 43\n";
  const auto pressedD3 = [&](const std::string& trace) {
    const std::size_t cursor = trace.find(atD3);
    return cursor != std::string::npos && (trace.find(" 252 31\n", cursor) != std::string::npos ||
                                           trace.find(" image sprite 24 204 24 24 184 80\n", cursor) != std::string::npos);
  };
  const std::string trace = Path("session-trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--trace", trace}));
  ASSERT_NO_FATAL_FAILURE(Focus());
  ASSERT_NO_FATAL_FAILURE(Type({"shift+F10"}));
  ExpectClientSize(Wide, "after Shift+F10");
  ASSERT_NO_FATAL_FAILURE(Type({"shift+F10"}));
  ExpectClientSize(Narrow, "after a second Shift+F10");
  ASSERT_NO_FATAL_FAILURE(Type({"g"}));
  ExpectClientSize(Wide, "after g");
  ASSERT_NO_FATAL_FAILURE(Type({"2"}));
  // The banners take turns until Space is held; then the first turn.
  ASSERT_NO_FATAL_FAILURE(AwaitTrace(trace, {"image artwork 320 128 144 128 176 0", "text 23 6 2 \"［あなたが先攻］\""}));
  ASSERT_NO_FATAL_FAILURE(Xdotool({"keydown", "space", "sleep", "0.1", "keyup", "space"}));
  ASSERT_NO_FATAL_FAILURE(AwaitTrace(trace, {"text 23 6 0 \" あなたの番です \""}));
  ASSERT_NO_FATAL_FAILURE(Type({"d", "3"}));
  EXPECT_TRUE(AwaitFile(trace, pressedD3, AnswerTimeout)) << "d3 pressed nothing within 10 s: " << trace;
  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done && done->normal && done->code == 0) << (done ? done->Describe() : "still runs");
  const std::string traced = ReadFile(trace);
  EXPECT_NE(traced.find(" size 320 128\n"), std::string::npos) << traced;
  EXPECT_NE(traced.find(" image artwork 0 128 320 128 0 0\n"), std::string::npos) << "no menu:\n" << traced;
  EXPECT_NE(traced.find(" image artwork 320 128 144 128 176 0\n"), std::string::npos) << "no reversi:\n" << traced;
  const std::size_t cursor = traced.find(atD3);
  ASSERT_NE(cursor, std::string::npos) << "the cursor never came to d3:\n" << traced;
  EXPECT_TRUE(pressedD3(traced)) << "d3 pressed nothing:\n" << traced.substr(cursor);
}


namespace {

// Keys typed faster than the screens read them, each acting once: what the trace shows last of a
// kind of line, once, after what it shows first, and then one of what may follow; so it does when
// the session's recording, which replays to its trace, is played on for a while past the close.
struct Typed {
  std::vector<std::string> command;  // xdotool's
  std::vector<std::string> done;     // the events the trace shows once the keys have done their work
};

struct FastKeys {
  const char* name;
  std::vector<Typed> typed;            // one run each, the next once the one before is done
  std::string after;                   // a line the trace shows first, if any
  std::string kind;                    // the lines' beginning
  std::string last;                    // the last line of that kind, shown once
  std::vector<std::string> then = {};  // one of these follows it, if any
};

void PrintTo(const FastKeys& keys, std::ostream* out) { *out << keys.name; }

// The slot machine's panel, drawn whole: its message field is the last of it.
const Typed ToTheSlotMachine = {{"key", "--delay", "300", "g", "1"},
                                {"image artwork 320 0 144 128 176 0", "text 29 6 0 \"          \""}};
Typed FiveUps(const char* gap) { return {{"key", "--delay", gap, "Up", "Up", "Up", "Up", "Up"}, {}}; }

const FastKeys FastKeyCases[] = {
    {"FiveUpsOnTheBet60msApart", {ToTheSlotMachine, FiveUps("60")}, "", "text 30 4 0 ", "text 30 4 0 \"  5\""},
    {"FiveUpsOnTheBet120msApart", {ToTheSlotMachine, FiveUps("120")}, "", "text 30 4 0 ", "text 30 4 0 \"  5\""},
    {"FiveUpsOnTheBet200msApart", {ToTheSlotMachine, FiveUps("200")}, "", "text 30 4 0 ", "text 30 4 0 \"  5\""},
    // The 1 comes while the menu is still opening.
    {"GThen1At63msIsTheSlotMachine", {{{"key", "--delay", "63", "g", "1"}, {}}}, "", "image artwork 320 ",
     "image artwork 320 0 144 128 176 0"},
    // The user begins (2 held as the choice first looks, until the press it makes beside the board
    // has been answered) and plays c5 once that answer's hold is over; d then 3 come during the
    // robot's reply, and 3 presses d3 once the turn is the user's again: a disc, or the refusal.
    {"DThen3DuringTheRobotsMove",
     {{{"key", "g"}, {"image artwork 0 128 320 128 0 0"}},
      {{"keydown", "2"}, {"text 23 6 0 \"そこは置けません\""}},
      {{"keyup", "2"}, {"text 23 6 0 \"そこは置けません\"", "text 23 6 0 \"                \""}},
      {{"key", "c", "5"}, {"text 23 6 0 \"   考えてます   \""}},
      {{"key", "--delay", "63", "d", "3"}, {}}},
     "text 23 6 0 \" ここに置きます \"", "cursor ", "cursor 252 31 264 43",
     {"image sprite 24 48 12 12 252 31", "image sprite 24 204 24 24 184 80"}},
};

// The trace's events, each without its time.
std::vector<std::string> Events(const std::string& trace) {
  std::vector<std::string> events;
  std::istringstream text(trace);
  for (std::string line; std::getline(text, line);) events.push_back(line.substr(line.find(' ') + 1));
  return events;
}

// Where the events show the keys' last line after what they show first, or their end.
std::vector<std::string>::const_iterator Shown(const std::vector<std::string>& events, const FastKeys& keys) {
  const auto from = keys.after.empty() ? events.begin() : std::find(events.begin(), events.end(), keys.after);
  return std::find(from, events.end(), keys.last);
}

// Whether one of what may follow the keys' last line follows it where it is shown.
bool Followed(const std::vector<std::string>& events, std::vector<std::string>::const_iterator shown,
              const FastKeys& keys) {
  return keys.then.empty() || std::find_if(shown, events.end(), [&](const std::string& event) {
                                return std::find(keys.then.begin(), keys.then.end(), event) != keys.then.end();
                              }) != events.end();
}

void ExpectEachKeyActedOnce(const std::string& trace, const std::string& file, const FastKeys& keys) {
  const std::vector<std::string> lines = Events(trace);
  ASSERT_TRUE(keys.after.empty() || std::find(lines.begin(), lines.end(), keys.after) != lines.end())
      << "no \"" << keys.after << "\" in " << file;
  const auto last = std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& l) { return l.starts_with(keys.kind); });
  ASSERT_NE(last, lines.rend()) << file;
  EXPECT_EQ(*last, keys.last) << file;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), keys.last), 1) << file;
  const auto shown = Shown(lines, keys);
  EXPECT_NE(shown, lines.end()) << "not after \"" << keys.after << "\": " << file;
  if (shown != lines.end()) {
    EXPECT_TRUE(Followed(lines, shown, keys)) << keys.last << " pressed nothing: " << file;
  }
}

class FastKeysWindowTest : public KeyboardWindowTest, public testing::WithParamInterface<FastKeys> {};

TEST_P(FastKeysWindowTest, EachKeyActsOnce) {
  const FastKeys& keys = GetParam();
  const std::string recording = Path("session.txt"), trace = Path("trace.txt");
  ASSERT_NO_FATAL_FAILURE(Launch({}, {"--record", recording, "--trace", trace}));
  ASSERT_NO_FATAL_FAILURE(Focus());
  for (const Typed& typed : keys.typed) {
    ASSERT_NO_FATAL_FAILURE(Xdotool(typed.command));
    if (!typed.done.empty()) {
      ASSERT_NO_FATAL_FAILURE(AwaitTrace(trace, typed.done));
    }
  }
  const auto shownAndFollowed = [&](const std::string& text) {
    const std::vector<std::string> events = Events(text);
    const auto shown = Shown(events, keys);
    return shown != events.end() && Followed(events, shown, keys);
  };
  EXPECT_TRUE(AwaitFile(trace, shownAndFollowed, AnswerTimeout)) << "no " << keys.last << " within 10 s: " << trace;
  screen_->RequestClose(window_);
  const std::optional<Exit> done = quib_.Wait(5s);
  ASSERT_TRUE(done && done->normal && done->code == 0) << (done ? done->Describe() : "still runs");
  ExpectEachKeyActedOnce(ReadFile(trace), trace, keys);

  // However the keys came, the recording replays to the session's trace.
  const std::string recorded = ReadFile(recording);
  EXPECT_EQ(FirstTraceDifference(RunReplayScript(recorded, directory_, "replayed"), ReadFile(trace)), "")
      << "quib-replay of " << recording;
  // The window was closed as soon as it showed what was awaited; played on past the close, as
  // long as any of these keys' work takes, the recording shows that they did nothing more.
  ASSERT_TRUE(recorded.ends_with(" close\n")) << recording;
  const std::string playedOn = recorded.substr(0, recorded.rfind('\n', recorded.size() - 2) + 1) + "+5000 close\n";
  ExpectEachKeyActedOnce(RunReplayScript(playedOn, directory_, "played-on"), Path("played-on-trace.txt"), keys);
}

INSTANTIATE_TEST_SUITE_P(Keys, FastKeysWindowTest, testing::ValuesIn(FastKeyCases),
                         [](const testing::TestParamInfo<FastKeys>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace window_test
