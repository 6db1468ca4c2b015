// Xlib rather than parsing the output of xwininfo and xprop: exact titles, exact pixels.
#include "xserver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace window_test {

namespace {

// A failed request on a window that has just gone away must not end the test program.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Counts the zero bits below the lowest set bit, so 0xF800 gives 11. A zero mask gives 0; without
// its test the loop would never end.
int ChannelShift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Counts the unbroken run of ones from the lowest set bit: 0x07E0 is shifted by 5 to 0x3F and
// gives 6. A zero mask gives 0.
int ChannelWidth(unsigned long mask) {
  mask >>= ChannelShift(mask);
  int width = 0;
  for (; (mask & 1) != 0; mask >>= 1) ++width;
  return width;
}

// A channel of any width as 8 bits: its top 8, or all of it in the top bits.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
  const std::uint32_t value = static_cast<std::uint32_t>((pixel & mask) >> ChannelShift(mask));
  const int width = ChannelWidth(mask);
  // Narrow channels are not stretched to full range: 5-bit 0x1F becomes 0xF8, not 0xFF. A 10-bit
  // value loses its low two bits.
  return (width >= 8 ? value >> (width - 8) : value << (8 - width)) & 0xFF;
}

}  // namespace

VirtualScreen::VirtualScreen(const std::string& xvfb, const std::string& logFile, int depth) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  // -displayfd: the server takes the first free display number and writes it to us when it is ready.
  // At 96 dpi the window shows each pixel once, as the snapshots do.
  try {
    server_ = Child::Start({xvfb, "-displayfd", std::to_string(channel[1]), "-screen", "0", "1024x768x" + std::to_string(depth),
                            "-dpi", "96", "-nolisten", "tcp", "-noreset"},
                           Environment({}, {}), "", logFile, channel[1]);
  } catch (...) {
    close(channel[0]);
    close(channel[1]);
    throw;
  }
  // Our copy of the write end has to go, or read() would never report end of file when the server
  // dies and the loop would wait its full 20 seconds.
  close(channel[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The number may arrive in pieces, so bytes are gathered until the newline that ends it. The
  // poll gives up after 100 ms so that the deadline is checked again even when nothing comes.
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{.fd = channel[0], .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t got = read(channel[0], buffer, sizeof buffer);
    if (got <= 0) break;  // the server went away
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  // A timeout and a server that died both end up here, with the newline still absent.
  if (number.find('\n') == std::string::npos) {
    throw std::runtime_error("Xvfb did not report a display; see " + logFile);
  }
  name_ = ":" + number.substr(0, number.find('\n'));
  // Xlib keeps one error handler for the whole process, and its default one exits. With this one,
  // failed requests show up only in the return values, which the methods below check.
  XSetErrorHandler(IgnoreXErrors);
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to Xvfb at " + name_);
}

VirtualScreen::~VirtualScreen() {
  // Disconnect while the server still runs: losing the connection is an I/O error, which the
  // handler set above does not catch and which ends the process by default.
  if (display_ != nullptr) XCloseDisplay(display_);
  server_.Stop();
}

// Gives an empty string when the window is gone, has no such property, or holds it in another type
// than UTF8_STRING.
std::string VirtualScreen::Title(Window window) {
  const Atom netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length is counted in 32-bit units, so at most 4096 bytes of the title are read.
  if (XGetWindowProperty(display_, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data != nullptr) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

long VirtualScreen::WindowPid(Window window) {
  const Atom netWmPid = XInternAtom(display_, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display_, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    // Xlib hands over format 32 items as C longs, even where a long has 64 bits, hence the cast to
    // long rather than to a 32-bit type.
    if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
    XFree(data);
  }
  return pid;
}

// Depth first: a child's own title is compared before its descendants, and the first match ends
// the search. The window passed in is not itself compared.
Window VirtualScreen::Search(Window under, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display_, under, &root, &parent, &children, &count) == 0) return 0;
  // The copy lets Xlib's list be freed at once, before the recursion and the early returns below.
  std::vector<Window> list(children, children + count);
  if (children != nullptr) XFree(children);
  for (const Window child : list) {
    XWindowAttributes attributes;
    // A child that vanished since the query is skipped like an unmapped one. Nothing under an
    // unviewable window can be viewable, so its whole subtree is left out.
    if (XGetWindowAttributes(display_, child, &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (Title(child) == title) return child;
    // Under a window manager the program's window sits inside a frame.
    if (const Window inner = Search(child, title)) return inner;
  }
  return 0;
}

Window VirtualScreen::FindByTitle(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const Window found = Search(DefaultRootWindow(display_), title)) return found;
    // Checked after the search, so even a zero timeout looks once.
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::optional<Size> VirtualScreen::ClientSize(Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, window, &attributes) == 0) return std::nullopt;
  return Size{attributes.width, attributes.height};
}

std::optional<Point> VirtualScreen::ScreenPosition(Window window) {
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) {
    return std::nullopt;
  }
  return Point{x, y};
}

// Running out of time is not reported separately, so the caller must compare the result with the
// wanted size. It is empty if the last query failed.
std::optional<Size> VirtualScreen::AwaitClientSize(Window window, Size wanted, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::optional<Size> size = ClientSize(window);
    if ((size && *size == wanted) || std::chrono::steady_clock::now() >= deadline) return size;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::pair<std::string, std::string> VirtualScreen::WmClass(Window window) {
  XClassHint hint{};
  if (XGetClassHint(display_, window, &hint) == 0) return {};
  std::pair<std::string, std::string> names{hint.res_name != nullptr ? hint.res_name : "",
                                            hint.res_class != nullptr ? hint.res_class : ""};
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return names;
}

Picture VirtualScreen::Screenshot(Window window) {
  const std::optional<Size> size = ClientSize(window);
  if (!size) throw std::runtime_error("the window is gone");
  // The server refuses this when the window is unviewable, reaches beyond the screen, or has
  // shrunk since its size was read; the refusal arrives as a null image.
  XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(size->width),
                            static_cast<unsigned>(size->height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("cannot read the window's pixels");
  Picture picture{.width = size->width, .height = size->height, .pixels = {}};
  picture.pixels.reserve(static_cast<std::size_t>(size->width) * size->height);
  // A DirectColor window shows each channel through its colormap, as a screenshot tool reads it.
  XWindowAttributes attributes{};
  // These stay empty for visuals other than DirectColor, which sends the lambda below to the plain
  // bit conversion.
  std::vector<std::uint32_t> mapped[3];
  const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
  if (XGetWindowAttributes(display_, window, &attributes) != 0 && attributes.visual->c_class == DirectColor) {
    const int entries = attributes.visual->map_entries;
    std::vector<XColor> cells(static_cast<std::size_t>(entries));
    // A DirectColor pixel holds a separate index for each channel, so one cell can ask for entry i
    // of all three. Each index stops at its channel's highest value: with 5-6-5 masks and 64
    // entries, cell 40 asks for red 31, green 40 and blue 31.
    for (int i = 0; i < entries; ++i) {
      cells[static_cast<std::size_t>(i)].pixel = 0;
      for (const unsigned long mask : masks) {
        const unsigned long top = mask >> ChannelShift(mask);
        cells[static_cast<std::size_t>(i)].pixel |= std::min<unsigned long>(i, top) << ChannelShift(mask);
      }
    }
    XQueryColors(display_, attributes.colormap, cells.data(), entries);
    for (int c = 0; c < 3; ++c) {
      // One table entry for each value the mask can hold, 32 for a 5-bit channel, so the lookup by
      // pixel value stays in range. Values beyond the colormap repeat its last cell.
      for (unsigned long i = 0; i <= masks[c] >> ChannelShift(masks[c]); ++i) {
        const XColor& cell = cells[std::min<std::size_t>(i, cells.size() - 1)];
        // XColor holds 16 bits a channel; the top 8 are kept.
        mapped[c].push_back((c == 0 ? cell.red : c == 1 ? cell.green : cell.blue) >> 8);
      }
    }
  }
  const auto channel = [&](unsigned long pixel, int c) {
    if (mapped[c].empty()) return Channel(pixel, masks[c]);
    return mapped[c][(pixel & masks[c]) >> ChannelShift(masks[c])];
  };
  for (int y = 0; y < size->height; ++y) {
    for (int x = 0; x < size->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Packed as 0xRRGGBB, row by row from the top.
      picture.pixels.push_back(channel(p, 0) << 16 | channel(p, 1) << 8 | channel(p, 2));
    }
  }
  XDestroyImage(image);
  return picture;
}

int VirtualScreen::Depth() { return DefaultDepth(display_, DefaultScreen(display_)); }

bool VirtualScreen::OffersVisual(int depth, int visualClass) {
  XVisualInfo info{};
  return XMatchVisualInfo(display_, DefaultScreen(display_), depth, visualClass, &info) != 0;
}

// For the default visual; a 5-6-5 screen gives 5, 6 and 5.
VirtualScreen::ChannelBits VirtualScreen::VisualBits() {
  const Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
  return {ChannelWidth(visual->red_mask), ChannelWidth(visual->green_mask), ChannelWidth(visual->blue_mask)};
}

// This only asks: the program that owns the window decides what to do, so the caller has to wait
// for its exit.
void VirtualScreen::RequestClose(Window window) {
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Without this the event could stay in Xlib's output buffer while the caller waits for the
  // program to end.
  XSync(display_, False);
}

}  // namespace window_test
