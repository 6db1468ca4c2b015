// The held state of the buttons and keys, and the latch that keeps a quick tap from going unseen.
#include "driver/held_input.h"

namespace driver {

namespace {

// A tap can be shorter than the gap between two reads of a polling loop (at most about 20 ms):
// its press is held this long after its release, so that the next read still sees it, once.
// Taps during a longer stretch that reads no input stay unseen.
constexpr std::int64_t TapLatch = 20'000;  // microseconds

}  // namespace

void HeldInput::Take(const screen::InputEvent& input, std::int64_t now) {
  using screen::InputEvent;
  // Moves and presses outside the client area are not seen. A button pressed over the window
  // is held by it, so its release counts wherever it is made (the window may even have
  // narrowed out from under the pointer); it moves the pointer nowhere.
  const bool over = input.x >= 0 && input.x < clientWidth_ && input.y >= 0 && input.y < art::ClientHeight;
  switch (input.kind) {
    case InputEvent::Move:
      if (over) {
        mouseX_ = input.x;
        mouseY_ = input.y;
      }
      break;
    case InputEvent::Press:
    case InputEvent::Release:
      if ((over || input.kind == InputEvent::Release) && (input.button == 0 || input.button == 1)) {
        const int button = input.button;
        if (input.kind == InputEvent::Press) {
          held_[button] = true;
          unseen_[button] = true;
          releaseDue_[button] = 0;
          unread_[button] = true;
        } else if (held_[button] && unseen_[button]) {
          releaseDue_[button] = now + TapLatch;
        } else if (held_[button]) {
          held_[button] = false;
          unread_[button] = true;
        }
      }
      break;
    case InputEvent::Close:
      closeRequested_ = true;
      break;
    case InputEvent::KeyDown:
      if (listening_) keys_.push_back({.stroke = input.stroke});
      break;
    case InputEvent::KeyUp:
      for (QueuedKey& queued : keys_) {
        if (queued.stroke.key == input.stroke.key && !queued.up) {
          queued.up = true;
          break;
        }
      }
      break;
    case InputEvent::Clipboard:
      clipboard_ = input.text;
      break;
    case InputEvent::FocusLost:
      break;
  }
}

std::vector<screen::InputEvent> HeldInput::Releases() const {
  using screen::InputEvent;
  std::vector<InputEvent> releases;
  for (int button = 0; button < 2; ++button) {
    // A tap whose release has come already is up; only its latch is left.
    if (held_[button] && releaseDue_[button] == 0) {
      releases.push_back({.kind = InputEvent::Release, .x = mouseX_, .y = mouseY_, .button = button});
    }
  }
  return releases;
}

void HeldInput::Withdraw(int button) {
  held_[button] = false;
  unseen_[button] = false;
  releaseDue_[button] = 0;
  unread_[button] = false;
}

bool HeldInput::ReadButton(int button, std::int64_t now) {
  const bool latched = releaseDue_[button] != 0;
  if (latched && now >= releaseDue_[button]) {
    held_[button] = false;  // the tap came while nothing read the buttons
  }
  const bool held = held_[button];
  unseen_[button] = false;
  unread_[button] = false;
  if (latched) {
    held_[button] = false;
    releaseDue_[button] = 0;
  }
  return held;
}

std::vector<HeldInput::Stroke> HeldInput::ListenToKeys(bool on) {
  listening_ = on;
  std::vector<Stroke> unseen;
  if (on) return unseen;
  for (const QueuedKey& queued : keys_) {
    if (!queued.seen) unseen.push_back({queued.stroke, queued.up});
  }
  keys_.clear();
  return unseen;
}

std::optional<screen::KeyStroke> HeldInput::NextKey() {
  while (!keys_.empty() && keys_.front().seen && keys_.front().up) {
    keys_.pop_front();
  }
  if (keys_.empty()) return std::nullopt;
  keys_.front().seen = true;
  return keys_.front().stroke;
}

void HeldInput::DoneWithKey() {
  if (!keys_.empty()) keys_.pop_front();
}

}  // namespace driver
