// The desktop's front end: one SDL2 window, on X11 or Wayland.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "driver/front_end.h"

namespace platform::sdl {

class AtkReader;

class SdlFrontEnd final : public driver::FrontEnd {
 public:
  // Opens the window narrow at its place; throws StartupError without a display.
  explicit SdlFrontEnd(std::span<const unsigned char> iconBmp);
  ~SdlFrontEnd() override;
  SdlFrontEnd(const SdlFrontEnd&) = delete;
  SdlFrontEnd& operator=(const SdlFrontEnd&) = delete;

  std::int64_t WallClock() override;
  bool SleepUntil(std::int64_t wake) override;
  void Poll(std::vector<driver::RawEvent>& events) override;
  std::int64_t FrameInterval() const override { return refreshInterval_; }
  void Present(const screen::Frame& frame, std::span<const screen::Area> changed, bool whole) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  void WriteClipboard(std::string_view text) override;
  int LaunchTimeOfDay() override { return launchTimeOfDay_; }
  screen::Reader* ScreenReader() override;

 private:
  // Whether the display may have something for us: SDL's queue, Xlib's or libwayland's, or the
  // connection's socket.
  bool MayHaveEvents();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<AtkReader> reader_;  // none where no screen reader can listen
  std::chrono::steady_clock::time_point start_;
  int launchTimeOfDay_ = 0;
  static constexpr std::int64_t MostUnpumped = 1'000'000;
  bool pumpDue_ = false;
  std::int64_t lastPump_ = 0;
  std::int64_t refreshInterval_ = 16'667;
};

}  // namespace platform::sdl
