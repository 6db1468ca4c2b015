// The SDL2 front end's timing: a service point with nothing pending, how late Pause(1) ends, and
// what a present of the whole frame costs. It opens the real window, so it needs an X display
// (bench/run.sh starts an Xvfb for it, and another of 16 bits a pixel for the present).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

#include "art/regions.h"
#include "art/resources.h"
#include "driver/driver.h"
#include "platform/sdl/sdl_front_end.h"
#include "screen/services.h"
#include "screen/startup_error.h"

namespace {

using Clock = std::chrono::steady_clock;

// The real window and the services over it: the only place that names the front end's classes.
struct RealWindow {
  std::unique_ptr<platform::sdl::SdlFrontEnd> frontEnd;
  std::unique_ptr<driver::Driver> core;
  std::unique_ptr<screen::Services> services;

  RealWindow() {
    frontEnd = std::make_unique<platform::sdl::SdlFrontEnd>(art::Resource("quib-icon.bmp"));
    core = std::make_unique<driver::Driver>(*frontEnd, driver::Options{});
    services = std::make_unique<screen::Services>(*core);
  }
  ~RealWindow() {
    services.reset();
    core.reset();
    frontEnd.reset();
  }
};

std::unique_ptr<RealWindow> window;
screen::Services* services = nullptr;

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()))];
}

// What every drawing and input call of the screens pays first when no event is pending, in batches
// as a polling loop makes them (a pump among them once a millisecond of the wall clock). Each step
// moves the program clock on by 10 us, far faster than the calls go: an untimed pause after each
// stretch of batches lets the wall clock catch up, as a polling loop's pause does, instead of the
// driver holding the batches back.
void BM_ServicePointIdle(benchmark::State& state) {
  constexpr int Batch = 64;
  std::vector<double> perCall;
  int batches = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < Batch; ++i) services->ServiceEvents();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds / Batch);
    perCall.push_back(seconds * 1e9 / Batch);
    if (++batches % 60 == 0) services->Pause(1);
  }
  state.counters["median_ns"] = Percentile(perCall, 0.5);
  state.counters["p99_ns"] = Percentile(perCall, 0.99);
}
BENCHMARK(BM_ServicePointIdle)->UseManualTime()->Iterations(6000);

// Pause(1) waits 10 ms of the program clock, which the wall clock paces. With `drawing`, each pause
// follows a change of the display, so a frame is presented during it and the pause ends on time: the
// figure is how much longer than 10 ms it takes. Without, the pauses only poll: they may run a few
// ahead of the wall clock and sleep once for several, so the figure is the mean over the whole run.
void BM_Pause1Overshoot(benchmark::State& state) {
  const bool drawing = state.range(0) != 0;
  std::vector<double> overshoot;
  bool odd = false;
  const auto first = Clock::now();
  for (auto _ : state) {
    if (drawing) {
      services->SetDisplay(odd ? "1" : "2");
      odd = !odd;
    }
    const auto start = Clock::now();
    services->Pause(1);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    overshoot.push_back((seconds - 0.010) * 1e3);
  }
  const double whole = std::chrono::duration<double>(Clock::now() - first).count();
  const double count = static_cast<double>(overshoot.size());
  state.counters["mean_overshoot_ms"] = count > 0 ? (whole - 0.010 * count) * 1e3 / count : 0.0;
  state.counters["median_overshoot_ms"] = Percentile(overshoot, 0.5);
  state.counters["p90_overshoot_ms"] = Percentile(overshoot, 0.9);
  state.counters["max_overshoot_ms"] = Percentile(overshoot, 1.0);
  state.counters["min_overshoot_ms"] = Percentile(overshoot, 0.0);
}
BENCHMARK(BM_Pause1Overshoot)->ArgName("drawing")->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(
    benchmark::kMillisecond);

// The processor time of the whole process, all threads, in microseconds.
double ProcessCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// A present of the whole frame, narrow or wide, as the window shows it at 1x: the processor time of
// a 20 ms pause (one frame is due in it) after every pixel has changed, less that of the same pause
// with nothing changed. The frame alternates between the calculator's picture and a plain fill, so
// that no layer may find it unchanged. The X server's own copy is not counted.
void BM_PresentWholeFrame(benchmark::State& state) {
  const bool wide = state.range(0) != 0;
  const int width = wide ? art::WideClientWidth : art::NarrowClientWidth;
  services->SetWindowSize(wide ? art::WideOuterWidth : art::NarrowOuterWidth, art::OuterHeight);
  services->Pause(20);
  std::vector<double> drawn, idle;
  bool picture = false;
  for (auto _ : state) {
    picture = !picture;
    if (picture) {
      services->DrawImage(0, 0, width, art::ClientHeight, art::BitmapId::Artwork, 0, 0);
    } else {
      services->FillBox(0, 0, width - 1, art::ClientHeight - 1, 4);
    }
    double start = ProcessCpuMicros();
    const auto wallStart = Clock::now();
    services->Pause(2);
    drawn.push_back(ProcessCpuMicros() - start);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - wallStart).count());
    start = ProcessCpuMicros();
    services->Pause(2);
    idle.push_back(ProcessCpuMicros() - start);
  }
  const double drawnUs = Percentile(drawn, 0.5), idleUs = Percentile(idle, 0.5);
  state.counters["present_us"] = drawnUs - idleUs;
  state.counters["pause_drawn_us"] = drawnUs;
  state.counters["pause_idle_us"] = idleUs;
  state.counters["pause_drawn_p90_us"] = Percentile(drawn, 0.9);
  services->SetWindowSize(art::NarrowOuterWidth, art::OuterHeight);
  services->Pause(20);
}
BENCHMARK(BM_PresentWholeFrame)->ArgName("wide")->Arg(0)->Arg(1)->UseManualTime()->Iterations(150)->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    window = std::make_unique<RealWindow>();
    services = window->services.get();
    // Without a reachable display SDL may fall back to a window-less video driver; that is not the real window.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr || std::strcmp(video, "x11") != 0) {
      std::cerr << "sdl_front_end_bench: SDL runs on \"" << (video ? video : "nothing")
                << "\", not x11: set DISPLAY to an X server\n";
      return 1;
    }
    if (SDL_Window* shown = SDL_GetWindowFromID(1)) {
      std::cout << "sdl_front_end_bench: the window's pixels are " << SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(shown))
                << "\n";
    }
    // The calculator as at start-up, so that a frame is what the program shows.
    services->LoadBitmap(art::BitmapId::Artwork, art::Resource(art::Info(art::BitmapId::Artwork).fileName));
    const art::Rect& picture = art::CalculatorPicture;
    services->DrawImage(0, 0, picture.w, picture.h, art::BitmapId::Artwork, picture.x, picture.y);
    services->SetDisplay("0");
    services->Pause(20);
  } catch (const screen::StartupError& error) {
    std::cerr << "sdl_front_end_bench: " << error.what() << " (it needs an X display; bench/run.sh starts one)\n";
    return 1;
  } catch (const screen::WindowClosed&) {
    std::cerr << "sdl_front_end_bench: the window was closed\n";
    return 1;
  }
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const screen::WindowClosed&) {
    std::cerr << "sdl_front_end_bench: the window was closed\n";
    return 1;
  }
  benchmark::Shutdown();
  services = nullptr;
  window.reset();
  return 0;
}
