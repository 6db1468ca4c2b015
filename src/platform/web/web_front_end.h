// The page's backend: the program in a browser's canvas, over the few functions of web_backend.js.
#pragma once

#include <cstdint>
#include <deque>

#include "art/window.h"
#include "screen/backend.h"
#include "driver/program_clock.h"

namespace screen {

class WebBackend final : public Backend {
 public:
  // Shows the canvas narrow; the page's address has said its scale and clock.
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void Attach(FrameSource& source) override { frames_ = &source; }
  std::int64_t Now() override { return clock_.Now(); }
  void Service(EventSink& sink) override;
  void WaitUntil(std::int64_t deadline, EventSink& sink) override;
  void FrameChanged(const Area& area) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  void WriteClipboard(std::string_view text) override;
  int ClockSeconds() override;

  // The page's input, as the JavaScript side hands it over while the program is suspended.
  void Queue(InputEvent event) { queued_.push_back(std::move(event)); }

 private:
  // Hands the queued input to the sink, as the desktop does: a press or release ends a pump, so
  // that the screens see the pointer first and every tap at least once. True when any was due.
  bool Deliver(EventSink& sink);
  void PresentIfDue(std::int64_t wall);
  // Lets the browser run until the wall time (at once: only what it has pending), or until input
  // comes.
  void YieldUntil(std::int64_t wake);

  FrameSource* frames_ = nullptr;
  std::deque<InputEvent> queued_;
  ProgramClock clock_;
  Pacer pacer_{clock_};
  std::int64_t lastYield_ = 0;
  std::int64_t nextPresent_ = 0;
  bool dirty_ = true;
  int clientWidth_ = art::NarrowClientWidth;
  Frame frame_;
};

}  // namespace screen
