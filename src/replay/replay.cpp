// The replay run: script in, trace out.
#include "replay/replay.h"

#include "replay/script.h"
#include "screen/headless_backend.h"
#include "screen/services.h"
#include "screen/startup_error.h"
#include "shell/program.h"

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

int RunReplay(std::istream& in, std::ostream& out, std::ostream& err) {
  Script script(in);
  StreamTrace trace(out);
  screen::HeadlessBackend backend(script, &trace);
  try {
    screen::Services services(backend);
    shell::Run(services);
  } catch (const screen::WindowClosed&) {
    trace.Line(backend.Now(), "end");
    trace.Flush();
    return 0;
  } catch (const ScriptError& error) {
    trace.Flush();
    err << "quib-replay: " << error.what() << "\n";
    return 2;
  } catch (const screen::StartupError& error) {
    trace.Flush();
    err << "quib-replay: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace replay
