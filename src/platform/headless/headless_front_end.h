// The headless front end: no window, no person; the program runs on its own clock, as fast as the machine goes.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/driver.h"
#include "driver/front_end.h"
#include "platform/headless/png_file.h"

namespace platform::headless {

// Its wall clock is the program clock, and it is never asked to sleep: a wait jumps to its end or
// to the script's next input. What it would show is what the services compose for a snapshot.
class HeadlessFrontEnd : public driver::FrontEnd {
 public:
  // A test may listen as a screen reader would.
  explicit HeadlessFrontEnd(screen::Reader* reader = nullptr) : reader_(reader) {}
  bool Paced() const override { return false; }
  std::int64_t WallClock() override { return 0; }
  bool SleepUntil(std::int64_t) override { return true; }
  void Poll(std::vector<driver::RawEvent>&) override {}
  void Present(const screen::Frame&, std::span<const screen::Area>, bool) override {}
  void SetClientSize(int, int) override {}
  void Beep() override {}
  // There is no desktop: the driver keeps what was copied, for a later paste.
  void WriteClipboard(std::string_view) override {}
  int LaunchTimeOfDay() override { return 0; }
  screen::Reader* ScreenReader() override { return reader_; }

 private:
  screen::Reader* reader_;
};

// The driver's options for a run over a script on the headless front end, which writes its
// snapshots as PNG files: what quib-replay, the tests and the benchmarks run the program with.
inline driver::Options HeadlessOptions(driver::ScriptSource& script, driver::TraceSink* trace,
                                       driver::InputLog* record = nullptr) {
  return {.script = &script, .snapshots = WritePng, .trace = trace, .record = record};
}

// The driver over the headless front end and a script, for a test that calls the services itself.
class HeadlessDriver final : private HeadlessFrontEnd, public driver::Driver {
 public:
  HeadlessDriver(driver::ScriptSource& script, driver::TraceSink* trace, driver::InputLog* record = nullptr,
                 screen::Reader* reader = nullptr)
      : HeadlessFrontEnd(reader),
        Driver(static_cast<HeadlessFrontEnd&>(*this), HeadlessOptions(script, trace, record)) {}
};

}  // namespace platform::headless
