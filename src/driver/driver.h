// The driver: every rule of time, input and held state, once, between the services and a front end.
//
// The services call it at each service point and wait through it; it keeps the program clock and
// paces it to the front end's wall clock, takes the front end's raw events (or a script's) into
// one queue, hands them over by one set of rules, keeps what is held, gathers what was drawn into
// frames and shows them at the display's pace, and sends the trace and the input log on. A front
// end only moves pixels and events.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/front_end.h"
#include "driver/held_input.h"
#include "driver/key_cursor.h"
#include "driver/program_clock.h"
#include "driver/reader_news.h"
#include "driver/scripted_input.h"
#include "screen/driver_port.h"

namespace driver {

struct Options {
  // Given a script, the program reads it instead of the front end's input (closing the window
  // still closes); its snapshots go to the writer, if any.
  ScriptSource* script = nullptr;
  SnapshotWriter snapshots = nullptr;
  // Every observable call of the services, as a trace line.
  TraceSink* trace = nullptr;
  // Every input the program reads.
  InputLog* record = nullptr;
  // A script that ends in a HandOver runs as fast as the machine goes, showing nothing, until it
  // hands over: the program is then where the script left it, shown, and on time.
  bool catchUp = false;
};

// Its frames and its trace take the keyboard's cursor's changes too.
class Driver : public screen::DriverPort, private CursorView {
 public:
  Driver(FrontEnd& frontEnd, const Options& options);

  void Attach(screen::FrameSource& source) override { frames_ = &source; }
  std::int64_t Now() override { return clock_.Now(); }
  bool Service() override;
  bool WaitUntil(std::int64_t deadline) override;
  void FrameChanged(const screen::Area& area) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  bool Tracing() const override { return trace_ != nullptr; }
  void Trace(std::string_view line) override {
    if (trace_ != nullptr) trace_->Line(clock_.Now(), line);
  }

  bool CloseRequested() const override { return held_.CloseRequested(); }
  int PointerX() const override { return held_.PointerX(); }
  int PointerY() const override { return held_.PointerY(); }
  bool ReadButton(int button) override { return held_.ReadButton(button, clock_.Now()); }
  void ListenToKeys(bool on) override;
  std::optional<screen::KeyStroke> NextKey() override { return held_.NextKey(); }
  bool KeyHeld() const override { return held_.KeyHeld(); }
  void DoneWithKey() override { held_.DoneWithKey(); }
  const std::string& ClipboardText() const override { return held_.ClipboardText(); }
  void WriteClipboard(std::string_view text) override;
  void SetKeys(const screen::KeyTable* table, const std::optional<screen::KeyCell>& home) override;
  std::optional<screen::Area> KeyFocus() const override { return cursor_.ShownCell(); }
  bool TakeStateAsked() override { return cursor_.TakeStateAsked(); }
  // The front end's reader, told of each change once the frame that shows it is presented.
  screen::Reader* ScreenReader() override { return news_ ? &*news_ : nullptr; }

 private:
  // An input waiting its turn: due at its script time, or at once (0) when a person made it.
  struct Pending {
    screen::InputEvent input;
    std::int64_t due = 0;
    bool fromKey = false;  // made by a key of the screen's table: the key is what is logged
  };

  // When the head of the queue may be taken, by the settle rule; nothing when the queue is empty.
  std::optional<std::int64_t> HeadDue() const;
  // When the next input may be taken: the head of the queue, or the script's next line.
  std::int64_t NextDue();
  // Takes the script's lines that are due; snapshots and syncs are done at once.
  void ReadScript(std::int64_t now);
  // Takes the front end's pending events into the queue.
  void PollFrontEnd();
  // Hands the inputs that are due over to the held state; true when any was.
  bool Deliver();
  void Hand(const screen::InputEvent& input, bool fromKey = false, bool counts = true);
  // Whether a move about to be handed over changes what the program does: made with a button held,
  // hiding the keyboard's cursor, or just before a press or a key (the press a mouse makes at a
  // place). Any other move only moves the pointer, which the program reads but acts on only with
  // a button down: it wakes nothing, and is logged only before the next input, so that a
  // session's script holds the moves that count.
  bool MoveCounts(const Pending& move);
  // The program has read the input: it goes to the input log, at the program time, after the
  // last move that did not count if another input follows it.
  void Log(const screen::InputEvent& input);
  // A key's down or up, or a paste's text, read from the queue: it joins the keys' line, or, for
  // a key whose turn has come already, goes on with it. True when it was handed over.
  bool EnterKey(const screen::InputEvent& input);
  // What the keys can do next: the release of the key whose turn it is, the end of its turn, or
  // the next key's turn.
  enum class KeyStep { None, Release, EndTurn, Take };
  KeyStep NextKeyStep() const;
  // Does the key steps that can be done; true when anything was handed over.
  bool MoveKeysOn();
  // The key at the head of the line takes its turn: what the screen's table makes of it (a move
  // and a press of the mouse, or a move of the cursor), or a stroke for the keypad's queue.
  bool TakeKey();
  // The press of a key that the program has not read yet is taken back, for the next screen's
  // table to make its own: the key goes back to the head of the line.
  void WithdrawKeyPress();
  // The frame as the services compose it, the whole or within the area, with the cursor over it.
  void Compose(screen::Frame& frame);
  void Compose(screen::Frame& frame, const screen::Area& area);
  // The next frame differs from the one shown since this program time; AtOnce for a frame that
  // is due whenever the display takes one (an exposure, the page shown again, a hand-over).
  void MarkChanged(std::int64_t since);
  // What a paced program has drawn, told and sounded is shown, told and sounded at its own
  // program time, however far ahead it ran: the frame once its first change is due and the
  // display takes a frame; a reader's news and a beep once due and once the frame that shows
  // what they tell of has been presented. Due means at most ShowAhead before that time.
  std::int64_t ShowAhead() const;
  bool Due(std::int64_t programTime, std::int64_t wall) const;
  void ShowDue(std::int64_t wall);
  void TellDue(std::int64_t wall);
  // The wall time at which ShowDue has something to do next; Never when nothing waits.
  std::int64_t NextShowing() const;
  void Tell(std::function<void()> told);
  bool HeldByFrame(std::int64_t programTime) const { return dirty_ && firstChange_ <= programTime; }
  void Present();
  // A script is being replayed, unshown, to where a person goes on from.
  bool CatchingUp() const { return !paced_ && front_.Paced(); }
  // The script has handed over: the front end's input from now on, paced and shown.
  void HandOver();
  // Stands still while the front end is hidden; input made meanwhile does not exist.
  void StandStill();

  FrontEnd& front_;
  ScriptSource* script_;
  SnapshotWriter snapshots_;
  TraceSink* trace_;
  InputLog* record_;
  bool paced_;
  screen::FrameSource* frames_ = nullptr;

  ProgramClock clock_;
  Pacer pacer_{clock_};
  HeldInput held_;
  std::deque<Pending> queue_;
  std::vector<RawEvent> raw_;
  bool scriptClosed_ = false;  // the script's close is in the queue: nothing after it is read
  bool hidden_ = false;
  std::int64_t hiddenSince_ = 0;
  bool closed_ = false;        // the close was handed over: the program reads nothing more
  // Where the last move handed over put the pointer, and when: a press or release somewhere else
  // is handed over after a move there.
  int pointerX_ = 0;
  int pointerY_ = 0;
  std::optional<std::int64_t> lastMove_;
  bool lastMoveCounted_ = true;
  // The last move that did not count, logged only once another input follows it.
  std::optional<std::pair<std::int64_t, screen::InputEvent>> unloggedMove_;
  bool quietlyHanded_ = false;  // the last Deliver handed over moves that did not count, and nothing else
  std::int64_t nextPoll_ = 0;
  // How many inputs the program has read, each of them a line of a recording.
  std::int64_t inputsRead_ = 0;

  // The screen's keys and the cursor over its grid.
  KeyCursor cursor_{*this};
  // Every key press acts once, however fast the keys come: they wait in a line, in the order they
  // went down, and each takes its turn once the press the key before made has been read down and
  // its release read up, the keypad has looked at the key before, and a screen takes keys (keys
  // typed while a screen is left or entered wait for the next one). A paste's text waits with
  // the key that reads it.
  struct WaitingKey {
    screen::InputEvent input;  // KeyDown or Clipboard
    bool up = false;           // the key has come up meanwhile
  };
  std::deque<WaitingKey> keyLine_;
  // The key whose turn it is, with the press it made; until that press is read down, a new table
  // takes it back.
  struct KeyTurn {
    screen::KeyStroke stroke;
    int x = 0, y = 0, button = 0;
    bool up = false;              // the key has come up
    bool pressHanded = false;
    bool releaseQueued = false;
    bool releaseHanded = false;
  };
  std::optional<KeyTurn> turn_;
  std::array<bool, screen::KeyCount> keyDown_{};
  // The key's down was the table's (a press, or a move of the cursor): a repeat presses nothing
  // new, and its up hands nothing over but the press's release.
  std::array<bool, screen::KeyCount> tableKey_{};

  // What changed since the last frame shown, in client pixels; the whole frame after a resize or
  // an exposure, or once too many pieces have changed.
  static constexpr std::size_t MostChangedAreas = 8;
  std::vector<screen::Area> changed_;
  bool wholeFrame_ = true;
  bool dirty_ = true;
  static constexpr std::int64_t AtOnce = std::numeric_limits<std::int64_t>::min();
  std::int64_t firstChange_ = AtOnce;
  std::int64_t nextPresent_ = 0;
  // The reader's news and the beeps, each at the program time it was told, waiting for ShowDue.
  struct Told {
    std::int64_t time;
    std::function<void()> tell;
  };
  std::deque<Told> told_;
  std::optional<ReaderNews> news_;
  int clientWidth_ = art::NarrowClientWidth;
  screen::Frame frame_;
  screen::Frame snapshot_;
};

}  // namespace driver
