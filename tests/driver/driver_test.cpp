// The driver's rules over a front end whose wall clock and events the test sets: the settle rule,
// the releases when the focus is lost, standing still while hidden, catching up to a script and
// skipping one played to its hand-over, what a polling program computed ahead shown, told and
// sounded at its program time, keys that each press once however fast they come, and whole
// sessions paced to that clock that replay to their trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "replay/replay.h"
#include "replay/script.h"
#include "screen/palette.h"
#include "slots/keys.h"
#include "top/games.h"

namespace {

using driver::RawEvent;
using screen::InputEvent;

// A front end on a wall clock that moves only when the driver sleeps, with raw events that come
// at given wall times.
class TimedFrontEnd final : public driver::FrontEnd {
 public:
  struct Timed {
    std::int64_t wall;
    RawEvent event;
  };
  std::vector<Timed> events;
  std::int64_t wall = 0;
  int presents = 0;
  screen::Frame shown;  // the last frame presented
  int beeps = 0;
  int handOvers = 0;

  // When each frame was presented, each beep sounded and each row's news heard, on the wall clock.
  std::vector<std::int64_t> presentedAt, beepedAt;
  struct Heard final : screen::Reader {
    explicit Heard(const std::int64_t& wall) : wall(wall) {}
    void DisplayChanged(std::string_view) override {}
    void RowChanged(int, std::string_view text) override { rows.push_back({wall, std::string(text)}); }
    void TableChanged(const Table*) override {}
    void PieceChanged(const art::PieceState&, std::string_view) override {}
    void ButtonChanged(std::string_view, std::string_view, const art::Rect*, bool) override {}
    void FocusChanged(std::string_view) override {}
    void Announce(std::string_view) override {}
    const std::int64_t& wall;
    std::vector<std::pair<std::int64_t, std::string>> rows;
  } heard{wall};

  std::int64_t WallClock() override { return wall; }
  bool SleepUntil(std::int64_t wake) override {
    for (const Timed& timed : events) {
      if (timed.wall > wall) {
        wall = std::min(wake, timed.wall);
        return wall == timed.wall;
      }
    }
    wall = std::max(wall, wake);
    return false;
  }
  void Poll(std::vector<RawEvent>& out) override {
    while (next_ < events.size() && events[next_].wall <= wall) out.push_back(events[next_++].event);
  }
  void Present(const screen::Frame& frame, std::span<const screen::Area>, bool) override {
    shown = frame;
    ++presents;
    presentedAt.push_back(wall);
  }
  void SetClientSize(int, int) override {}
  void Beep() override {
    ++beeps;
    beepedAt.push_back(wall);
  }
  screen::Reader* ScreenReader() override { return &heard; }
  void HandedOver() override { ++handOvers; }
  void WriteClipboard(std::string_view) override {}
  int LaunchTimeOfDay() override { return 0; }

 private:
  std::size_t next_ = 0;
};

struct Frames final : screen::FrameSource {
  void ComposeFrame(screen::Frame& frame) override { frame.width = frame.height = 1; }
  void ComposeFrame(screen::Frame&, const screen::Area&) override {}
};

struct Log final : driver::InputLog {
  struct Entry {
    std::int64_t time;
    InputEvent input;
  };
  std::vector<Entry> entries;
  void Input(std::int64_t time, const InputEvent& input) override { entries.push_back({time, input}); }
};

RawEvent Raw(InputEvent input) { return {.kind = RawEvent::Input, .input = std::move(input)}; }

// Waits in steps of 10 ms of program time until the wall clock passes the time.
void WaitTill(driver::Driver& driver, TimedFrontEnd& front, std::int64_t wall) {
  while (front.wall < wall) driver.WaitUntil(driver.Now() + 10'000);
}

TEST(Driver, APressThatComesWithItsMoveIsHandedOverOnceThePassHasReadTheMove) {
  // However close the move, a press after it comes no sooner than the settle time after it.
  for (const std::int64_t gap : {0, 100, 1'000, 10'000}) {
    TimedFrontEnd front;
    front.events = {{1'200'000 - gap, Raw({.kind = InputEvent::Move, .x = 84, .y = 88})},
                    {1'200'000, Raw({.kind = InputEvent::Press, .x = 84, .y = 88, .button = 0})}};
    Log log;
    driver::Driver driver(front, {.record = &log});
    WaitTill(driver, front, 1'300'000);
    ASSERT_EQ(log.entries.size(), 2u) << gap;
    EXPECT_EQ(log.entries[0].input.kind, InputEvent::Move);
    EXPECT_EQ(log.entries[1].input.kind, InputEvent::Press);
    EXPECT_GE(log.entries[1].time - log.entries[0].time, driver::SettleTime) << gap;
    EXPECT_EQ(driver.PointerX(), 84);
    EXPECT_TRUE(driver.ReadButton(0));
  }
}

TEST(Driver, APressSomewhereElseThanTheLastMoveComesAfterAMoveThere) {
  TimedFrontEnd front;
  front.events = {{5'000, Raw({.kind = InputEvent::Press, .x = 52, .y = 88, .button = 0})}};
  Log log;
  driver::Driver driver(front, {.record = &log});
  WaitTill(driver, front, 20'000);
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].input.kind, InputEvent::Move);
  EXPECT_EQ(log.entries[0].input.x, 52);
  EXPECT_EQ(log.entries[1].input.kind, InputEvent::Press);
}

TEST(Driver, LosingTheFocusReleasesEveryKeyAndButtonHeld) {
  TimedFrontEnd front;
  front.events = {{1'000, Raw({.kind = InputEvent::Move, .x = 20, .y = 88})},
                  {2'000, Raw({.kind = InputEvent::Press, .x = 20, .y = 88, .button = 1})},
                  {3'000, Raw({.kind = InputEvent::KeyDown, .stroke = {.key = screen::Key::Digit7}})},
                  {200'000, Raw({.kind = InputEvent::FocusLost})}};
  Log log;
  driver::Driver driver(front, {.record = &log});
  // Until the key is read; a polling program sleeps through most of the wall clock, woken by input.
  while (log.entries.size() < 3) driver.WaitUntil(driver.Now() + 10'000);
  ASSERT_LT(front.wall, 200'000);
  EXPECT_TRUE(driver.ReadButton(1));
  ASSERT_TRUE(driver.NextKey());
  EXPECT_TRUE(driver.KeyHeld());
  WaitTill(driver, front, 300'000);
  EXPECT_FALSE(driver.ReadButton(1));
  EXPECT_FALSE(driver.KeyHeld());
  // The releases are inputs like any other: a recording replays them.
  ASSERT_EQ(log.entries.size(), 5u);
  EXPECT_EQ(log.entries[3].input.kind, InputEvent::Release);
  EXPECT_EQ(log.entries[3].input.button, 1);
  EXPECT_EQ(log.entries[4].input.kind, InputEvent::KeyUp);
  EXPECT_EQ(log.entries[4].input.stroke.key, screen::Key::Digit7);
}

TEST(Driver, WhileHiddenTheProgramStandsStillAndInputMadeMeanwhileDoesNotExist) {
  TimedFrontEnd front;
  front.events = {{50'000, {.kind = RawEvent::Hidden}},
                  {3'000'000, Raw({.kind = InputEvent::Move, .x = 20, .y = 88})},
                  {10'050'000, {.kind = RawEvent::Shown}}};
  Log log;
  driver::Driver driver(front, {.record = &log});
  // A pause of 100 ms that the hiding interrupts ends 10 s later, at its own program time.
  while (driver.Now() < 100'000) driver.WaitUntil(100'000);
  EXPECT_EQ(driver.Now(), 100'000);
  EXPECT_GE(front.wall, 10'100'000 - driver::Pacer::PollAhead);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(driver.PointerX(), 0);
}

TEST(Driver, AScriptThatHandsOverIsCaughtUpUnshownThenTheFrontEndsInputIsRead) {
  std::istringstream text("clock 12:00:00\n500 click left 20 88\n+600 key 7\n");
  replay::Script script(text, true);
  TimedFrontEnd front;
  front.wall = 5'000'000;  // the page opened again long after
  front.events = {{5'200'000, Raw({.kind = InputEvent::Move, .x = 52, .y = 88})}};
  Frames frames;
  Log log;
  driver::Driver driver(front, {.script = &script, .record = &log, .catchUp = true});
  driver.Attach(frames);
  while (driver.Now() < 1'000'000) {
    driver.FrameChanged({0, 0, 10, 10});
    driver.Beep();
    driver.WaitUntil(driver.Now() + 10'000);
  }
  // The script ran on the program clock alone, showing and sounding nothing.
  EXPECT_EQ(front.presents, 0);
  EXPECT_EQ(front.beeps, 0);
  EXPECT_EQ(front.wall, 5'000'000);
  WaitTill(driver, front, 5'300'000);
  EXPECT_GT(front.presents, 0);
  EXPECT_EQ(driver.PointerX(), 52);
  ASSERT_GE(log.entries.size(), 2u);
  EXPECT_EQ(log.entries.back().input.kind, InputEvent::Move);
  // The hand-over waits for the script's last key to come up, 60 ms after its line: the person
  // takes over with nothing held.
  const auto& keyUp = log.entries[log.entries.size() - 2];
  EXPECT_EQ(keyUp.input.kind, InputEvent::KeyUp);
  EXPECT_EQ(keyUp.time, 1'160'000);
  // On time from the hand-over: the move is read 0.2 s of program time after it, or a little
  // later when the polling program has run ahead.
  EXPECT_GE(log.entries.back().time, 1'160'000 + 200'000);
  EXPECT_LE(log.entries.back().time, 1'160'000 + 200'000 + driver::Pacer::PollAhead);
}

TEST(Driver, AScriptPlayedAtItsPaceSkipsUnshownToWhereItHandsOverWhenThePersonAsks) {
  std::istringstream text("clock 12:00:00\n500 click left 20 88\n20000 key 7\n");
  replay::Script script(text, true);
  TimedFrontEnd front;
  front.events = {{1'000'000, {.kind = RawEvent::Skip}}, {1'050'000, Raw({.kind = InputEvent::Move, .x = 52, .y = 88})}};
  Frames frames;
  Log log;
  driver::Driver driver(front, {.script = &script, .record = &log});
  driver.Attach(frames);
  int presentsAtSkip = -1, beepsAtSkip = -1;
  std::int64_t wallAtHandOver = -1;
  while (front.wall < 1'200'000) {
    driver.FrameChanged({0, 0, 10, 10});
    driver.Beep();
    driver.WaitUntil(driver.Now() + 10'000);
    if (presentsAtSkip < 0 && front.wall >= 1'000'000) {
      presentsAtSkip = front.presents;
      beepsAtSkip = front.beeps;
    }
    if (wallAtHandOver < 0 && front.handOvers > 0) {
      wallAtHandOver = front.wall;
      // Nothing was shown or sounded on the way; from the hand-over on, as ever.
      EXPECT_EQ(front.presents, presentsAtSkip);
      EXPECT_EQ(front.beeps, beepsAtSkip);
    }
  }
  // Played at its pace up to the skip (a frame each 16.7 ms), then run through at once.
  EXPECT_GT(presentsAtSkip, 30);
  EXPECT_EQ(front.handOvers, 1);
  EXPECT_LT(wallAtHandOver, 1'050'000);
  EXPECT_GT(front.presents, presentsAtSkip);
  // The script's input whole, its key up at 20.06 s; then the person's move, read on time.
  ASSERT_GE(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[log.entries.size() - 2].input.kind, InputEvent::KeyUp);
  EXPECT_EQ(log.entries[log.entries.size() - 2].time, 20'060'000);
  EXPECT_EQ(log.entries.back().input.x, 52);
  EXPECT_EQ(driver.PointerX(), 52);
}

// A screen's polling loop that draws nothing, in pauses of 10 ms, until the program time; then
// a drawing (or, not drawn, a text beyond the narrow window), its news and a beep, all at that
// program time; then polling again until the wall clock reads until.
void PollThenDraw(driver::Driver& driver, TimedFrontEnd& front, std::int64_t at, bool drawn, std::int64_t until,
                  std::int64_t& wallAtDrawing) {
  while (driver.Now() < at) driver.WaitUntil(std::min(at, driver.Now() + 10'000));
  wallAtDrawing = front.wall;
  front.presentedAt.clear();  // the first frame, shown at once
  const int x = drawn ? 0 : art::WideClientWidth - 10;
  driver.FrameChanged({x, 0, x + 9, 10});
  driver.ScreenReader()->RowChanged(screen::StatusRow, "news");
  driver.Beep();
  WaitTill(driver, front, until);
}

TEST(Driver, WhatAPollingProgramComputesAheadOfTheWallClockIsShownToldAndSoundedAtItsProgramTime) {
  // The program runs ahead while it only polls: a person sees the drawing, and hears its news and
  // its beep, at its program time (at the display's refresh nearest it) and not before, the news
  // and the beep after the frame.
  constexpr std::int64_t At = 700'000;
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "beyond the narrow window");
    TimedFrontEnd front;
    Frames frames;
    driver::Driver driver(front, {});
    driver.Attach(frames);
    std::int64_t wallAtDrawing = 0;
    PollThenDraw(driver, front, At, drawn, 1'500'000, wallAtDrawing);
    // It did run ahead: the drawing was computed well before its time.
    EXPECT_LT(wallAtDrawing, At - 100'000);
    ASSERT_EQ(front.presentedAt.size(), drawn ? 1u : 0u);
    ASSERT_EQ(front.heard.rows.size(), 1u);
    ASSERT_EQ(front.beepedAt.size(), 1u);
    const std::int64_t earliest = At - front.FrameInterval(), latest = At + front.FrameInterval();
    const std::int64_t told = front.heard.rows[0].first;
    for (const std::int64_t wall : {told, front.beepedAt[0]}) {
      EXPECT_GE(wall, earliest);
      EXPECT_LE(wall, latest);
      if (drawn) {
        EXPECT_GE(wall, front.presentedAt[0]);
      }
    }
    if (drawn) {
      EXPECT_GE(front.presentedAt[0], earliest);
      EXPECT_LE(front.presentedAt[0], latest);
    }
  }
}

TEST(Driver, InputMadeWhileAPollingProgramRanAheadComesAfterWhatItDrewWhichShowsAtOnce) {
  // The press is made at 0.4 s of the wall clock; the program, polling, has drawn at 0.7 s of
  // its own time already. It reads the press at the time it had reached, after the drawing, as
  // its recording says; what it drew is shown and told then, first, and nothing waits for 0.7 s.
  constexpr std::int64_t At = 700'000, Pressed = 400'000;
  TimedFrontEnd front;
  front.events = {{Pressed, Raw({.kind = InputEvent::Press, .x = 52, .y = 88, .button = 0})}};
  Frames frames;
  Log log;
  driver::Driver driver(front, {.record = &log});
  driver.Attach(frames);
  std::int64_t wallAtDrawing = 0;
  PollThenDraw(driver, front, At, true, 1'000'000, wallAtDrawing);
  ASSERT_LT(wallAtDrawing, Pressed);
  ASSERT_EQ(log.entries.size(), 2u);  // the move to the press's place, then the press
  EXPECT_GT(log.entries[0].time, At);
  EXPECT_EQ(log.entries[1].input.kind, InputEvent::Press);
  ASSERT_FALSE(front.presentedAt.empty());
  EXPECT_EQ(front.presentedAt[0], Pressed);
  ASSERT_EQ(front.heard.rows.size(), 1u);
  EXPECT_EQ(front.heard.rows[0].first, Pressed);
  EXPECT_TRUE(driver.ReadButton(0));
}

TEST(Driver, TheAnswerToAPressMadeDuringARunAheadIsShownAsThePressIsMade) {
  // Reversi's turn: a pause of 10 ms and a read of the button, over and over. The press comes
  // while the program has run ahead; its answer is drawn once the pause it was read in is over,
  // a pause after the press in program time, and shown as the press is made, not a pause later.
  constexpr std::int64_t Pressed = 400'000;
  TimedFrontEnd front;
  front.events = {{Pressed, Raw({.kind = InputEvent::Press, .x = 52, .y = 88, .button = 0})}};
  Frames frames;
  driver::Driver driver(front, {});
  driver.Attach(frames);
  while (!driver.ReadButton(0)) {
    const std::int64_t deadline = driver.Now() + 10'000;
    while (driver.Now() < deadline) driver.WaitUntil(deadline);
  }
  front.presentedAt.clear();
  driver.FrameChanged({0, 0, 10, 10});
  WaitTill(driver, front, Pressed + 100'000);
  ASSERT_FALSE(front.presentedAt.empty());
  EXPECT_EQ(front.presentedAt[0], Pressed);
}

RawEvent KeyEvent(InputEvent::Kind kind, screen::Key key) { return Raw({.kind = kind, .stroke = {.key = key}}); }

// Taps of the key, each down for 1 ms, one every 2 ms from the wall time (in microseconds).
void Taps(TimedFrontEnd& front, screen::Key key, int count, std::int64_t from) {
  for (int i = 0; i < count; ++i) {
    front.events.push_back({from + 2'000 * i, KeyEvent(InputEvent::KeyDown, key)});
    front.events.push_back({from + 2'000 * i + 1'000, KeyEvent(InputEvent::KeyUp, key)});
  }
}

// A screen's polling loop: reads the left button at every service point for 50 ms of program
// time; the presses it saw.
int PressesSeen(driver::Driver& driver) {
  const std::int64_t until = driver.Now() + 50'000;
  int presses = 0;
  bool down = false;
  while (driver.Now() < until) {
    driver.Service();
    const bool held = driver.ReadButton(0);
    presses += held && !down;
    down = held;
  }
  return presses;
}

// The wide window's driver, taking keys by the screens' tables alone, over a front end on which
// the key is tapped count times from 1 ms of the wall clock.
struct TappedKeys {
  TappedKeys(screen::Key key, int count) {
    Taps(front, key, count, 1'000);
    driver.SetClientSize(art::WideClientWidth, art::ClientHeight);
    driver.ListenToKeys(false);
  }
  TimedFrontEnd front;
  driver::Driver driver{front, {}};
};

TEST(Driver, EachKeyPressIsReadOnceHoweverQuicklyTheKeysCome) {
  // Three taps of Up on the bet's arrow while the program reads nothing (a pause): each press is
  // held until read down, and its release until read up, before the next key presses.
  TappedKeys run(screen::Key::Up, 3);
  driver::Driver& driver = run.driver;
  driver.SetKeys(&slots::keys::SlotWait, std::nullopt);
  WaitTill(driver, run.front, 50'000);
  EXPECT_EQ(PressesSeen(driver), 3);
  EXPECT_EQ(driver.PointerX(), slots::keys::SlotWait.Find(screen::Key::Up)->x);
}

TEST(Driver, KeysTypedBetweenScreensWaitForTheNextScreensTable) {
  // 1 typed while no screen takes keys presses the menu's first title once the menu is there.
  TappedKeys run(screen::Key::Digit1, 1);
  driver::Driver& driver = run.driver;
  WaitTill(driver, run.front, 10'000);
  EXPECT_EQ(PressesSeen(driver), 0);
  driver.SetKeys(&top::Games().MenuKeys(), std::nullopt);
  EXPECT_EQ(PressesSeen(driver), 1);
  EXPECT_EQ(driver.PointerY(), top::Games().MenuKeys().Find(screen::Key::Digit1)->y);

  // A press the slot machine's table made and nobody read is made anew by the next table: on
  // the menu, Up shows the cursor and presses nothing.
  TappedKeys other(screen::Key::Up, 1);
  driver::Driver& next = other.driver;
  next.SetKeys(&slots::keys::SlotWait, std::nullopt);
  WaitTill(next, other.front, 10'000);
  next.SetKeys(&top::Games().MenuKeys(), std::nullopt);
  EXPECT_EQ(PressesSeen(next), 0);
  EXPECT_TRUE(next.KeyFocus().has_value());
}

// Frames of white alone, composed whole or within an area, as the services compose a blank window.
struct WhiteFrames final : screen::FrameSource {
  static constexpr screen::Rgb White = screen::MakeRgb(255, 255, 255);
  void ComposeFrame(screen::Frame& frame) override {
    frame.width = art::WideClientWidth;
    frame.height = art::ClientHeight;
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, White);
  }
  void ComposeFrame(screen::Frame& frame, const screen::Area& area) override {
    for (int y = area.y1; y <= area.y2; ++y) {
      for (int x = area.x1; x <= area.x2; ++x) frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = White;
    }
  }
};

TEST(Driver, TheFramesShownCarryTheCursorsOutlineWhereItStandsAlone) {
  // Down shows the cursor on the menu's first title, the next Down takes it to the second. Each
  // frame shown, updated only where it changed, has the outline around the cursor's cell, drawn
  // over what was composed, and nothing left where the cursor was.
  TimedFrontEnd front;
  for (const std::int64_t at : {1'000, 100'000}) {
    front.events.push_back({at, KeyEvent(InputEvent::KeyDown, screen::Key::Down)});
    front.events.push_back({at + 1'000, KeyEvent(InputEvent::KeyUp, screen::Key::Down)});
  }
  WhiteFrames frames;
  driver::Driver driver(front, {});
  driver.Attach(frames);
  driver.SetClientSize(art::WideClientWidth, art::ClientHeight);
  driver.ListenToKeys(false);
  driver.SetKeys(&top::Games().MenuKeys(), std::nullopt);
  const screen::KeyGrid& grid = top::Games().MenuKeys().grid;
  for (const auto& [until, row] : {std::pair{50'000, 0}, std::pair{150'000, 1}}) {
    WaitTill(driver, front, until);
    ASSERT_FALSE(front.shown.pixels.empty());
    const int x1 = grid.left, y1 = grid.top + row * grid.pitchY;
    const int x2 = x1 + grid.width - 1, y2 = y1 + grid.height - 1;
    for (int y = 0; y < front.shown.height; ++y) {
      for (int x = 0; x < front.shown.width; ++x) {
        const bool edge = x >= x1 && x <= x2 && y >= y1 && y <= y2 && (x == x1 || x == x2 || y == y1 || y == y2);
        ASSERT_EQ(front.shown.pixels[static_cast<std::size_t>(y) * front.shown.width + x],
                  edge ? screen::KeyCursorColour : WhiteFrames::White)
            << "row " << row << " at " << x << ", " << y;
      }
    }
  }
}

// A session typed at a window: each key at its wall time (ms), held so long, and then the close.
struct TypedKey {
  int at;
  const char* name;
  int hold = 20;
};

struct StringTrace final : driver::TraceSink {
  void Line(std::int64_t time, std::string_view text) override {
    out += driver::FormatTime(time) + " " + std::string(text) + "\n";
  }
  void Flush() override {}
  std::string out;
};

// Runs the whole program paced to the front end's wall clock, as the window runs it, over the
// keys; returns its trace, and its recording as a script.
std::string PlayPaced(const std::vector<TypedKey>& keys, int closeAt, std::string& recording) {
  TimedFrontEnd front;
  for (const TypedKey& key : keys) {
    const screen::KeyStroke stroke = *screen::StrokeFromName(key.name);
    front.events.push_back({key.at * 1'000LL, Raw({.kind = InputEvent::KeyDown, .stroke = stroke})});
    front.events.push_back({(key.at + key.hold) * 1'000LL, Raw({.kind = InputEvent::KeyUp, .stroke = stroke})});
  }
  front.events.push_back({closeAt * 1'000LL, Raw({.kind = InputEvent::Close})});
  std::stable_sort(front.events.begin(), front.events.end(),
                   [](const TimedFrontEnd::Timed& a, const TimedFrontEnd::Timed& b) { return a.wall < b.wall; });
  StringTrace trace;
  Log log;
  const replay::Ending ending = replay::RunProgram(front, {.trace = &trace, .record = &log});
  EXPECT_EQ(ending.status, 0) << ending.error;
  recording = replay::FormatClockLine(0) + "\n";
  for (const Log::Entry& entry : log.entries) recording += replay::FormatScriptLine(entry.time, entry.input) + "\n";
  return trace.out;
}

// The keyboard's cursor and the presses it makes take the program time they took in the window:
// an arrow read during a wait ends the wait there, as its line in the recording ends the replay's.
// (A pass of the menu's loop reads four times, so the arrows' downs and ups are not all paired.)
TEST(PacedSession, PlayedByKeysAloneReplaysToItsTrace) {
  const struct {
    const char* name;
    std::vector<TypedKey> keys;
    int closeAt;
  } sessions[] = {
      {"the width twice, the menu by arrows, reversi by coordinates",
       {{1'600, "shift+F10"}, {1'900, "shift+F10"}, {2'700, "g"}, {4'000, "Down"}, {4'300, "Down", 500}, {4'600, "Return"},
        {6'000, "space", 100}, {10'100, "d"}, {10'400, "3"}, {13'000, "c"}, {13'300, "4"}},
       16'000},
      {"pairs by arrows, cards picked with Space held",
       {{1'000, "g"}, {2'000, "3"}, {15'000, "Right"}, {15'200, "space", 300}, {15'700, "Right"},
        {15'900, "space", 150}, {18'000, "Down"}, {18'150, "space", 250}, {18'600, "Left"}, {18'800, "space"}},
       22'000},
  };
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.name);
    std::string recording;
    const std::string traced = PlayPaced(session.keys, session.closeAt, recording);
    ASSERT_NE(traced.find(" cursor "), std::string::npos) << traced;
    std::istringstream script(recording);
    StringTrace replayed;
    const replay::Ending ending = replay::Play(script, replayed);
    ASSERT_EQ(ending.status, 0) << ending.error;
    EXPECT_EQ(replayed.out, traced) << recording;
  }
}

}  // namespace
