// The real backend: one SDL2 window on the desktop.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "art/window.h"
#include "screen/backend.h"

namespace screen {

class SdlBackend final : public Backend {
 public:
  // Opens the window narrow at its place; throws StartupError without a display.
  explicit SdlBackend(std::span<const unsigned char> iconBmp);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Attach(FrameSource& source) override { frames_ = &source; }
  std::int64_t Now() override;
  void Service(EventSink& sink) override;
  void WaitUntil(std::int64_t deadline, EventSink& sink) override;
  void FrameChanged(const Area& area) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  int ClockSeconds() override;

 private:
  void Pump(EventSink& sink);
  void PresentIfDue(std::int64_t now);
  void Present();
  // Sleeps on the X connection until input may have come (true) or the time is up (false).
  bool SleepOnConnection(std::int64_t microseconds);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameSource* frames_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  std::int64_t nextPump_ = 0;
  std::int64_t nextPresent_ = 0;
  std::int64_t refreshInterval_ = 16'667;
  bool dirty_ = true;
  // What changed since the last frame shown, in logical client pixels; the whole frame after a
  // resize or an exposure, or once too many pieces have changed.
  static constexpr std::size_t MostChangedAreas = 8;
  std::vector<Area> changed_;
  bool wholeFrame_ = true;
  int clientWidth_ = art::NarrowClientWidth;
  Frame frame_;
};

}  // namespace screen
