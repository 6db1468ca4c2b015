// The real backend: one SDL2 window on the desktop.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "art/window.h"
#include "screen/backend.h"
#include "driver/program_clock.h"
#include "driver/scripted_input.h"

namespace screen {

class SdlBackend final : public Backend {
 public:
  // Opens the window narrow at its place; throws StartupError without a display. Given a script,
  // the window plays it instead of reading the person's pointer (closing still closes); given a
  // trace, every observable call goes to it.
  SdlBackend(std::span<const unsigned char> iconBmp, ScriptSource* play, TraceSink* trace);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Attach(FrameSource& source) override {
    frames_ = &source;
    if (play_) play_->Attach(source);
  }
  std::int64_t Now() override;
  void Service(EventSink& sink) override;
  void WaitUntil(std::int64_t deadline, EventSink& sink) override;
  void FrameChanged(const Area& area) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  void WriteClipboard(std::string_view text) override;
  int ClockSeconds() override;
  bool Tracing() const override { return trace_ != nullptr; }
  void Trace(std::string_view line) override {
    if (trace_ != nullptr) trace_->Line(clock_.Now(), line);
  }

  // The time of day at launch, in seconds since midnight.
  int LaunchTimeOfDay() const { return launchTimeOfDay_; }

 private:
  // Microseconds since launch on the machine's monotonic clock.
  std::int64_t Wall() const;
  // Hands the window's pending events to the sink; true when it handed any. In a wait
  // (waitEnd >= 0) the clock first moves to the time the input is read at.
  bool Pump(EventSink& sink, std::int64_t waitEnd);
  void PresentIfDue(std::int64_t wall);
  void Present();
  // Sleeps until the wall clock reads wake, or input may have come (true).
  bool SleepUntil(std::int64_t wake);
  // Sleeps on the X connection until input may have come (true) or the time is up (false).
  bool SleepOnConnection(std::int64_t microseconds);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  FrameSource* frames_ = nullptr;
  std::chrono::steady_clock::time_point start_;
  ProgramClock clock_;
  Pacer pacer_{clock_};
  std::unique_ptr<ScriptedInput> play_;
  TraceSink* trace_;
  int launchTimeOfDay_ = 0;
  // Where the last move handed over put the pointer: a press or release somewhere else is
  // handed over after a move there, as a script would have it.
  int pointerX_ = 0;
  int pointerY_ = 0;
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
