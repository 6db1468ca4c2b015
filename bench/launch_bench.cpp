// Launch to mapped window, quib beside its peers in the same run, and close request to exit.
// Runs on the X display in DISPLAY (bench/run.sh starts an Xvfb), with no window manager, so the
// map of a program's top-level window is seen as a MapNotify on the root window.
//
//   launch_bench RUNS NAME=PROGRAM...
//
// Prints one "figure launch_ms_NAME median M min MIN max MAX runs N" line per program, one
// "figure drawn_ms_NAME ..." line for each (launch until the window shows more than one colour,
// "none" for a window that stays plain), and one "figure close_ms_NAME ..." line for each, after
// the single runs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Launched {
  pid_t pid = -1;
  Window window = 0;
  Clock::time_point start;
  double mapMs = 0;
};

// A window can go at any moment; what the bench asks of it then is simply not answered.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class Bench {
 public:
  Bench() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
      std::fprintf(stderr, "launch_bench: cannot open the display %s\n", std::getenv("DISPLAY"));
      std::exit(1);
    }
    XSetErrorHandler(IgnoreXError);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~Bench() { XCloseDisplay(display_); }

  std::optional<Launched> Launch(const std::string& program) {
    Drain();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Launched launched;
    const auto start = Clock::now();
    launched.start = start;
    const int error = posix_spawnp(&launched.pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      std::fprintf(stderr, "launch_bench: cannot start %s: %s\n", program.c_str(), std::strerror(error));
      return std::nullopt;
    }
    const auto deadline = start + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
          launched.mapMs = Milliseconds(Clock::now() - start);
          launched.window = event.xmap.window;
          return launched;
        }
      }
      int status = 0;
      if (waitpid(launched.pid, &status, WNOHANG) == launched.pid) {
        std::fprintf(stderr, "launch_bench: %s ended before it mapped a window\n", program.c_str());
        return std::nullopt;
      }
      pollfd ready{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
      poll(&ready, 1, 5);
    }
    std::fprintf(stderr, "launch_bench: %s mapped no window within 10 s\n", program.c_str());
    Kill(launched.pid);
    return std::nullopt;
  }

  // The time from the launch until the window first shows more than one colour, looked at every
  // millisecond until the deadline; nothing when it stays plain that long.
  std::optional<double> WaitDrawn(const Launched& launched, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, launched.window, &attributes) != 0 && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(display_, launched.window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
          const unsigned long first = XGetPixel(image, 0, 0);
          bool plain = true;
          for (int y = 0; y < image->height && plain; ++y) {
            for (int x = 0; x < image->width && plain; ++x) plain = XGetPixel(image, x, y) == first;
          }
          XDestroyImage(image);
          if (!plain) return Milliseconds(Clock::now() - launched.start);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }

  // Sends WM_DELETE_WINDOW as a window manager would; the time until the process has ended, or
  // nothing when it does not end with code 0 within 5 s.
  std::optional<double> Close(const Launched& launched) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = launched.window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const auto start = Clock::now();
    XSendEvent(display_, launched.window, False, NoEventMask, &event);
    XSync(display_, False);
    while (Clock::now() - start < std::chrono::seconds(5)) {
      int status = 0;
      if (waitpid(launched.pid, &status, WNOHANG) == launched.pid) {
        const double ms = Milliseconds(Clock::now() - start);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
          std::fprintf(stderr, "launch_bench: pid %d ended with status %d after the close request\n", launched.pid,
                       status);
          return std::nullopt;
        }
        return ms;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::fprintf(stderr, "launch_bench: pid %d still runs 5 s after the close request\n", launched.pid);
    Kill(launched.pid);
    return std::nullopt;
  }

  static void Kill(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }

 private:
  void Drain() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  Display* display_ = nullptr;
};

struct Figure {
  std::string name;
  std::vector<double> samples;
};

void Print(const Figure& figure) {
  if (figure.samples.empty()) {
    std::printf("figure %s none\n", figure.name.c_str());
    return;
  }
  std::vector<double> sorted = figure.samples;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  std::printf("figure %s median %.3f min %.3f max %.3f runs %zu\n", figure.name.c_str(), median, sorted.front(),
              sorted.back(), n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch_bench RUNS NAME=PROGRAM...\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<std::string> names, programs;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) {
      std::fprintf(stderr, "launch_bench: expected NAME=PROGRAM, not %s\n", argv[i]);
      return 2;
    }
    names.push_back(arg.substr(0, equals));
    programs.push_back(arg.substr(equals + 1));
  }
  const int count = static_cast<int>(programs.size());
  // A program that has just mapped its window is still starting up; a close request is measured
  // once it sits in its idle loop.
  constexpr auto Settle = std::chrono::milliseconds(300);

  Bench bench;
  std::vector<Figure> launches, drawn, closes;
  for (const std::string& name : names) {
    launches.push_back({"launch_ms_" + name, {}});
    drawn.push_back({"drawn_ms_" + name, {}});
    closes.push_back({"close_ms_" + name, {}});
  }
  int failures = 0;
  // The first run of each warms the file cache and is not counted.
  for (int run = -1; run < runs; ++run) {
    for (int k = 0; k < count; ++k) {
      // Rotate which goes first, so that none always follows the same other.
      const int which = (run + 1 + k) % count;
      const std::optional<Launched> launched = bench.Launch(programs[which]);
      if (!launched) {
        ++failures;
        continue;
      }
      const auto settled = Clock::now() + Settle;
      const std::optional<double> shown = bench.WaitDrawn(*launched, settled);
      std::this_thread::sleep_until(settled);
      const std::optional<double> closed = bench.Close(*launched);
      if (!closed) ++failures;
      if (run < 0) continue;
      std::printf("run %d %s launch_ms %.3f drawn_ms %.3f close_ms %.3f\n", run, names[which].c_str(),
                  launched->mapMs, shown ? *shown : -1.0, closed ? *closed : -1.0);
      launches[which].samples.push_back(launched->mapMs);
      if (shown) drawn[which].samples.push_back(*shown);
      if (closed) closes[which].samples.push_back(*closed);
    }
  }
  for (const Figure& figure : launches) Print(figure);
  for (const Figure& figure : drawn) Print(figure);
  for (const Figure& figure : closes) Print(figure);
  std::printf("failures %d\n", failures);
  return failures == 0 ? 0 : 1;
}
