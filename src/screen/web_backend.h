// The page's backend: the program in a browser's canvas, over the few functions of web_backend.js.
#pragma once

#include <cstdint>
#include <deque>

#include "art/window.h"
#include "screen/backend.h"

namespace screen {

class WebBackend final : public Backend {
 public:
  // Shows the canvas narrow; the page's address has said its scale and clock.
  WebBackend();
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  void Attach(FrameSource& source) override { frames_ = &source; }
  std::int64_t Now() override { return clock_; }
  void Service(EventSink& sink) override;
  void WaitUntil(std::int64_t deadline, EventSink& sink) override;
  void FrameChanged(const Area& area) override;
  void SetClientSize(int width, int height) override;
  void Beep() override;
  int ClockSeconds() override;

  // The page's input, as the JavaScript side hands it over between two runs of the program.
  void Queue(const InputEvent& event) { queued_.push_back(event); }

 private:
  // Hands the queued input to the sink, as the desktop does: a press or release ends a pump, so
  // that the screens see the pointer first and every tap at least once. True when any was due.
  bool Deliver(EventSink& sink);
  // Shows the frame if it changed: the browser paints it when the program next yields.
  void Present();
  // Lets the browser run for the given microseconds (0: just its pending work), or until input comes.
  void Yield(std::int64_t microseconds);

  FrameSource* frames_ = nullptr;
  std::deque<InputEvent> queued_;
  // The program's clock: moved on by its waits and its service points, paced to the wall clock.
  std::int64_t clock_ = 0;
  std::int64_t lastYield_ = 0;
  bool dirty_ = true;
  int clientWidth_ = art::NarrowClientWidth;
  Frame frame_;
};

}  // namespace screen
