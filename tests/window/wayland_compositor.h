// A private headless Wayland compositor for one test (sway, or weston without a seat), and what
// the tests ask of it: the window's place, its pixels, clicks and keys.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "processes.h"
#include "tests/support/pictures.h"

namespace window_test {

using test_support::Picture;

// A window's place and size in the compositor's own units.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};

// The folder for a test's files that the compositor's clients read and write: the one given, or,
// where the clients cannot reach it (a build in a private home), one under /tmp, which the given
// folder's where.txt names.
std::string ClientDirectory(const std::string& directory);

class Compositor {
 public:
  enum Kind {
    Sway,          // sway headless, pixman, a pointer of its own (the seat has none without devices)
    SeatlessWeston  // weston's headless backend, which offers no seat
  };
  // Starts the compositor with an output of 1024 x 768 device pixels at the whole scale given; its
  // messages go to logFile. The compositor and its clients run as the unprivileged user when the
  // test runs as root (sway refuses root), in a runtime folder of their own, and so does whatever
  // writes into directory, which becomes theirs. Throws std::runtime_error when it does not come up.
  Compositor(Kind kind, const std::string& directory, int scale = 1);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The Wayland display's name, for WAYLAND_DISPLAY.
  const std::string& Name() const { return name_; }
  // A client's environment: this compositor, and no X display unless given.
  std::vector<std::string> ClientEnvironment(const std::vector<std::string>& add = {}) const;
  // The command run as the compositor's clients are.
  std::vector<std::string> AsClient(const std::vector<std::string>& argv) const;
  // Runs a client command to its end, with these NAME=VALUE entries added to its environment.
  std::optional<Exit> Run(const std::vector<std::string>& argv, const std::string& outFile,
                          const std::string& errFile, std::chrono::milliseconds timeout,
                          const std::vector<std::string>& environment = {}) const;

  // sway: the floating window of that app id, once it is mapped; empty when none comes in time.
  std::optional<Placement> FindWindow(const std::string& appId, std::chrono::milliseconds timeout) const;
  // sway: the area in device pixels, as grim shoots it, with the cursor moved out of the way to
  // the layout's top left corner.
  Picture Screenshot(const Placement& area, const std::string& pngFile) const;
  // sway: a click of button 1 (left) or 3 (right) at a place of the layout, by the seat's own
  // cursor commands: move, a moment, press, a moment, release, a pause.
  void Click(int x, int y, int button) const;
  // sway: keys typed by a virtual keyboard (wtype), which the seat gains for the while, each
  // named as X names its key symbol (minus, 3, Return).
  void Type(const std::vector<std::string>& keys) const;

 private:
  void Swaymsg(const std::vector<std::string>& arguments, const std::string& outFile = "") const;

  std::string directory_;
  std::string runtime_;  // XDG_RUNTIME_DIR, the compositor's alone
  std::string name_;
  std::string ipc_;  // sway's IPC socket
  Child server_;
  Child pointer_;
};

}  // namespace window_test
