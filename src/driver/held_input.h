// What the program's reads see of the input handed over so far: the pointer, the buttons, the keys, the clipboard, the close.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "art/window.h"
#include "screen/backend.h"

namespace driver {

class HeldInput {
 public:
  // Takes one input at program time now. FocusLost is not taken here: the driver turns it into
  // the releases of what is held (see Releases).
  void Take(const screen::InputEvent& input, std::int64_t now);
  // What comes up when the focus is lost: every button and key held, at the pointer.
  std::vector<screen::InputEvent> Releases() const;
  void SetClientWidth(int width) { clientWidth_ = width; }

  bool CloseRequested() const { return closeRequested_; }
  int PointerX() const { return mouseX_; }
  int PointerY() const { return mouseY_; }
  bool ReadButton(int button, std::int64_t now);
  void ListenToKeys(bool on);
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
  bool closeRequested_ = false;
  struct QueuedKey {
    screen::KeyStroke stroke;
    bool up = false;
    bool seen = false;
  };
  // The calculator comes first: keys typed while the program starts wait for it.
  bool listening_ = true;
  std::deque<QueuedKey> keys_;
  std::array<bool, screen::KeyCount> keyDown_{};
  std::string clipboard_;
};

}  // namespace driver
