// Plays a quib-replay script in the real window (quib --play) and prints, in wall-clock ms since
// the window was mapped, each moment a rectangle of the window changed, polled with XGetImage.
//
//   region_watch QUIB SCRIPT X Y W H
//
// Prints "change MS" for each change seen, until quib ends with its script.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "x_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The rectangle lies outside the window while it is narrow: that read fails and is retried.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: region_watch QUIB SCRIPT X Y W H\n");
    return 2;
  }
  const bench::Rect watched{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "region_watch: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  char play[] = "--play";
  char* args[] = {argv[1], play, argv[2], nullptr};
  const bench::Started quib = bench::StartAndWaitForWindow(display, args, "region_watch");
  if (quib.window == 0) return 1;
  const auto mapped = Clock::now();
  std::vector<unsigned long> shown;
  int status = 0;
  while (waitpid(quib.pid, &status, WNOHANG) == 0) {
    std::vector<unsigned long> now = bench::Pixels(display, quib.window, watched);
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
