// Starting quib on the X display and reading a rectangle of its window, for the benchmarks that watch it.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct Rect {
  int x, y, w, h;
};

// The rectangle's pixels, row by row; empty when the server cannot read it.
inline std::vector<unsigned long> Pixels(Display* display, Window window, const Rect& r) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(r.w) * r.h);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) pixels.push_back(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return pixels;
}

struct Started {
  pid_t pid = -1;
  Window window = 0;  // 0: none was mapped
};

// Starts `args` (args[0] the program, null-terminated) and waits up to 10 s for the first window
// mapped on the display. On failure it says so on stderr after `who`; a process that showed no
// window is sent SIGTERM.
inline Started StartAndWaitForWindow(Display* display, char* const args[], const char* who) {
  using namespace std::chrono_literals;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  Started started;
  if (posix_spawn(&started.pid, args[0], nullptr, nullptr, args, environ) != 0) {
    std::fprintf(stderr, "%s: cannot start %s\n", who, args[0]);
    started.pid = -1;
    return started;
  }
  const auto begun = std::chrono::steady_clock::now();
  while (started.window == 0 && std::chrono::steady_clock::now() - begun < 10s) {
    if (XPending(display) == 0) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) started.window = event.xmap.window;
  }
  if (started.window == 0) {
    std::fprintf(stderr, "%s: quib showed no window\n", who);
    kill(started.pid, SIGTERM);
  }
  return started;
}

}  // namespace bench
