// The driver: the program clock and its pacing, the input queue and its rules, the frames.
#include "driver/driver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/run_ending.h"

namespace driver {

namespace {

using screen::InputEvent;

bool IsButton(const InputEvent& input) { return input.kind == InputEvent::Press || input.kind == InputEvent::Release; }
// What the keys' line takes: the keys, and a paste's text, which goes with the key that reads it.
bool IsKeyboard(const InputEvent& input) {
  return input.kind == InputEvent::KeyDown || input.kind == InputEvent::KeyUp || input.kind == InputEvent::Clipboard;
}
// The desktop's keys for a right click, wherever the right button acts.
bool IsRightClickKey(const screen::KeyStroke& stroke) {
  return !stroke.ctrl && (stroke.key == screen::Key::Menu || stroke.key == screen::Key::ShiftF10);
}
std::size_t IndexOf(screen::Key key) { return static_cast<std::size_t>(key); }

constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();

}  // namespace

Driver::Driver(FrontEnd& frontEnd, const Options& options)
    : front_(frontEnd),
      script_(options.script),
      snapshots_(options.snapshots),
      trace_(options.trace),
      record_(options.record),
      paced_(frontEnd.Paced() && !(options.catchUp && options.script != nullptr)) {
  front_.WatchClock(clock_);
  if (screen::Reader* reader = front_.ScreenReader()) {
    news_.emplace([this, reader](ReaderNews::News news) { Tell([reader, news = std::move(news)] { news(*reader); }); });
  }
}

std::optional<std::int64_t> Driver::HeadDue() const {
  if (queue_.empty()) return std::nullopt;
  const Pending& head = queue_.front();
  if (IsButton(head.input) && lastMove_) return std::max(head.due, *lastMove_ + SettleTime);
  // A key that comes after a move that did not count is a step later than one that came with the
  // move, so that its script tells the two apart.
  if (head.input.kind == InputEvent::KeyDown && lastMove_ && !lastMoveCounted_) {
    return std::max(head.due, *lastMove_ + SettleTime + ProgramClock::StepTime);
  }
  return head.due;
}

std::int64_t Driver::NextDue() {
  std::int64_t due = HeadDue().value_or(Never);
  // A key whose turn has come goes on at once.
  if (NextKeyStep() != KeyStep::None) due = clock_.Now();
  if (script_ != nullptr && !scriptClosed_) due = std::min(due, script_->Peek().time);
  return due;
}

void Driver::ReadScript(std::int64_t now) {
  if (script_ == nullptr) return;
  while (!scriptClosed_) {
    const ScriptEvent& event = script_->Peek();
    if (event.time > now) return;
    switch (event.kind) {
      case ScriptEvent::Input:
        queue_.push_back({event.input, event.time});
        // Nothing after the close is read.
        scriptClosed_ = event.input.kind == InputEvent::Close;
        script_->Pop();
        break;
      case ScriptEvent::Snapshot:
        if (frames_ != nullptr && snapshots_ != nullptr) {
          Compose(snapshot_);
          // A picture asked for and not written ends the run, as any file the run cannot write.
          if (!snapshots_(snapshot_, event.file)) {
            throw quib::RunEndingError("cannot write " + event.file, quib::FailedRun);
          }
        }
        script_->Pop();
        break;
      case ScriptEvent::Sync:
        if (trace_ != nullptr) {
          trace_->Line(now, "sync");
          trace_->Flush();
        }
        script_->Pop();
        break;
      case ScriptEvent::HandOver:
        HandOver();
        return;
    }
  }
}

void Driver::HandOver() {
  script_ = nullptr;
  front_.HandedOver();
  if (!paced_ && front_.Paced()) {
    paced_ = true;
    pacer_.OnTime(front_.WallClock());
  }
  MarkChanged(AtOnce);
  wholeFrame_ = true;
  nextPresent_ = 0;
}

void Driver::PollFrontEnd() {
  raw_.clear();
  front_.Poll(raw_);
  for (RawEvent& event : raw_) {
    if (event.kind == RawEvent::Hidden) {
      if (!hidden_) hiddenSince_ = front_.WallClock();
      hidden_ = true;
    } else if (event.kind == RawEvent::Shown) {
      if (hidden_) pacer_.StoodStill(front_.WallClock() - hiddenSince_);
      hidden_ = false;
      MarkChanged(AtOnce);
      wholeFrame_ = true;
      nextPresent_ = 0;
    } else if (event.kind == RawEvent::Skip) {
      // The rest of the script runs unshown, as a catch-up does, to where it hands over; what
      // waited to be told is told now, and nothing waits from here on.
      if (script_ != nullptr) {
        paced_ = false;
        for (Told& told : std::exchange(told_, {})) told.tell();
      }
    } else if (event.kind == RawEvent::Exposed) {
      MarkChanged(AtOnce);
      wholeFrame_ = true;
      nextPresent_ = 0;
    } else if (hidden_ && event.input.kind != InputEvent::Close && event.input.kind != InputEvent::FocusLost) {
      // Input made while hidden does not exist.
    } else if (script_ == nullptr || event.input.kind == InputEvent::Close) {
      // A script being played stands in for the person's hand; closing still closes.
      queue_.push_back({std::move(event.input), 0});
    }
  }
}

bool Driver::MoveCounts(const Pending& move) {
  if (move.fromKey || held_.ButtonHeld() || cursor_.Shown()) return true;
  const auto presses = [](const InputEvent& next) {
    return next.kind == InputEvent::Press || next.kind == InputEvent::KeyDown;
  };
  if (!queue_.empty()) return presses(queue_.front().input);
  if (script_ == nullptr || scriptClosed_) return false;
  const ScriptEvent& next = script_->Peek();
  return next.kind == ScriptEvent::Input && presses(next.input) && next.time <= clock_.Now() + SettleTime;
}

void Driver::Hand(const InputEvent& input, bool fromKey, bool counts) {
  const std::int64_t now = clock_.Now();
  // The mouse takes over from the keyboard's cursor.
  if (!fromKey && (input.kind == InputEvent::Move || input.kind == InputEvent::Press)) cursor_.Show(false);
  if (input.kind == InputEvent::Move) {
    pointerX_ = input.x;
    pointerY_ = input.y;
    lastMove_ = now;
    lastMoveCounted_ = counts;
  }
  if (fromKey && turn_) {
    turn_->pressHanded = turn_->pressHanded || input.kind == InputEvent::Press;
    turn_->releaseHanded = turn_->releaseHanded || input.kind == InputEvent::Release;
  }
  held_.Take(input, now);
  // The program reads nothing after the close.
  if (!closed_ && !fromKey) {
    if (counts) {
      Log(input);
    } else {
      unloggedMove_.emplace(now, input);
    }
  }
  closed_ = closed_ || input.kind == InputEvent::Close;
}

void Driver::Log(const InputEvent& input) {
  ++inputsRead_;
  if (record_ != nullptr && unloggedMove_ && input.kind != InputEvent::Move) {
    record_->Input(unloggedMove_->first, unloggedMove_->second);
  }
  unloggedMove_.reset();
  if (record_ != nullptr) record_->Input(clock_.Now(), input);
}

bool Driver::Deliver() {
  bool handed = false;
  quietlyHanded_ = false;
  while (!closed_) {
    if (MoveKeysOn()) handed = true;
    const std::optional<std::int64_t> due = HeadDue();
    if (!due || *due > clock_.Now()) break;
    Pending head = std::move(queue_.front());
    queue_.pop_front();
    if (head.input.kind == InputEvent::FocusLost) {
      // Whatever the window held comes up, as its releases would: the buttons, then the keys.
      std::vector<InputEvent> releases = held_.Releases();
      for (int key = 0; key < screen::KeyCount; ++key) {
        if (keyDown_[static_cast<std::size_t>(key)]) {
          releases.push_back({.kind = InputEvent::KeyUp, .stroke = {.key = static_cast<screen::Key>(key), .ctrl = false}});
        }
      }
      for (auto release = releases.rbegin(); release != releases.rend(); ++release) {
        queue_.push_front({*release, head.due});
      }
      continue;
    }
    if (!head.fromKey && IsKeyboard(head.input)) {
      if (EnterKey(head.input)) handed = true;
      continue;
    }
    if (IsButton(head.input) && (head.input.x != pointerX_ || head.input.y != pointerY_ ||
                                 (head.input.kind == InputEvent::Press && !lastMoveCounted_))) {
      // A button made somewhere else than the last move comes after a move there, and so does a
      // press whose move did not count: the program wakes for the move and reads the place anew.
      queue_.push_front(head);
      Hand({.kind = InputEvent::Move, .x = head.input.x, .y = head.input.y}, head.fromKey);
      handed = true;
      continue;
    }
    if (head.input.kind == InputEvent::Move && !MoveCounts(head)) {
      Hand(head.input, head.fromKey, false);
      quietlyHanded_ = true;
      continue;
    }
    Hand(head.input, head.fromKey);
    handed = true;
  }
  if (handed) quietlyHanded_ = false;
  return handed;
}

bool Driver::Service() {
  clock_.Step();
  if (!paced_) {
    ReadScript(clock_.Now());
    return Deliver();
  }
  std::int64_t wall = front_.WallClock();
  // A stretch of work without waits runs on the program clock's steps: it is held back to the
  // wall clock when it gets ahead.
  if (const std::int64_t hold = pacer_.StepHold(wall); hold > 0) {
    ShowDue(wall);
    front_.SleepUntil(std::min(wall + hold, NextShowing()));
    wall = front_.WallClock();
    nextPoll_ = 0;
  }
  ReadScript(clock_.Now());
  if (wall >= nextPoll_) {
    nextPoll_ = wall + front_.PollInterval();
    ShowDue(wall);
    const std::size_t queued = queue_.size();
    PollFrontEnd();
    StandStill();
    if (queue_.size() > queued) pacer_.InputTaken(front_.WallClock());
  }
  return Deliver();
}

void Driver::StandStill() {
  while (hidden_) {
    // Nothing is shown or sounded meanwhile; a long sleep, ended by any event.
    front_.SleepUntil(front_.WallClock() + 1'000'000);
    PollFrontEnd();
  }
  nextPoll_ = front_.WallClock() + front_.PollInterval();
}

bool Driver::WaitUntil(std::int64_t deadline) {
  while (!paced_) {
    // Nothing to sleep through: the clock goes straight to the deadline or the next input. A move
    // that does not count ends no wait.
    clock_.WaitEnded(std::min(deadline, NextDue()));
    ReadScript(clock_.Now());
    const std::int64_t read = inputsRead_;
    const bool handed = Deliver();
    if (handed || inputsRead_ != read || !quietlyHanded_ || clock_.Now() >= deadline) return handed;
  }
  for (;;) {
    const std::int64_t end = std::min(deadline, NextDue());
    const std::int64_t wall = front_.WallClock();
    ShowDue(wall);
    if (pacer_.WaitOver(end, wall)) {
      ReadScript(clock_.Now());
      const std::int64_t read = inputsRead_;
      const bool handed = Deliver();
      if (handed || inputsRead_ != read || !quietlyHanded_ || clock_.Now() >= deadline) return handed;
      continue;
    }
    // A frame or news still to show wakes us at its time; otherwise only input or the end.
    const bool mayHaveInput = front_.SleepUntil(std::min(pacer_.WallTime(end), NextShowing()));
    // Nothing came while we slept: the events need no look for a while.
    nextPoll_ = front_.WallClock() + front_.PollInterval();
    if (!mayHaveInput) continue;
    const std::size_t queued = queue_.size();
    PollFrontEnd();
    if (hidden_) {
      StandStill();
      continue;
    }
    if (!paced_) return WaitUntil(deadline);
    if (queue_.size() > queued) {
      // The input is given the program time at which it was read. An input that is read ends the
      // wait, as its line in a recording ends the wait of the replay, even when it hands nothing
      // over to the program's reads (a key that only moves the cursor).
      pacer_.InputRead(front_.WallClock(), end);
      const std::int64_t read = inputsRead_;
      const bool handed = Deliver();
      if (handed || inputsRead_ != read) return handed;
    }
  }
}

void Driver::FrameChanged(const screen::Area& area) {
  if (!paced_) return;
  // Only what lies in the client area needs showing: drawing beyond a narrow window waits for
  // the widening, which shows the whole window anyway.
  const screen::Area shown{std::max(area.x1, 0), std::max(area.y1, 0), std::min(area.x2, clientWidth_ - 1),
                           std::min(area.y2, art::ClientHeight - 1)};
  if (shown.x2 < shown.x1 || shown.y2 < shown.y1) return;
  MarkChanged(clock_.Now());
  pacer_.Shown();
  if (wholeFrame_) return;
  if (changed_.size() == MostChangedAreas) {
    wholeFrame_ = true;
    return;
  }
  changed_.push_back(shown);
}

void Driver::SetClientSize(int width, int height) {
  front_.SetClientSize(width, height);
  clientWidth_ = width;
  held_.SetClientWidth(width);
  MarkChanged(clock_.Now());
  pacer_.Shown();
  wholeFrame_ = true;
  nextPresent_ = 0;
}

void Driver::Beep() {
  pacer_.Shown();
  // What is replayed to catch up was heard the first time.
  Tell([this] {
    if (!CatchingUp()) front_.Beep();
  });
}

void Driver::WriteClipboard(std::string_view text) {
  held_.SetClipboardText(std::string(text));
  if (!CatchingUp()) front_.WriteClipboard(text);
}

bool Driver::EnterKey(const InputEvent& input) {
  if (input.kind == InputEvent::Clipboard) {
    Log(input);
    keyLine_.push_back({input});
    return false;
  }
  const std::size_t key = IndexOf(input.stroke.key);
  if (input.kind == InputEvent::KeyDown) {
    if (keyDown_[key]) {
      // Held down already: a repeat presses nothing new. A key the table took, or one still
      // waiting its turn, reads nothing; the keypad's is read, without a new stroke.
      const bool waiting = std::any_of(keyLine_.begin(), keyLine_.end(), [&](const WaitingKey& k) {
        return k.input.kind == InputEvent::KeyDown && k.input.stroke.key == input.stroke.key && !k.up;
      });
      if (tableKey_[key] || waiting) return false;
      Log(input);
      return true;
    }
    keyDown_[key] = true;
    Log(input);
    keyLine_.push_back({input});
    return false;
  }
  Log(input);
  if (!keyDown_[key]) return true;
  keyDown_[key] = false;
  for (WaitingKey& waiting : keyLine_) {
    if (waiting.input.kind == InputEvent::KeyDown && waiting.input.stroke.key == input.stroke.key && !waiting.up) {
      waiting.up = true;
      return false;
    }
  }
  if (turn_ && turn_->stroke.key == input.stroke.key && !turn_->up) {
    // Its release is handed over once the press has been read down.
    turn_->up = true;
    tableKey_[key] = false;
    return false;
  }
  if (tableKey_[key]) {
    tableKey_[key] = false;  // the cursor's key: its move was all it did
    return false;
  }
  held_.Take(input, clock_.Now());
  return true;
}

Driver::KeyStep Driver::NextKeyStep() const {
  if (turn_) {
    if (!turn_->pressHanded) return KeyStep::None;
    const bool read = !held_.Unread(turn_->button);
    if (turn_->up && !turn_->releaseQueued && read) return KeyStep::Release;
    if (turn_->releaseHanded && read) return KeyStep::EndTurn;
    // While the release waits to be read, the cursor may move on: only the next press waits.
    if (turn_->releaseHanded && !keyLine_.empty() && keyLine_.front().input.kind == InputEvent::KeyDown &&
        cursor_.MovesOnly(keyLine_.front().input.stroke)) {
      return KeyStep::Take;
    }
    return KeyStep::None;
  }
  if (keyLine_.empty() || held_.KeyInHand()) return KeyStep::None;
  const InputEvent& next = keyLine_.front().input;
  // Between screens no one takes keys: they wait for the next screen.
  if (next.kind == InputEvent::Clipboard || IsRightClickKey(next.stroke) || cursor_.Table() != nullptr || held_.Listening()) {
    return KeyStep::Take;
  }
  return KeyStep::None;
}

bool Driver::MoveKeysOn() {
  bool handed = false;
  for (;;) {
    switch (NextKeyStep()) {
      case KeyStep::None:
        return handed;
      case KeyStep::Release:
        turn_->releaseQueued = true;
        queue_.push_front({.input = {.kind = InputEvent::Release, .x = turn_->x, .y = turn_->y, .button = turn_->button},
                           .due = clock_.Now(),
                           .fromKey = true});
        break;
      case KeyStep::EndTurn:
        turn_.reset();
        break;
      case KeyStep::Take:
        if (TakeKey()) handed = true;
        break;
    }
  }
}

bool Driver::TakeKey() {
  const WaitingKey waiting = keyLine_.front();
  keyLine_.pop_front();
  const InputEvent& key = waiting.input;
  if (key.kind == InputEvent::Clipboard) {
    held_.Take(key, clock_.Now());
    return true;
  }
  // Where the key presses, and which button; nothing for a cursor move.
  std::optional<InputEvent> made;
  const auto at = [](int x, int y, int button = 0) {
    return InputEvent{.kind = InputEvent::Press, .x = x, .y = y, .button = button};
  };
  if (IsRightClickKey(key.stroke)) {
    made = at(held_.PointerX(), held_.PointerY(), 1);
  } else if (cursor_.Table() == nullptr) {
    // The keypad's: a stroke for its queue.
    held_.Take(key, clock_.Now());
    if (waiting.up) held_.Take({.kind = InputEvent::KeyUp, .stroke = key.stroke}, clock_.Now());
    return true;
  } else {
    const KeyCursor::Taken taken = cursor_.Take(key.stroke);
    if (taken.kind == KeyCursor::Taken::Nothing) return true;
    if (taken.kind == KeyCursor::Taken::Press) made = at(taken.x, taken.y);
  }
  tableKey_[IndexOf(key.stroke.key)] = !waiting.up;
  if (!made) return false;
  turn_ = KeyTurn{.stroke = key.stroke, .x = made->x, .y = made->y, .button = made->button, .up = waiting.up};
  // The press a mouse makes at a place: a move there, and the press once it has settled.
  queue_.push_front({.input = *made, .due = clock_.Now(), .fromKey = true});
  queue_.push_front({.input = {.kind = InputEvent::Move, .x = made->x, .y = made->y}, .due = clock_.Now(), .fromKey = true});
  return false;
}

void Driver::WithdrawKeyPress() {
  // A press read down has been seen: it stays, and its release comes as ever.
  if (!turn_ || turn_->releaseQueued || (turn_->pressHanded && !held_.Unread(turn_->button))) return;
  std::erase_if(queue_, [](const Pending& pending) { return pending.fromKey; });
  if (turn_->pressHanded) held_.Withdraw(turn_->button);
  keyLine_.push_front({.input = {.kind = InputEvent::KeyDown, .stroke = turn_->stroke}, .up = turn_->up});
  tableKey_[IndexOf(turn_->stroke.key)] = false;
  turn_.reset();
}

void Driver::ListenToKeys(bool on) {
  // What the keypad had not looked at yet waits for the next screen.
  const std::vector<HeldInput::Stroke> unseen = held_.ListenToKeys(on);
  for (auto stroke = unseen.rbegin(); stroke != unseen.rend(); ++stroke) {
    keyLine_.push_front({.input = {.kind = InputEvent::KeyDown, .stroke = stroke->stroke}, .up = stroke->up});
  }
}

void Driver::SetKeys(const screen::KeyTable* table, const std::optional<screen::KeyCell>& home) {
  if (table != cursor_.Table()) {
    cursor_.Show(false);
    WithdrawKeyPress();
    cursor_.SetTable(table);
  }
  if (home) cursor_.Home(*home);
}

void Driver::MarkChanged(std::int64_t since) {
  if (!dirty_ || since < firstChange_) firstChange_ = since;
  dirty_ = true;
}

std::int64_t Driver::ShowAhead() const {
  // The display shows a frame at a refresh: one refresh early is as near its time as the one
  // after it, and a program's answer to input, drawn a pause after it, is not made to wait.
  return std::max(Pacer::MostAhead, front_.FrameInterval());
}

bool Driver::Due(std::int64_t programTime, std::int64_t wall) const {
  return programTime == AtOnce || pacer_.WallTime(programTime) - wall <= ShowAhead();
}

void Driver::ShowDue(std::int64_t wall) {
  if (dirty_ && wall >= nextPresent_ && Due(firstChange_, wall)) {
    Present();
    nextPresent_ = wall + front_.FrameInterval();
  }
  TellDue(wall);
}

void Driver::TellDue(std::int64_t wall) {
  while (!told_.empty() && !HeldByFrame(told_.front().time) && Due(told_.front().time, wall)) {
    const std::function<void()> tell = std::move(told_.front().tell);
    told_.pop_front();
    tell();
  }
}

std::int64_t Driver::NextShowing() const {
  const auto dueAt = [this](std::int64_t programTime) {
    return programTime == AtOnce ? 0 : pacer_.WallTime(programTime) - ShowAhead();
  };
  std::int64_t next = Never;
  if (dirty_) next = std::max(nextPresent_, dueAt(firstChange_));
  if (!told_.empty() && !HeldByFrame(told_.front().time)) next = std::min(next, dueAt(told_.front().time));
  return next;
}

void Driver::Tell(std::function<void()> told) {
  // Unpaced, nothing is shown for the news to wait for.
  if (!paced_) {
    told();
    return;
  }
  told_.push_back({clock_.Now(), std::move(told)});
  TellDue(front_.WallClock());
}

void Driver::Compose(screen::Frame& frame) {
  frames_->ComposeFrame(frame);
  cursor_.Draw(frame, screen::WholeWindow);
}

void Driver::Compose(screen::Frame& frame, const screen::Area& area) {
  frames_->ComposeFrame(frame, area);
  cursor_.Draw(frame, area);
}

void Driver::Present() {
  if (frames_ != nullptr) {
    if (wholeFrame_) {
      Compose(frame_);
    } else {
      for (const screen::Area& area : changed_) Compose(frame_, area);
    }
    front_.Present(frame_, changed_, wholeFrame_);
  }
  changed_.clear();
  wholeFrame_ = false;
  dirty_ = false;
}

}  // namespace driver
