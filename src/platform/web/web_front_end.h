// The page's front end: the program in a browser's canvas, over the few functions of web_front_end.js.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "driver/front_end.h"
#include "platform/web/web_reader.h"

namespace platform::web {

class WebFrontEnd final : public driver::FrontEnd {
 public:
  // Shows the canvas narrow; the page's address has said its scale, clock and language.
  WebFrontEnd();
  ~WebFrontEnd() override;
  WebFrontEnd(const WebFrontEnd&) = delete;
  WebFrontEnd& operator=(const WebFrontEnd&) = delete;

  std::int64_t WallClock() override;
  // Lets the browser run until the wall time, or until input comes.
  bool SleepUntil(std::int64_t wake) override;
  // The browser delivers input only while the program is suspended: a poll lets it run what it
  // has pending, once a frame at most.
  void Poll(std::vector<driver::RawEvent>& events) override;
  std::int64_t PollInterval() const override { return FrameTime; }
  std::int64_t FrameInterval() const override { return FrameTime; }
  void Present(const screen::Frame& frame, std::span<const screen::Area> changed, bool whole) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  void WriteClipboard(std::string_view text) override;
  int LaunchTimeOfDay() override;
  screen::Reader* ScreenReader() override { return &reader_; }
  // The language the page's address asks for: "ja" or "en".
  std::string Language();

  // The page's input, as the JavaScript side hands it over while the program is suspended.
  void Queue(screen::InputEvent event) { queued_.push_back({.kind = driver::RawEvent::Input, .input = std::move(event)}); }
  // The page was hidden or frozen, or shown again.
  void Visible(bool shown) { queued_.push_back({.kind = shown ? driver::RawEvent::Shown : driver::RawEvent::Hidden}); }
  // The person skips the shared game being played to where it hands over.
  void Skip() { queued_.push_back({.kind = driver::RawEvent::Skip}); }
  void HandedOver() override;
  void WatchClock(const driver::ProgramClock& clock) override { clock_ = &clock; }
  // How far the program has gone, in microseconds of program time.
  std::int64_t ProgramTime() const { return clock_ != nullptr ? clock_->Now() : 0; }

 private:
  // The browser paints once a frame: the program lets it at least that often, and shows its
  // frame no more often.
  static constexpr std::int64_t FrameTime = 16'000;  // microseconds

  std::vector<driver::RawEvent> queued_;
  const driver::ProgramClock* clock_ = nullptr;
  std::int64_t lastYield_ = 0;
  WebReader reader_;
};

}  // namespace platform::web
