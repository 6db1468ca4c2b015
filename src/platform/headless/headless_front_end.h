// The headless backend: the program clock run as fast as the machine goes, scripted input and an in-memory window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/backend.h"
#include "platform/headless/png_file.h"
#include "driver/program_clock.h"
#include "driver/scripted_input.h"

namespace screen {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(ScriptSource& script, TraceSink* trace) : input_(script, trace, WritePng, "quib-replay"), trace_(trace) {}

  void Attach(FrameSource& source) override { input_.Attach(source); }
  std::int64_t Now() override { return clock_.Now(); }
  void Service(EventSink& sink) override;
  void WaitUntil(std::int64_t deadline, EventSink& sink) override;
  void FrameChanged(const Area&) override {}
  void SetClientSize(int, int) override {}
  void Beep() override {}
  // There is no desktop: the services keep what was copied, for a later paste, and trace it.
  void WriteClipboard(std::string_view) override {}
  int ClockSeconds() override { return input_.ClockSeconds(); }
  bool Tracing() const override { return trace_ != nullptr; }
  void Trace(std::string_view line) override {
    if (trace_ != nullptr) trace_->Line(clock_.Now(), line);
  }

 private:
  ProgramClock clock_;
  ScriptedInput input_;
  TraceSink* trace_;
};

}  // namespace screen
