// The real SDL2 backend's timing: a service point with nothing pending, and how late Pause(1) ends.
// It opens the real window, so it needs an X display (bench/run.sh starts an Xvfb for it).
#include <SDL.h>
#include <benchmark/benchmark.h>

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

std::unique_ptr<screen::SdlFrontEnd> window;
std::unique_ptr<driver::Driver> backend;
std::unique_ptr<screen::Services> services;

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<std::size_t>(fraction * samples.size()))];
}

// What every drawing and input call of the script pays first when no event is pending, in batches
// as a polling loop makes them (a pump among them once a millisecond of the wall clock). Each step
// moves the program clock on by 10 us, far faster than the calls go: an untimed pause after each
// stretch of batches lets the wall clock catch up, as a polling loop's pause does, instead of the
// backend holding the batches back.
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    window = std::make_unique<screen::SdlFrontEnd>(art::Resource("quib-icon.bmp"));
    backend = std::make_unique<driver::Driver>(*window, driver::Options{});
    services = std::make_unique<screen::Services>(*backend);
    // Without a reachable display SDL may fall back to a window-less driver; that is not the real backend.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video == nullptr || std::strcmp(video, "x11") != 0) {
      std::cerr << "sdl_backend_bench: SDL runs on \"" << (video ? video : "nothing")
                << "\", not x11: set DISPLAY to an X server\n";
      return 1;
    }
    // The calculator as at start-up, so that a frame is what the program shows.
    services->LoadBitmap(art::BitmapId::Artwork, art::Resource(art::Info(art::BitmapId::Artwork).fileName));
    const art::Rect& picture = art::CalculatorPicture;
    services->DrawImage(0, 0, picture.w, picture.h, art::BitmapId::Artwork, picture.x, picture.y);
    services->SetDisplay("0");
    services->Pause(20);
  } catch (const screen::StartupError& error) {
    std::cerr << "sdl_backend_bench: " << error.what() << " (it needs an X display; bench/run.sh starts one)\n";
    return 1;
  } catch (const screen::WindowClosed&) {
    std::cerr << "sdl_backend_bench: the window was closed\n";
    return 1;
  }
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const screen::WindowClosed&) {
    std::cerr << "sdl_backend_bench: the window was closed\n";
    return 1;
  }
  benchmark::Shutdown();
  services.reset();
  backend.reset();
  window.reset();
  return 0;
}
