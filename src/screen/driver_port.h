// What the services need from the driver under them: the clock, the input as held, a way to show frames, a bell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/compositor.h"
#include "screen/keys.h"
#include "screen/reader.h"

namespace screen {

// One input as a front end or a script gives it.
struct InputEvent {
  // A Clipboard event hands over what the desktop's clipboard holds as Ctrl+V goes down, just
  // before that key: the text a paste reads is then an input like any other. FocusLost says the
  // window or the page no longer gets the keys and the pointer: whatever was held comes up.
  enum Kind { Move, Press, Release, Close, KeyDown, KeyUp, Clipboard, FocusLost };
  Kind kind = Move;
  int x = 0;  // client-area pixels; may lie outside the client area
  int y = 0;
  int button = 0;  // 0 left, 1 right
  KeyStroke stroke = {};  // KeyDown and KeyUp
  std::string text = {};  // Clipboard
};

// The services' side of a frame: the driver asks for one when it can show it.
class FrameSource {
 public:
  // The whole frame; or, given a frame of the same size composed before, only the pixels of the
  // area, the rest staying as it was.
  virtual void ComposeFrame(Frame& frame) = 0;
  virtual void ComposeFrame(Frame& frame, const Area& area) = 0;

 protected:
  ~FrameSource() = default;
};

// The services' port onto the driver: all they call below them. The driver implements it, so that
// the services know no front end and no script.
class DriverPort {
 public:
  virtual ~DriverPort() = default;

  virtual void Attach(FrameSource& source) = 0;
  // Microseconds of program time since launch.
  virtual std::int64_t Now() = 0;
  // A service point: takes every input that is due. Must be cheap when none is. True when any
  // input was taken.
  virtual bool Service() = 0;
  // Returns once input was taken (true) or the deadline has come.
  virtual bool WaitUntil(std::int64_t deadline) = 0;
  // Something was drawn: the next frame differs within these client pixels (corners included,
  // maybe partly outside the client area).
  virtual void FrameChanged(const Area& area) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void Beep() = 0;
  // Whether anything receives trace lines, and the line of one observable call.
  virtual bool Tracing() const = 0;
  virtual void Trace(std::string_view line) = 0;

  // The input as it stands after the last service point.
  virtual bool CloseRequested() const = 0;
  virtual int PointerX() const = 0;
  virtual int PointerY() const = 0;
  // Whether the button counts as held for this read (a tap shorter than the gap between two
  // reads still counts once).
  virtual bool ReadButton(int button) = 0;
  // The keyboard's queue of strokes; see Services.
  virtual void ListenToKeys(bool on) = 0;
  virtual std::optional<KeyStroke> NextKey() = 0;
  virtual bool KeyHeld() const = 0;
  virtual void DoneWithKey() = 0;
  virtual const std::string& ClipboardText() const = 0;
  // The program copied the text: it is what a paste reads, and it goes to the desktop's clipboard.
  virtual void WriteClipboard(std::string_view text) = 0;
  // The screen's keys; see Services.
  virtual void SetKeys(const KeyTable* /*table*/, const std::optional<KeyCell>& /*home*/) {}
  // The cell a screen reader's focus stands on: the keyboard's cursor's, while a key shows it.
  virtual std::optional<Area> KeyFocus() const { return std::nullopt; }
  // Whether a key asked a screen reader for the state of the game since the last call.
  virtual bool TakeStateAsked() { return false; }
  // Where the texts on screen go for a screen reader; none where nobody could listen.
  virtual Reader* ScreenReader() { return nullptr; }
};

}  // namespace screen
