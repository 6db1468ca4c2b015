// Input latency of the real window: from a button press (sent with XTest) to the first frame on
// the X server that shows its answer, polled with XGetImage. Runs quib on the display in DISPLAY.
//
//   input_latency_bench QUIB
//
// Prints "figure latency_ms_SCREEN median M max MAX runs N" for the resting calculator (a key's
// cap pressed, by the mouse and by the keyboard's 1) and for reversi's turn (a press on the board answered), and quib's private memory
// (USS, from /proc/PID/smaps_rollup) and peak RSS at the end as "figure uss_kb V" and "figure
// peak_rss_kb V".
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using bench::Rect;

Display* display = nullptr;
Window window = 0;

std::vector<unsigned long> Pixels(const Rect& r) { return bench::Pixels(display, window, r); }

void MovePointer(int x, int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XFlush(display);
}

void Button(int button, bool down) {
  XTestFakeButtonEvent(display, static_cast<unsigned>(button), down ? True : False, CurrentTime);
  XFlush(display);
}

// After a rest, sends the press (`send(true)`) and, 80 ms after `watched` changes, the release:
// how long the change took, in ms (-1: not within a second).
template <typename Send>
double TimeToAnswer(const Rect& watched, std::chrono::milliseconds rest, Send send) {
  std::this_thread::sleep_for(rest);
  const std::vector<unsigned long> before = Pixels(watched);
  const auto sent = Clock::now();
  send(true);
  double latency = -1;
  while (Clock::now() - sent < 1s) {
    if (Pixels(watched) != before) {
      latency = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
      break;
    }
  }
  std::this_thread::sleep_for(80ms);
  send(false);
  return latency;
}

// The keyboard's 1, typed.
double TypeAndWatch(const Rect& watched, std::chrono::milliseconds rest) {
  const KeyCode one = XKeysymToKeycode(display, XK_1);
  return TimeToAnswer(watched, rest, [one](bool down) {
    XTestFakeKeyEvent(display, one, down ? True : False, CurrentTime);
    XFlush(display);
  });
}

void Click(int x, int y, int button = 1) {
  MovePointer(x, y);
  std::this_thread::sleep_for(100ms);
  Button(button, true);
  std::this_thread::sleep_for(100ms);
  Button(button, false);
  std::this_thread::sleep_for(300ms);
}

// The left button, pressed at (x, y).
double PressAndWatch(int x, int y, const Rect& watched, std::chrono::milliseconds rest) {
  MovePointer(x, y);
  return TimeToAnswer(watched, rest, [](bool down) { Button(1, down); });
}

void Report(const char* name, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const double median = samples.empty() ? -1 : samples[samples.size() / 2];
  const double max = samples.empty() ? -1 : samples.back();
  std::printf("figure latency_ms_%s median %.2f max %.2f runs %zu\n", name, median, max, samples.size());
}

long StatusField(pid_t pid, const std::string& file, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  long total = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) total += std::atol(line.c_str() + key.size());
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: input_latency_bench QUIB\n");
    return 2;
  }
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "input_latency_bench: no X display\n");
    return 1;
  }
  char* args[] = {argv[1], nullptr};
  const bench::Started quib = bench::StartAndWaitForWindow(display, args, "input_latency_bench");
  if (quib.window == 0) return 1;
  const pid_t pid = quib.pid;
  window = quib.window;
  std::this_thread::sleep_for(1s);

  // The resting calculator: the key 1's cap shows pressed.
  const Rect keyOne{4, 76, 32, 24};
  std::vector<double> calculator;
  for (int i = 0; i < 20; ++i) {
    const double ms = PressAndWatch(20, 88, keyOne, 600ms);
    if (ms >= 0) calculator.push_back(ms);
    std::this_thread::sleep_for(200ms);
  }
  Report("calculator", calculator);
  // The same cap by the keyboard, the window holding the focus and the pointer resting elsewhere.
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  MovePointer(84, 64);
  std::vector<double> typed;
  for (int i = 0; i < 20; ++i) {
    const double ms = TypeAndWatch(keyOne, 600ms);
    if (ms >= 0) typed.push_back(ms);
    std::this_thread::sleep_for(200ms);
  }
  Report("calculator_key", typed);

  // Reversi's turn, a loop of short pauses: a press on a square is answered in the game area.
  Click(148, 112);  // the game key: the menu
  Click(248, 52);   // reversi
  std::this_thread::sleep_for(500ms);
  Click(190, 20);  // either may begin
  std::this_thread::sleep_for(6s);
  const Rect gameArea{176, 0, 144, 128};
  std::vector<double> reversi;
  const int squares[][2] = {{190, 20}, {302, 20}, {190, 116}, {302, 116}, {206, 20}, {286, 20}};
  for (const auto& square : squares) {
    const double ms = PressAndWatch(square[0], square[1], gameArea, 700ms);
    if (ms >= 0) reversi.push_back(ms);
    std::this_thread::sleep_for(4s);
  }
  Report("reversi_turn", reversi);

  std::printf("figure uss_kb %ld\n",
              StatusField(pid, "smaps_rollup", "Private_Clean:") + StatusField(pid, "smaps_rollup", "Private_Dirty:"));
  std::printf("figure peak_rss_kb %ld\n", StatusField(pid, "status", "VmHWM:"));
  // SIGTERM ends quib as a close does; one that still runs 5 s later is killed, and said so.
  kill(pid, SIGTERM);
  int status = 0;
  const auto sent = std::chrono::steady_clock::now();
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - sent > 5s) {
      std::fprintf(stderr, "input_latency_bench: quib still runs 5 s after SIGTERM: killed\n");
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(10ms);
  }
  XCloseDisplay(display);
  return 0;
}
