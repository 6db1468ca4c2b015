// Plays a quib-replay script in the real window (quib --play) and prints, in wall-clock ms since
// the window was mapped, each moment a rectangle of the window changed, polled with XGetImage.
//
//   region_watch QUIB SCRIPT X Y W H
//
// Prints "change MS" for each change seen, until quib ends with its script.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The rectangle lies outside the window while it is narrow: that read fails and is retried.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

std::vector<unsigned long> Pixels(Display* display, Window window, int x, int y, int w, int h) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return pixels;
  pixels.reserve(static_cast<std::size_t>(w) * h);
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) pixels.push_back(XGetPixel(image, column, row));
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: region_watch QUIB SCRIPT X Y W H\n");
    return 2;
  }
  const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "region_watch: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  pid_t pid = -1;
  char play[] = "--play";
  char* args[] = {argv[1], play, argv[2], nullptr};
  if (posix_spawn(&pid, argv[1], nullptr, nullptr, args, environ) != 0) {
    std::fprintf(stderr, "region_watch: cannot start %s\n", argv[1]);
    return 1;
  }
  Window window = 0;
  const auto started = Clock::now();
  while (window == 0 && Clock::now() - started < 10s) {
    if (XPending(display) == 0) {
      std::this_thread::sleep_for(1ms);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify) window = event.xmap.window;
  }
  if (window == 0) {
    std::fprintf(stderr, "region_watch: quib showed no window\n");
    kill(pid, SIGTERM);
    return 1;
  }
  const auto mapped = Clock::now();
  std::vector<unsigned long> shown;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    std::vector<unsigned long> now = Pixels(display, window, x, y, w, h);
    if (!now.empty() && now != shown) {
      if (!shown.empty()) {
        std::printf("change %.3f\n", std::chrono::duration<double, std::milli>(Clock::now() - mapped).count());
      }
      shown = std::move(now);
    }
    std::this_thread::sleep_for(200us);
  }
  XCloseDisplay(display);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
