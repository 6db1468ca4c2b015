// What the program's reads see of the input handed over so far: the pointer, the buttons, the keys, the clipboard, the close.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "art/window.h"
#include "screen/driver_port.h"

namespace driver {

class HeldInput {
 public:
  // Takes one input at program time now. FocusLost is not taken here: the driver turns it into
  // the releases of what is held (see Releases). A key goes down into the keyboard's queue only
  // while a screen listens; the driver hands over one key at a time, and never a repeat.
  void Take(const screen::InputEvent& input, std::int64_t now);
  // What comes up when the focus is lost: every button held, at the pointer.
  std::vector<screen::InputEvent> Releases() const;
  // Whether an input has changed the button's held flag since the program last read it.
  bool Unread(int button) const { return unread_[button]; }
  // The press is taken back, unread: as if it had never come.
  void Withdraw(int button);
  void SetClientWidth(int width) { clientWidth_ = width; }

  bool CloseRequested() const { return closeRequested_; }
  int PointerX() const { return mouseX_; }
  int PointerY() const { return mouseY_; }
  bool ReadButton(int button, std::int64_t now);
  bool ButtonHeld() const { return held_[0] || held_[1]; }
  // A stroke of the keyboard's queue: the key, and whether it has come up.
  struct Stroke {
    screen::KeyStroke stroke;
    bool up = false;
  };
  // Stops listening, or starts; the strokes the screen had not looked at yet are returned, for
  // the next screen that takes keys.
  std::vector<Stroke> ListenToKeys(bool on);
  bool Listening() const { return listening_; }
  // Whether the screen still has a stroke to look at or to wait for: one not yet given, or one
  // given that is still down.
  bool KeyInHand() const { return !keys_.empty() && !(keys_.front().seen && keys_.front().up); }
  std::optional<screen::KeyStroke> NextKey();
  bool KeyHeld() const { return !keys_.empty() && !keys_.front().up; }
  void DoneWithKey();
  const std::string& ClipboardText() const { return clipboard_; }
  void SetClipboardText(std::string text) { clipboard_ = std::move(text); }

 private:
  int clientWidth_ = art::NarrowClientWidth;
  int mouseX_ = 0;
  int mouseY_ = 0;
  std::array<bool, 2> held_{};
  // A press that no read has seen yet; and, once its release has come, until when the button
  // still counts as held so that the next read sees the tap (0 while no release waits).
  std::array<bool, 2> unseen_{};
  std::array<std::int64_t, 2> releaseDue_{};
  std::array<bool, 2> unread_{};
  bool closeRequested_ = false;
  struct QueuedKey {
    screen::KeyStroke stroke;
    bool up = false;
    bool seen = false;
  };
  // The calculator comes first: keys typed while the program starts wait for it.
  bool listening_ = true;
  std::deque<QueuedKey> keys_;
  std::string clipboard_;
};

}  // namespace driver
