// What a front end gives the driver: a wall clock, a sleep, raw events, a way to show a frame, and a few desktop services.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "driver/program_clock.h"
#include "screen/compositor.h"
#include "screen/driver_port.h"

namespace driver {

// A raw event: an input, or one of the front end's own happenings that is none. While the
// front end is hidden (a page in a background tab, or frozen) the program stands still. Skip: the
// person asks to see where a script being played hands over, at once (a shared game).
struct RawEvent {
  enum Kind { Input, Exposed, Hidden, Shown, Skip };
  Kind kind = Input;
  screen::InputEvent input = {};
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Whether a person watches: the driver then paces the program clock to the wall clock. A front
  // end that is not paced runs the program as fast as the machine goes, and its sleeps are never
  // asked for.
  virtual bool Paced() const { return true; }
  // Microseconds since launch on a monotonic clock.
  virtual std::int64_t WallClock() = 0;
  // Sleeps until the wall clock reads wake, or until input may have come (true).
  virtual bool SleepUntil(std::int64_t wake) = 0;
  // Appends every event pending, in the order they came.
  virtual void Poll(std::vector<RawEvent>& events) = 0;
  // How often events are worth polling for while the program runs without waiting.
  virtual std::int64_t PollInterval() const { return 1'000; }
  // The time between two frames the display can show.
  virtual std::int64_t FrameInterval() const { return 16'667; }
  // Shows the frame; only the changed areas (client pixels, within the frame) differ from the last
  // one shown, unless whole is set.
  virtual void Present(const screen::Frame& frame, std::span<const screen::Area> changed, bool whole) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual void Beep() = 0;
  virtual void WriteClipboard(std::string_view text) = 0;
  // The time of day at launch, in seconds since midnight.
  virtual int LaunchTimeOfDay() = 0;
  // A script played or caught up has handed over: the person's input is read from now on.
  virtual void HandedOver() {}
  // The program's clock, which the driver keeps for the whole run: a front end may read how far
  // the program has gone (the page keeps it as the place to resume from).
  virtual void WatchClock(const ProgramClock&) {}
  // The desktop's or the page's way to a screen reader, if it has one.
  virtual screen::Reader* ScreenReader() { return nullptr; }
};

}  // namespace driver
