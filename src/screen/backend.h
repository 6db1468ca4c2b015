// What the services need from a window system: events, a clock, a way to show frames, a bell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/compositor.h"
#include "screen/keys.h"

namespace screen {

struct InputEvent {
  // A Clipboard event hands over what the desktop's clipboard holds as Ctrl+V goes down, just
  // before that key: the text a paste reads is then an input like any other.
  enum Kind { Move, Press, Release, Close, KeyDown, KeyUp, Clipboard };
  Kind kind = Move;
  int x = 0;  // client-area pixels; may lie outside the client area
  int y = 0;
  int button = 0;  // 0 left, 1 right
  KeyStroke stroke = {};  // KeyDown and KeyUp
  std::string text = {};  // Clipboard
};

class EventSink {
 public:
  virtual void OnEvent(const InputEvent& event) = 0;

 protected:
  ~EventSink() = default;
};

// The services' side of a frame: the backend asks for one when it can show it.
class FrameSource {
 public:
  // The whole frame; or, given a frame of the same size composed before, only the pixels of the
  // area, the rest staying as it was.
  virtual void ComposeFrame(Frame& frame) = 0;
  virtual void ComposeFrame(Frame& frame, const Area& area) = 0;

 protected:
  ~FrameSource() = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void Attach(FrameSource& source) = 0;
  // Microseconds since launch.
  virtual std::int64_t Now() = 0;
  // A service point: hand every event that is due to the sink. Must be cheap when none is.
  virtual void Service(EventSink& sink) = 0;
  // Returns once an event is due (and handed over) or the deadline has come.
  virtual void WaitUntil(std::int64_t deadline, EventSink& sink) = 0;
  // Something was drawn: the next frame differs within these client pixels (corners included,
  // maybe partly outside the client area).
  virtual void FrameChanged(const Area& area) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void Beep() = 0;
  // The program copied the text: it goes into the desktop's clipboard.
  virtual void WriteClipboard(std::string_view text) = 0;
  // The seconds of the time of day at launch, 0 to 59.
  virtual int ClockSeconds() = 0;
  // A backend that records what the program does gets each observable call as a line.
  virtual bool Tracing() const { return false; }
  virtual void Trace(std::string_view /*line*/) {}
};

}  // namespace screen
