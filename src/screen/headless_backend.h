// The headless backend: a virtual clock, scripted input and an in-memory window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/backend.h"

namespace screen {

// One scripted happening, in time order.
struct ScriptEvent {
  enum Kind { Input, Snapshot, Sync };
  Kind kind = Input;
  std::int64_t time = 0;  // microseconds
  InputEvent input;
  std::string file;  // the snapshot's file
};

// Where the scripted events come from; read lazily, so a driver can answer what it sees.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The next event; there is always one, the last being a Close.
  virtual const ScriptEvent& Peek() = 0;
  virtual void Pop() = 0;
  virtual int ClockSeconds() = 0;
};

// Receives the observable events with their virtual time.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Line(std::int64_t time, std::string_view text) = 0;
  virtual void Flush() = 0;
};

class HeadlessBackend final : public Backend {
 public:
  // Each service point moves the clock on by this much, so a loop without pauses still lets time pass.
  static constexpr std::int64_t StepTime = 10;

  HeadlessBackend(ScriptSource& script, TraceSink* trace) : script_(script), trace_(trace) {}

  void Attach(FrameSource& source) override { frames_ = &source; }
  std::int64_t Now() override { return clock_; }
  void Service(EventSink& sink) override;
  void WaitUntil(std::int64_t deadline, EventSink& sink) override;
  void FrameChanged(const Area&) override {}
  void SetClientSize(int, int) override {}
  void Beep() override {}
  int ClockSeconds() override { return script_.ClockSeconds(); }
  bool Tracing() const override { return trace_ != nullptr; }
  void Trace(std::string_view line) override {
    if (trace_ != nullptr) trace_->Line(clock_, line);
  }

 private:
  void DeliverDue(EventSink& sink);

  ScriptSource& script_;
  TraceSink* trace_;
  FrameSource* frames_ = nullptr;
  std::int64_t clock_ = 0;
  Frame frame_;
};

// Formats a virtual time as milliseconds with two decimals.
std::string FormatTime(std::int64_t microseconds);

}  // namespace screen
