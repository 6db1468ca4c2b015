// The replay run: script in, trace out.
#include "replay/replay.h"

#include "replay/script.h"
#include "platform/headless/headless_front_end.h"
#include "screen/services.h"
#include "screen/startup_error.h"
#include "top/run.h"

namespace replay {

namespace {

class StreamTrace final : public screen::TraceSink {
 public:
  explicit StreamTrace(std::ostream& out) : out_(out) {}
  void Line(std::int64_t time, std::string_view text) override {
    out_ << screen::FormatTime(time) << ' ' << text << '\n';
  }
  void Flush() override { out_.flush(); }

 private:
  std::ostream& out_;
};

}  // namespace

Ending Play(std::istream& in, screen::TraceSink& trace, const shell::StartingState& starting, screen::InputLog* record,
            screen::Reader* reader) {
  Script script(in);
  screen::HeadlessBackend backend(script, &trace, record, reader);
  Ending ending;
  try {
    screen::Services services(backend);
    top::Run(services, starting);
  } catch (const screen::WindowClosed&) {
    trace.Line(backend.Now(), "end");
  } catch (const ScriptError& error) {
    ending = {2, error.what()};
  } catch (const screen::StartupError& error) {
    ending = {1, error.what()};
  }
  trace.Flush();
  ending.time = backend.Now();
  return ending;
}

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err, const shell::StartingState& starting) {
  StreamTrace trace(out);
  const Ending ending = Play(in, trace, starting);
  if (ending.status != 0) err << "quib-replay: " << ending.error << "\n";
  return ending.status;
}

}  // namespace replay
