// The replay run: script in, trace out.
#include "replay/replay.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "core/run_ending.h"
#include "platform/headless/headless_front_end.h"
#include "replay/recording.h"
#include "replay/script.h"
#include "top/run.h"

namespace replay {

namespace {

// The trace on a stream, each write checked: a trace that cannot be written ends the run.
class StreamTrace final : public driver::TraceSink {
 public:
  explicit StreamTrace(std::ostream& out) : out_(out) {}
  void Line(std::int64_t time, std::string_view text) override {
    out_ << driver::FormatTime(time) << ' ' << text << '\n';
    Check();
  }
  void Flush() override {
    out_.flush();
    Check();
  }

 private:
  // A stream keeps its failed state, so a write lost in the buffer is caught at the next line or
  // flush at the latest.
  void Check() {
    if (!out_) throw WriteError(CannotWriteOutput());
  }

  std::ostream& out_;
};

}  // namespace

Ending Play(std::istream& in, driver::TraceSink& trace, const shell::StartingState& starting, driver::InputLog* record,
            screen::Reader* reader, const std::string& scriptName, std::vector<KeptFile> kept) {
  Script script(in, false, scriptName, std::move(kept));
  platform::headless::HeadlessFrontEnd headless(reader);
  shell::StartingState fromClock = starting;
  try {
    // The clock line comes before the first timed line: a line before it may be malformed.
    fromClock.timeOfDay = top::StartingTimeOfDay(headless, &script);
  } catch (const std::exception& error) {
    const quib::RunEnding end = quib::EndingOf(error);
    return {.status = end.status, .error = end.message};
  }
  return top::RunProgram(headless, platform::headless::HeadlessOptions(script, &trace, record), fromClock);
}

std::string CannotWriteOutput() {
  // The reason comes from errno, so this must be called before anything else changes it; at 0 no
  // reason is given.
  return std::string("cannot write standard output") + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
}

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const shell::StartingState& starting,
              const std::string& scriptName, std::vector<KeptFile> kept) {
  StreamTrace trace(out);
  const Ending ending = Play(in, trace, starting, nullptr, nullptr, scriptName, std::move(kept));
  if (ending.status != 0) return quib::Report("quib-replay", {ending.status, ending.error}, err);
  return 0;
}

}  // namespace replay
