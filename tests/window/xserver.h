// A private Xvfb for one test, and what the tests ask of the X server: windows, sizes, pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/pictures.h"
#include "processes.h"

namespace window_test {

using test_support::Picture;

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

class VirtualScreen {
 public:
  // Starts Xvfb (1024x768, 96 dpi, 24 bits a pixel unless told) on a display number it picks itself, so
  // tests may run side by side; its messages go to logFile. Throws std::runtime_error when it does not come up.
  VirtualScreen(const std::string& xvfb, const std::string& logFile, int depth = 24);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

  // The first viewable window whose _NET_WM_NAME is exactly the title; 0 when none comes in time.
  Window FindByTitle(const std::string& title, std::chrono::milliseconds timeout);
  std::string Title(Window window);
  // The window's WM_CLASS: its instance name and its class name.
  std::pair<std::string, std::string> WmClass(Window window);
  // The _NET_WM_PID of the window, or -1 without one.
  long WindowPid(Window window);
  std::optional<Size> ClientSize(Window window);
  // The client area's top-left corner on the screen.
  std::optional<Point> ScreenPosition(Window window);
  // Waits until the client area has that size; returns the last size seen.
  std::optional<Size> AwaitClientSize(Window window, Size wanted, std::chrono::milliseconds timeout);
  // The client area as it is on the screen now, each channel widened or narrowed to 8 bits by its top
  // bits: on a 16-bit screen the low bits of red and blue (3) and green (2) are 0. A DirectColor
  // window's pixels are read through its colormap, as a screenshot tool reads them.
  Picture Screenshot(Window window);
  // The depth of the root window's visual, and the bits of its red, green and blue.
  int Depth();
  struct ChannelBits {
    int red = 0, green = 0, blue = 0;
  };
  ChannelBits VisualBits();
  // Whether the screen has a visual of that depth and class (TrueColor, DirectColor...).
  bool OffersVisual(int depth, int visualClass);
  // What a window manager sends when the user closes the window: WM_PROTOCOLS / WM_DELETE_WINDOW.
  void RequestClose(Window window);

 private:
  Window Search(Window under, const std::string& title);

  Child server_;
  std::string name_;
  Display* display_ = nullptr;
};

}  // namespace window_test
