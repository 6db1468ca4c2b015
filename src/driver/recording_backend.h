// A backend that hands every input the program reads, with the program time it reads it at, to a log.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/backend.h"

namespace screen {

// Stands between the program and another backend. Most calls go straight to the inner one, but
// Service and WaitUntil pass this object as the sink, so that OnEvent can log an input before
// forwarding it to the caller's sink.
class InputLog {
 public:
  virtual void Input(std::int64_t time, const InputEvent& input) = 0;

 protected:
  ~InputLog() = default;
};

class RecordingBackend final : public Backend, private EventSink {
 public:
  RecordingBackend(Backend& inner, InputLog& log) : inner_(inner), log_(log) {}

  void Attach(FrameSource& source) override { inner_.Attach(source); }
  std::int64_t Now() override { return inner_.Now(); }
  void Service(EventSink& sink) override {
    // Kept before the inner call, because events may arrive during it.
    sink_ = &sink;
    inner_.Service(*this);
  }
  void WaitUntil(std::int64_t deadline, EventSink& sink) override {
    sink_ = &sink;
    inner_.WaitUntil(deadline, *this);
  }
  void FrameChanged(const Area& area) override { inner_.FrameChanged(area); }
  void SetClientSize(int width, int height) override { inner_.SetClientSize(width, height); }
  void Beep() override { inner_.Beep(); }
  void WriteClipboard(std::string_view text) override { inner_.WriteClipboard(text); }
  int ClockSeconds() override { return inner_.ClockSeconds(); }
  bool Tracing() const override { return inner_.Tracing(); }
  void Trace(std::string_view line) override { inner_.Trace(line); }

 private:
  void OnEvent(const InputEvent& event) override {
    // The program reads nothing after the close.
    if (!closed_) log_.Input(inner_.Now(), event);
    // Set after logging and before forwarding: the Close itself is logged, later events are still
    // forwarded but not logged, and this holds even if the sink throws.
    closed_ = closed_ || event.kind == InputEvent::Close;
    sink_->OnEvent(event);
  }

  Backend& inner_;
  InputLog& log_;
  // Not owned, and null until the first Service or WaitUntil.
  EventSink* sink_ = nullptr;
  bool closed_ = false;
};

}  // namespace screen
