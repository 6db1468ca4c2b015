// The program's own costs on the headless front end: one key press with a long entry, by mouse and
// by keyboard, driving the whole program from launch, and the compositing of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "art/regions.h"
#include "replay/script.h"
#include "platform/headless/headless_front_end.h"
#include "screen/services.h"
#include "top/run.h"
#include "tests/screen/fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Centre {
  int x, y;
};

// The keys' centres in client pixels, by the engine's key codes.
Centre KeyCentre(char key) {
  static constexpr std::string_view Rows[] = {"789/A", "456*C", "123- ", "0.=+G"};
  for (int row = 0; row < 4; ++row) {
    const std::size_t column = Rows[row].find(key);
    if (column != std::string_view::npos) return {20 + 32 * static_cast<int>(column), 40 + 24 * row};
  }
  return {0, 0};
}

// Notes the wall time when the first scripted press, of the mouse or of a key, from a given
// virtual time on is handed to the program (a click presses a moment after its move).
class TimedScript final : public driver::ScriptSource {
 public:
  TimedScript(replay::Script& inner, std::int64_t pressTime) : inner_(inner), pressTime_(pressTime) {}
  const driver::ScriptEvent& Peek() override { return inner_.Peek(); }
  void Pop() override {
    const driver::ScriptEvent& event = inner_.Peek();
    const bool press =
        event.input.kind == screen::InputEvent::Press || event.input.kind == screen::InputEvent::KeyDown;
    const bool arming = event.kind == driver::ScriptEvent::Input && press && event.time >= pressTime_ && !armed;
    inner_.Pop();
    if (arming) {
      // The reader reads on to the next line now, which a click's line has done before its
      // press: the time is the program's, not the script reader's.
      inner_.Peek();
      pressed = Clock::now();
      armed = true;
    }
  }

  Clock::time_point pressed;
  bool armed = false;

 private:
  replay::Script& inner_;
  std::int64_t pressTime_;
};

// The key is done when the calculator picture is drawn again: after the release for a key that is
// taken, at once for one that is ignored. The trace is formatted as quib-replay's would be.
class DoneTrace final : public driver::TraceSink {
 public:
  explicit DoneTrace(const TimedScript& script) : script_(script) {}
  void Line(std::int64_t time, std::string_view text) override {
    formatted_ = driver::FormatTime(time);
    formatted_ += ' ';
    formatted_ += text;
    benchmark::DoNotOptimize(formatted_.data());
    if (script_.armed && !finished && text.starts_with("image artwork")) {
      done = Clock::now();
      finished = true;
    }
    // A display of digits and a point is quoted as it is.
    constexpr std::string_view Display = "display \"";
    if (text.starts_with(Display)) displayLength = text.size() - Display.size() - 1;
  }
  void Flush() override {}

  Clock::time_point done;
  bool finished = false;
  std::size_t displayLength = 0;  // of the text the display shows last

 private:
  const TimedScript& script_;
  std::string formatted_;
};

struct KeyCase {
  const char* name;
  std::string typed;  // typed first
  char key;           // the press that is timed
};

const KeyCase KeyCases[] = {
    {"digit_on_short_entry", "1", '2'},
    // 999 characters, and the timed digit makes the entry 1,000 long, the longest accepted.
    {"digit_to_1000_chars", "1" + std::string(998, '0'), '7'},
    // A 1,000-character entry read as a number (zero, so that no error ends it) by an operator.
    {"plus_on_1000_chars", "0." + std::string(998, '0'), '+'},
    // A digit past the longest entry: ignored, no cap.
    {"digit_past_1000_chars", "1" + std::string(999, '0'), '7'},
};

// The X key name of a key code's key on the main block.
std::string KeyName(char key) {
  switch (key) {
    case '+': return "plus";
    case '.': return "period";
    default: return std::string(1, key);
  }
}

// Each iteration runs the program from launch through the typing; only the timed key counts,
// clicked or typed on the keyboard.
void BM_KeyPress(benchmark::State& state, const KeyCase& c, bool byKeyboard) {
  std::ostringstream text;
  std::int64_t t = 500;
  // The keys before it go the same way, so that each run finds its own path as warm as the other.
  for (const char key : c.typed) {
    const Centre at = KeyCentre(key);
    if (byKeyboard) {
      text << t << " key " << KeyName(key) << " 60\n";
    } else {
      text << t << " click left " << at.x << ' ' << at.y << " 60\n";
    }
    t += 100;
  }
  const Centre at = KeyCentre(c.key);
  const std::int64_t pressTime = t;
  if (byKeyboard) {
    // The pointer moves as for the click, and the key goes down as the click would press: the
    // two runs differ in nothing but the hand.
    text << t << " move " << at.x << ' ' << at.y << '\n' << t << ".1 key " << KeyName(c.key) << " 60\n";
  } else {
    text << t << " click left " << at.x << ' ' << at.y << " 60\n";
  }
  text << t + 200 << " close\n";
  const std::string scriptText = text.str();

  std::size_t displayLength = 0;
  std::vector<double> samples;
  for (auto _ : state) {
    std::istringstream in(scriptText);
    replay::Script inner(in);
    TimedScript script(inner, pressTime * 1000);
    DoneTrace trace(script);
    platform::headless::HeadlessFrontEnd headless;
    const shell::StartingState starting{.timeOfDay = top::StartingTimeOfDay(headless, &inner)};
    const top::Ending ending =
        top::RunProgram(headless, platform::headless::HeadlessOptions(script, &trace), starting);
    if (ending.status != 0) {
      state.SkipWithError(ending.error.c_str());
      return;
    }
    if (!trace.finished) {
      state.SkipWithError("the timed key was not seen through");
      return;
    }
    const double seconds = std::chrono::duration<double>(trace.done - script.pressed).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e6);
    displayLength = trace.displayLength;
  }
  std::sort(samples.begin(), samples.end());
  state.counters["median_us"] = samples.empty() ? 0.0 : samples[samples.size() / 2];
  state.counters["display_chars"] = static_cast<double>(displayLength);
}

// One frame of the client area: the canvas, the text layer and the display box.
struct ComposeCase {
  const char* name;
  bool wide;
  std::string first, second;  // the display alternates between these; equal texts stay rendered
};

const ComposeCase ComposeCases[] = {
    {"narrow_same_display", false, "0", "0"},
    {"wide_same_display", true, "0", "0"},
    {"narrow_new_short_display", false, "12345", "123456"},
    {"narrow_new_1000_char_display", false, "1" + std::string(999, '0'), "2" + std::string(999, '0')},
};

void BM_ComposeFrame(benchmark::State& state, const ComposeCase& c) {
  testing_support::Headless headless;
  screen::Services& services = headless.services;
  const art::Rect& picture = art::CalculatorPicture;
  services.DrawImage(0, 0, picture.w, picture.h, art::BitmapId::Artwork, picture.x, picture.y);
  services.Locate(0, 0);
  services.PrintText("Quib");
  screen::Fonts fonts;
  screen::Compositor compositor(fonts);
  screen::Frame frame;
  const int width = c.wide ? art::WideClientWidth : art::NarrowClientWidth;
  bool second = false;
  for (auto _ : state) {
    compositor.Compose(services.GetCanvas(), services.GetText(), second ? c.second : c.first, width,
                       art::ClientHeight, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
    second = !second;
  }
  state.SetItemsProcessed(state.iterations());
}

int Register() {
  for (const KeyCase& c : KeyCases) {
    for (const bool byKeyboard : {false, true}) {
      const std::string name = std::string(byKeyboard ? "BM_KeyPressByKeyboard/" : "BM_KeyPress/") + c.name;
      benchmark::RegisterBenchmark(name.c_str(), BM_KeyPress, c, byKeyboard)
          ->UseManualTime()
          ->Iterations(40)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const ComposeCase& c : ComposeCases) {
    benchmark::RegisterBenchmark((std::string("BM_ComposeFrame/") + c.name).c_str(), BM_ComposeFrame, c)
        ->Unit(benchmark::kMicrosecond);
  }
  return 0;
}
const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
