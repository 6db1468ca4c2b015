// The SDL2 window on X11 or Wayland: software frames (on X without OpenGL), raw events, the
// desktop bell and clipboard.
#include "platform/sdl/sdl_front_end.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <canberra.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>

#include "art/window.h"
#include "platform/sdl/atk_reader.h"
#include "platform/sdl/display_choice.h"
#include "platform/sdl/display_scale.h"
#include "screen/startup_error.h"

namespace platform::sdl {

using screen::Area;
using screen::Frame;
using screen::InputEvent;
using screen::Key;
using screen::Reader;
using screen::Rgb;
using screen::StartupError;

namespace {

// Below this much of a wait, sleeping is more exact than SDL's millisecond timeout.
constexpr std::int64_t FineWait = 2'000;

// The frame's rectangle (in frame pixels) into a picture of the frame's layout, 0x00RRGGBB, whose
// rows are pitch bytes apart: each frame pixel becomes a scale x scale square. Every present
// scales through here.
void ScaleInto(const Frame& frame, const SDL_Rect& rect, int scale, void* picture, int pitch) {
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    const Rgb* from = &frame.pixels[static_cast<std::size_t>(y) * frame.width + rect.x];
    auto* line = static_cast<Uint8*>(picture) + static_cast<std::ptrdiff_t>(y) * scale * pitch;
    Rgb* first = reinterpret_cast<Rgb*>(line) + rect.x * scale;
    if (scale == 1) {
      std::copy_n(from, rect.w, first);
      continue;
    }
    for (int x = 0; x < rect.w; ++x) std::fill_n(first + x * scale, scale, from[x]);
    // The other window rows of a frame row are the same.
    for (int k = 1; k < scale; ++k) {
      std::copy_n(first, rect.w * scale, reinterpret_cast<Rgb*>(line + k * pitch) + rect.x * scale);
    }
  }
}

// What quib calls of Xlib, the one that SDL has loaded for its X connection: looked up once.
struct Xlib {
  using ErrorHandler = int (*)(Display*, XErrorEvent*);
  char* (*resourceManagerString)(Display*) = nullptr;
  int (*connectionNumber)(Display*) = nullptr;
  int (*eventsQueued)(Display*, int) = nullptr;
  ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
  Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
  int (*changeProperty)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int) = nullptr;
  Status (*getWindowAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
  GC (*createGc)(Display*, Drawable, unsigned long, XGCValues*) = nullptr;
  int (*freeGc)(Display*, GC) = nullptr;
  XImage* (*createImage)(Display*, Visual*, unsigned int, int, int, char*, unsigned int, unsigned int, int,
                         int) = nullptr;
  int (*putImage)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int) = nullptr;
  int (*flush)(Display*) = nullptr;

  // Empty (usable false) when one of them is missing.
  static Xlib Load() {
    Xlib x;
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return x;
    const auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    x.usable = find(x.resourceManagerString, "XResourceManagerString") &&
               find(x.connectionNumber, "XConnectionNumber") && find(x.eventsQueued, "XEventsQueued") &&
               find(x.setErrorHandler, "XSetErrorHandler") && find(x.internAtom, "XInternAtom") &&
               find(x.changeProperty, "XChangeProperty") && find(x.getWindowAttributes, "XGetWindowAttributes") &&
               find(x.createGc, "XCreateGC") && find(x.freeGc, "XFreeGC") && find(x.createImage, "XCreateImage") &&
               find(x.putImage, "XPutImage") && find(x.flush, "XFlush");
    // SDL keeps Xlib loaded for as long as the window lives.
    dlclose(library);
    return x;
  }
  bool usable = false;
};

// A window destroyed from outside (xdotool windowclose, a window manager that takes it down as it
// dies) makes every later request on it an error, which Xlib's own handler reports in six lines
// before it ends the program: that window's errors close quib instead, as its close box does.
Xlib::ErrorHandler otherErrors = nullptr;
XID watchedWindow = 0;
bool windowGone = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (watchedWindow != 0 && error->resourceid == watchedWindow) {
    windowGone = true;
    return 0;
  }
  return otherErrors != nullptr ? otherErrors(display, error) : 0;
}

// The window on X, through Xlib: the desktop's resources, the connection to sleep on, names the
// window managers read right, and the frame put straight into the window where the window's
// pixels are the frame's own (0x00RRGGBB in 32 bits), or 10 bits a channel, which SDL does not
// know. SDL's present waits for the server to answer each frame (its shared memory must not be
// reused before), a round trip that the bonus offer's fifty frames a second paid in full;
// XPutImage copies the pixels into the request and goes on.
class XWindow {
 public:
  XWindow(const Xlib& xlib, Display* display, Window window) : x_(xlib), display_(display), window_(window) {
    watchedWindow = window;
    otherErrors = x_.setErrorHandler(OnXError);
    XWindowAttributes seen{};
    if (x_.getWindowAttributes(display_, window_, &seen) == 0 || seen.visual == nullptr) return;
    const Visual& visual = *seen.visual;
    tenBits_ = seen.depth == 30 && visual.red_mask == 0x3FF00000 && visual.green_mask == 0xFFC00 &&
               visual.blue_mask == 0x3FF;
    const bool eightBits =
        seen.depth == 24 && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
    if (!eightBits && !tenBits_) return;
    depth_ = static_cast<unsigned>(seen.depth);
    // The probe image says how the server wants the pixels laid out: 32 bits each, in the
    // machine's byte order, is the frame's own layout.
    char probe[4] = {};
    XImage* image = x_.createImage(display_, seen.visual, depth_, ZPixmap, 0, probe, 1, 1, 32, 4);
    if (image == nullptr) return;
    const std::uint32_t one = 1;
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&one) == 1;
    const bool sameLayout = image->bits_per_pixel == 32 && image->byte_order == (littleEndian ? LSBFirst : MSBFirst);
    image->data = nullptr;  // the probe's bytes are ours
    XDestroyImage(image);
    if (!sameLayout) return;
    visual_ = seen.visual;
    gc_ = x_.createGc(display_, window_, 0, nullptr);
  }
  ~XWindow() {
    if (gc_ != nullptr) x_.freeGc(display_, gc_);
  }
  XWindow(const XWindow&) = delete;
  XWindow& operator=(const XWindow&) = delete;

  // The desktop's X resources, where its Xft.dpi setting lives.
  std::string Resources() const {
    const char* text = x_.resourceManagerString(display_);
    return text != nullptr ? text : "";
  }
  // The connection's socket, to sleep on until the server has something.
  int Fd() const { return x_.connectionNumber(display_); }
  // Events that Xlib has read already, while waiting for a reply, so that the socket no longer
  // shows them.
  bool Queued() const { return x_.eventsQueued(display_, QueuedAlready) > 0; }

  // SDL writes the legacy WM_NAME in the locale's charset, which under the C locale leaves the
  // UTF-8 bytes of the title typed as Latin-1 STRING: window managers and tools that read it
  // show mojibake. Every name goes out as UTF8_STRING, the icon names beside the window's.
  void Name(std::string_view title) {
    const Atom utf8 = x_.internAtom(display_, "UTF8_STRING", False);
    for (const char* property : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
      x_.changeProperty(display_, window_, x_.internAtom(display_, property, False), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }
  }

  // Whether the frame can go straight to the window.
  bool Direct() const { return gc_ != nullptr; }

  // Sends the rectangles of the picture (w x h pixels, 0x00RRGGBB) to the window.
  void Put(const Rgb* pixels, int width, int height, std::span<const SDL_Rect> rects) {
    if (tenBits_) {
      // Each channel widened to 10 bits, its top bits repeated below, as 8 to 10 bits is done.
      wide_.resize(static_cast<std::size_t>(width) * height);
      for (const SDL_Rect& rect : rects) {
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
          for (int x = rect.x; x < rect.x + rect.w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            const Rgb c = pixels[at];
            const auto ten = [](Rgb channel) { return (channel << 2) | (channel >> 6); };
            wide_[at] = ten(c >> 16 & 0xFF) << 20 | ten(c >> 8 & 0xFF) << 10 | ten(c & 0xFF);
          }
        }
      }
      pixels = wide_.data();
    }
    XImage* image = x_.createImage(display_, visual_, depth_, ZPixmap, 0,
                                   reinterpret_cast<char*>(const_cast<Rgb*>(pixels)), static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 32, width * 4);
    if (image == nullptr) return;
    for (const SDL_Rect& rect : rects) {
      x_.putImage(display_, window_, gc_, image, rect.x, rect.y, rect.x, rect.y, static_cast<unsigned>(rect.w),
                  static_cast<unsigned>(rect.h));
    }
    image->data = nullptr;  // the pixels stay the caller's
    XDestroyImage(image);
    x_.flush(display_);
  }

 private:
  const Xlib& x_;
  Display* display_;
  Window window_;
  Visual* visual_ = nullptr;
  unsigned depth_ = 24;
  bool tenBits_ = false;
  std::vector<Rgb> wide_;
  GC gc_ = nullptr;
};

// Why SDL cannot open the Wayland display that WAYLAND_DISPLAY (or wayland-0) names, or "" when it
// can: SDL 2.26 ends in a crash inside SDL_Init on a compositor that offers no seat (weston's
// headless front end), so the compositor's globals are looked at first.
std::string WaylandProblem() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return std::string("cannot connect: ") + std::strerror(errno);
  bool seat = false;
  static const wl_registry_listener listener = {
      .global = [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
        if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
      },
      .global_remove = [](void*, wl_registry*, std::uint32_t) {},
  };
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &seat);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return "the compositor does not answer";
  return seat ? "" : "the compositor offers no seat (wl_seat), so no keyboard or pointer";
}

// ALSA writes its own complaints to standard error (eight lines when the machine has no sound
// card); where no sound can be played the beep is simply silent.
void QuietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
               const char* /*format*/, ...) {}

void SilenceAlsa() {
  // The same library that the sound library's ALSA driver will use; kept loaded for the run.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  const auto set = alsa != nullptr ? reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
  if (set != nullptr) set(QuietAlsa);
}

// The errors that only say this desktop has no sound to play: no device, no driver, no bell in
// the sound theme, event sounds turned off.
bool NoSoundHere(int error) {
  return error == CA_ERROR_NODRIVER || error == CA_ERROR_NOTFOUND || error == CA_ERROR_NOTAVAILABLE ||
         error == CA_ERROR_DISABLED || error == CA_ERROR_CANCELED || error == CA_ERROR_ACCESS ||
         error == CA_ERROR_DISCONNECTED;
}

// Keys that mean the same on every layout, by SDL's key code.
std::optional<Key> FixedKey(SDL_Keycode code) {
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return static_cast<Key>(static_cast<int>(Key::Pad1) + (code - SDLK_KP_1));
  switch (code) {
    case SDLK_KP_0: return Key::Pad0;
    case SDLK_KP_PERIOD: return Key::PadDecimal;
    case SDLK_KP_PLUS: return Key::PadAdd;
    case SDLK_KP_MINUS: return Key::PadSubtract;
    case SDLK_KP_MULTIPLY: return Key::PadMultiply;
    case SDLK_KP_DIVIDE: return Key::PadDivide;
    case SDLK_KP_ENTER: return Key::PadEnter;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_BACKSPACE: return Key::BackSpace;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_APPLICATION: return Key::Menu;
    case SDLK_MENU: return Key::Menu;
    default: return std::nullopt;
  }
}

// A key of the main block by the character it types, or by its own character with Ctrl.
std::optional<Key> CharacterKey(char c) {
  if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
  if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::LetterA) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::LetterA) + (c - 'A'));
  switch (c) {
    case '.': return Key::Period;
    case ',': return Key::Comma;
    case '+': return Key::Plus;
    case '-': return Key::Minus;
    case '*': return Key::Asterisk;
    case '/': return Key::Slash;
    case '=': return Key::Equal;
    default: return std::nullopt;
  }
}

}  // namespace

// Which key of quib's each physical key put down. A key of the main block is known by the
// character it types, which SDL hands over just after the key itself: on most layouts "*" and
// "+" are shifted keys whose key code says 8 and =. The keypad and the named keys are known at once.
struct KeyboardState {
  std::array<std::optional<Key>, SDL_NUM_SCANCODES> down{};
  SDL_Scancode awaitingText = SDL_SCANCODE_UNKNOWN;

  template <typename Hand>
  void Press(SDL_Scancode scancode, Key key, bool ctrl, Hand& hand) {
    if (ctrl && key == Key::LetterV) {
      // A paste reads the clipboard as the key goes down, and hands it over as an input before
      // the key, so that what it read is part of the session like the key itself.
      char* text = SDL_GetClipboardText();
      hand({.kind = InputEvent::Clipboard, .text = text != nullptr ? text : ""});
      SDL_free(text);
    }
    down[scancode] = key;
    hand({.kind = InputEvent::KeyDown, .stroke = {.key = key, .ctrl = ctrl}});
  }

  // Hands each key of quib's that goes down or comes up over to the program.
  template <typename Hand>
  void Handle(const SDL_Event& event, Hand& hand) {
    if (event.type == SDL_KEYDOWN) {
      const SDL_Keysym& keysym = event.key.keysym;
      awaitingText = SDL_SCANCODE_UNKNOWN;
      if (event.key.repeat != 0 || down[keysym.scancode]) return;  // auto-repeat acts once
      const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
      std::optional<Key> key = FixedKey(keysym.sym);
      // F10 counts only as the desktop's Shift+F10, the keyboard's right click.
      if (keysym.sym == SDLK_F10 && (keysym.mod & KMOD_SHIFT) != 0) key = Key::ShiftF10;
      if (!key && ctrl && keysym.sym > 0 && keysym.sym < 128) key = CharacterKey(static_cast<char>(keysym.sym));
      if (key) {
        Press(keysym.scancode, *key, ctrl, hand);
      } else if (!ctrl && keysym.sym > ' ' && keysym.sym < 128) {
        awaitingText = keysym.scancode;
      }
    } else if (event.type == SDL_TEXTINPUT) {
      const SDL_Scancode scancode = awaitingText;
      awaitingText = SDL_SCANCODE_UNKNOWN;
      const std::optional<Key> key = event.text.text[1] == '\0' ? CharacterKey(event.text.text[0]) : std::nullopt;
      if (scancode != SDL_SCANCODE_UNKNOWN && key) Press(scancode, *key, false, hand);
    } else if (event.type == SDL_KEYUP) {
      const SDL_Scancode scancode = event.key.keysym.scancode;
      if (awaitingText == scancode) awaitingText = SDL_SCANCODE_UNKNOWN;
      if (const std::optional<Key> key = down[scancode]) {
        down[scancode].reset();
        hand({.kind = InputEvent::KeyUp, .stroke = {.key = *key, .ctrl = false}});
      }
    }
  }
};

// The desktop's sound library is loaded at the first beep: most runs never beep, and it brings
// a dozen libraries of its own. Without it the beep is silent.
struct Bell {
  using Create = int (*)(ca_context**);
  using Play = int (*)(ca_context*, std::uint32_t, ...);
  using Describe = const char* (*)(int);

  bool tried = false;
  bool complained = false;
  ca_context* context = nullptr;
  Play play = nullptr;
  Describe describe = nullptr;

  void Ring() {
    if (!tried) {
      tried = true;
      void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
      if (library == nullptr) return;
      SilenceAlsa();
      const auto create = reinterpret_cast<Create>(dlsym(library, "ca_context_create"));
      play = reinterpret_cast<Play>(dlsym(library, "ca_context_play"));
      describe = reinterpret_cast<Describe>(dlsym(library, "ca_strerror"));
      const int created = create != nullptr && play != nullptr ? create(&context) : CA_ERROR_NOTSUPPORTED;
      if (created != CA_SUCCESS) {
        context = nullptr;
        Complain(created);
      }
    }
    if (context != nullptr) {
      const int played = play(context, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "Quib", nullptr);
      if (played != CA_SUCCESS && !NoSoundHere(played)) Complain(played);
    }
  }

  // One line for the run: the program goes on without its beep.
  void Complain(int error) {
    if (complained) return;
    complained = true;
    std::cerr << "quib: the bell cannot sound: " << (describe != nullptr ? describe(error) : "no sound library")
              << "\n";
  }
};

struct SdlFrontEnd::Impl {
  SDL_Window* window = nullptr;
  Xlib xlib;
  std::unique_ptr<XWindow> x;     // on X alone
  wl_display* wayland = nullptr;  // on Wayland alone
  // The display's connection, slept on until it has something; -1 where quib cannot see it.
  int fd = -1;
  // The signals that end quib (SDL makes a quit of them at its next pump) come only while it
  // sleeps, so that each ends the sleep: blocked otherwise, let through by the sleep's own mask.
  sigset_t sleepMask;
  const sigset_t* sleepSignals = nullptr;
  std::vector<pollfd> fds;
  // The frame at the window's scale, where it is not scaled into the window itself: for the
  // direct present, and for SDL to convert onto a window of another format (16 or 30 bits).
  std::vector<Rgb> scaled;
  SDL_Surface* scaledSurface = nullptr;
  int scaledWidth = 0, scaledHeight = 0;  // the frame's size, in frame pixels
  Bell bell;
  KeyboardState keyboard;
  // Each frame pixel is shown as scale x scale of the window's pixels.
  int scale = 1;
  bool shown = false;  // a frame has reached the window
  bool onWayland = false;
  // On Wayland: SDL's renderer and a texture of the window's buffer, which holds the output's own
  // pixels, even at a fractional scale; SDL counts sizes and places in the compositor's units.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  float pixelsPerUnit = 1;

  // A place in SDL's units as a frame pixel, rounding down also left of and above the window.
  int ToFrame(int value) const { return static_cast<int>(std::floor(value * pixelsPerUnit / scale)); }

  // Sizes the window to hold width x height of its pixels. A Wayland compositor is told the
  // window's one size as its least and its largest, so that a tiling one floats it and no one
  // resizes it; SDL tells an X window manager by itself.
  void Resize(int width, int height) {
    width = static_cast<int>(std::lround(width / pixelsPerUnit));
    height = static_cast<int>(std::lround(height / pixelsPerUnit));
    if (onWayland) {
      int before = 0;
      SDL_GetWindowSize(window, &before, nullptr);
      // The least size never above the largest, as SDL requires.
      if (width >= before) {
        SDL_SetWindowMaximumSize(window, width, height);
        SDL_SetWindowMinimumSize(window, width, height);
      } else {
        SDL_SetWindowMinimumSize(window, width, height);
        SDL_SetWindowMaximumSize(window, width, height);
      }
    }
    SDL_SetWindowSize(window, width, height);
  }

  // Whether events have come that the connection's socket no longer shows: in SDL's queue, or
  // read by Xlib or libwayland while they waited for a reply.
  bool Pending() const {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    if (x != nullptr) return x->Queued();
    if (wayland != nullptr) {
      if (wl_display_prepare_read(wayland) != 0) return true;
      wl_display_cancel_read(wayland);
    }
    return false;
  }
};

SdlFrontEnd::SdlFrontEnd(std::span<const unsigned char> iconBmp)
    : impl_(std::make_unique<Impl>()), start_(std::chrono::steady_clock::now()) {
  {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    launchTimeOfDay_ = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec % 60;
  }
  const DisplayChoice display =
      ChooseDisplay(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                    WaylandProblem);
  if (!display.error.empty()) throw StartupError(display.error);
  const bool wayland = display.driver == "wayland";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, display.driver.c_str());
  // On X a software framebuffer keeps OpenGL, and its tens of megabytes, out of the process;
  // SDL's Wayland window has no framebuffer but the one its renderer draws.
  if (!wayland) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A desk accessory, not a game: the desktop's compositor and screen saver go on as usual.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // While a button is held the window follows the pointer beyond its edges, as X's implicit
  // grab does: a release outside then comes with its real place, and so do the moves before
  // it, which the driver does not count (uncaptured, SDL would pin them to the window's edge,
  // over keys the pointer has left).
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  // The click that brings the window to the front also presses the key under it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A DirectColor visual, which SDL prefers where the server offers one, shows the window through
  // a colormap that SDL fills unevenly below 8 bits a channel (black as (8, 0, 8) at 16 bits):
  // TrueColor shows the pixels as they are.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw StartupError("cannot open the display \"" + display.name + "\": " + SDL_GetError());
  }
  // On Wayland the buffer is at the output's scale, SDL's pixels in the compositor's units: each
  // of quib's pixels is then a square of the output's own.
  const std::string title(art::WindowTitle);
  impl_->window = SDL_CreateWindow(title.c_str(), art::WindowLeft, art::WindowTop, art::NarrowClientWidth,
                                   art::ClientHeight, SDL_WINDOW_HIDDEN | (wayland ? SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL : 0));
  if (impl_->window == nullptr) {
    throw StartupError(std::string("cannot open the window: ") + SDL_GetError());
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(impl_->window, &info) == SDL_TRUE) {
    if (info.subsystem == SDL_SYSWM_X11) {
      impl_->xlib = Xlib::Load();
      if (impl_->xlib.usable) impl_->x = std::make_unique<XWindow>(impl_->xlib, info.info.x11.display, info.info.x11.window);
    } else if (info.subsystem == SDL_SYSWM_WAYLAND) {
      impl_->wayland = info.info.wl.display;
    }
  }
  if (impl_->x != nullptr) {
    impl_->fd = impl_->x->Fd();
    impl_->x->Name(art::WindowTitle);
    // The window's destruction comes only as X's own event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  } else if (impl_->wayland != nullptr) {
    impl_->fd = wl_display_get_fd(impl_->wayland);
  }
  if (impl_->fd >= 0) {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &ending, &impl_->sleepMask) == 0) {
      sigdelset(&impl_->sleepMask, SIGINT);
      sigdelset(&impl_->sleepMask, SIGTERM);
      impl_->sleepSignals = &impl_->sleepMask;
    }
  }
  // The scale is known once the window's connection is: it is sized before it is shown. On
  // Wayland the compositor has scaled the buffer already; the X desktop's settings are not its own.
  float dpi = 0;
  if (wayland || SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) {
    dpi = 0;
  }
  impl_->onWayland = impl_->wayland != nullptr;
  if (impl_->onWayland) {
    // Accelerated as SDL chooses, without waiting for the display's refresh.
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
    int pixels = 0, units = 0;
    if (impl_->renderer != nullptr && SDL_GetRendererOutputSize(impl_->renderer, &pixels, nullptr) == 0) {
      SDL_GetWindowSize(impl_->window, &units, nullptr);
      if (pixels > 0 && units > 0) impl_->pixelsPerUnit = static_cast<float>(pixels) / static_cast<float>(units);
    }
  }
  ScaleChoice choice = wayland ? ChooseScale(std::getenv("QUIB_SCALE"), nullptr, "", 0)
                               : ChooseScale(std::getenv("QUIB_SCALE"), std::getenv("GDK_SCALE"),
                                             impl_->x != nullptr ? impl_->x->Resources() : "", dpi);
  if (!choice.warning.empty()) {
    std::cerr << "quib: " << choice.warning << "\n";
  }
  // On Wayland the output's scale decides, as the desktop's does on X: a fractional one as the
  // largest whole scale within it, whose pixels the compositor shows without filtering.
  const char* quibScale = std::getenv("QUIB_SCALE");
  if (wayland && (quibScale == nullptr || *quibScale == '\0' || !choice.warning.empty())) {
    choice.scale = std::max(1, static_cast<int>(impl_->pixelsPerUnit + 0.001F));
  }
  impl_->scale = choice.scale;
  if (impl_->scale != 1 || impl_->pixelsPerUnit != 1) {
    impl_->Resize(art::NarrowClientWidth * impl_->scale, art::ClientHeight * impl_->scale);
  }
  if (!iconBmp.empty()) {
    SDL_RWops* stream = SDL_RWFromConstMem(iconBmp.data(), static_cast<int>(iconBmp.size()));
    if (SDL_Surface* icon = SDL_LoadBMP_RW(stream, 1)) {
      SDL_SetWindowIcon(impl_->window, icon);
      SDL_FreeSurface(icon);
    }
  }
  SDL_ShowWindow(impl_->window);
  // The compositor floats a window of one size as its first frame maps it.
  if (impl_->onWayland) impl_->Resize(art::NarrowClientWidth * impl_->scale, art::ClientHeight * impl_->scale);
  // The keys of the main block are known by the text they type: SDL starts taking text by itself
  // only where the display has no on-screen keyboard to offer, which Wayland's text input may be.
  SDL_StartTextInput();
  // The form puts the frame's outer corner at the given place; SDL places the client area. A
  // Wayland compositor places its windows itself.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(impl_->window, &top, &left, nullptr, nullptr) == 0 && (top > 0 || left > 0)) {
    SDL_SetWindowPosition(impl_->window, art::WindowLeft + left, art::WindowTop + top);
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    refreshInterval_ = 1'000'000 / mode.refresh_rate;
  }
  reader_ = AtkReader::Open([this] {
    WindowPlace place{.scale = impl_->scale};
    SDL_GetWindowPosition(impl_->window, &place.x, &place.y);
    SDL_GetWindowSize(impl_->window, &place.width, &place.height);
    return place;
  });
}

Reader* SdlFrontEnd::ScreenReader() { return reader_.get(); }

SdlFrontEnd::~SdlFrontEnd() {
  reader_.reset();
  impl_->x.reset();
  if (impl_->scaledSurface != nullptr) SDL_FreeSurface(impl_->scaledSurface);
  if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer != nullptr) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window != nullptr) SDL_DestroyWindow(impl_->window);
  SDL_Quit();
}

std::int64_t SdlFrontEnd::WallClock() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count();
}

bool SdlFrontEnd::MayHaveEvents() {
  // A signal SDL has caught becomes an event only at a pump, and one may have come while the
  // program ran rather than slept: a pump a second at least.
  if (pumpDue_ || WallClock() - lastPump_ >= MostUnpumped) return true;
  if (impl_->fd < 0 || impl_->Pending()) return true;
  pollfd server{.fd = impl_->fd, .events = POLLIN, .revents = 0};
  return poll(&server, 1, 0) != 0;
}

void SdlFrontEnd::Poll(std::vector<driver::RawEvent>& events) {
  using driver::RawEvent;
  // SDL's pump asks the display server for what it holds: when neither queue nor the socket has
  // anything, there is nothing to ask, and a wait sends the server nothing.
  const auto hand = [&](const InputEvent& input) { events.push_back({.kind = RawEvent::Input, .input = input}); };
  if (reader_ != nullptr) {
    reader_->Turn(WallClock());
    // A button pressed through a screen reader is a click at its middle.
    std::vector<std::pair<int, int>> presses, releases;
    reader_->TakePresses(WallClock(), presses, releases);
    for (const auto& [x, y] : releases) hand({.kind = InputEvent::Release, .x = x, .y = y, .button = 0});
    for (const auto& [x, y] : presses) {
      hand({.kind = InputEvent::Move, .x = x, .y = y});
      hand({.kind = InputEvent::Press, .x = x, .y = y, .button = 0});
    }
  }
  if (windowGone) {
    hand({.kind = InputEvent::Close});
    return;
  }
  if (!MayHaveEvents()) return;
  SDL_PumpEvents();
  pumpDue_ = false;
  lastPump_ = WallClock();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    switch (event.type) {
      case SDL_QUIT:
        hand({.kind = InputEvent::Close});
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            hand({.kind = InputEvent::Close});
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            hand({.kind = InputEvent::FocusLost});
            if (reader_ != nullptr) reader_->Activated(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (reader_ != nullptr) reader_->Activated(true);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
            events.push_back({.kind = RawEvent::Exposed});
            break;
          default:
            break;
        }
        break;
      case SDL_SYSWMEVENT:
        if (event.syswm.msg->subsystem == SDL_SYSWM_X11 && event.syswm.msg->msg.x11.event.type == DestroyNotify &&
            event.syswm.msg->msg.x11.event.xdestroywindow.window == watchedWindow) {
          windowGone = true;
          hand({.kind = InputEvent::Close});
        }
        break;
      case SDL_MOUSEMOTION:
        hand({.kind = InputEvent::Move, .x = impl_->ToFrame(event.motion.x), .y = impl_->ToFrame(event.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
          hand({.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Press : InputEvent::Release,
                .x = impl_->ToFrame(event.button.x),
                .y = impl_->ToFrame(event.button.y),
                .button = event.button.button == SDL_BUTTON_LEFT ? 0 : 1});
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
      case SDL_TEXTINPUT:
        impl_->keyboard.Handle(event, hand);
        break;
      default:
        break;
    }
  }
}

void SdlFrontEnd::Present(const Frame& frame, std::span<const Area> changed, bool whole) {
  const int scale = impl_->scale;
  const int width = frame.width * scale, height = frame.height * scale;  // in the window's pixels
  const bool direct = impl_->x != nullptr && impl_->x->Direct();
  SDL_Surface* surface = nullptr;
  if (impl_->renderer != nullptr) {
    // The texture is the frame at the window's scale; a new size is filled whole.
    int w = 0, h = 0;
    if (impl_->texture == nullptr || SDL_QueryTexture(impl_->texture, nullptr, nullptr, &w, &h) != 0 || w != width ||
        h != height) {
      if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
      impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width,
                                         height);
      if (impl_->texture != nullptr) SDL_SetTextureScaleMode(impl_->texture, SDL_ScaleModeNearest);
      whole = true;
    }
  } else if (!direct) {
    surface = SDL_GetWindowSurface(impl_->window);
  }
  if (impl_->texture == nullptr && surface == nullptr && !direct) {
    // A window that never shows a frame would leave the person looking at nothing.
    if (!impl_->shown) throw StartupError(std::string("cannot show the window: ") + SDL_GetError());
    return;
  }
  impl_->shown = true;
  // The frame's rectangles that the window shows, in frame pixels.
  const int shownWidth = surface != nullptr ? surface->w / scale : frame.width;
  const int shownHeight = surface != nullptr ? surface->h / scale : frame.height;
  const Area wholeArea{0, 0, frame.width - 1, frame.height - 1};
  std::vector<SDL_Rect> rects;
  for (const Area& area : whole ? std::span<const Area>(&wholeArea, 1) : changed) {
    const int left = std::max(area.x1, 0), top = std::max(area.y1, 0);
    const int right = std::min({area.x2 + 1, frame.width, shownWidth});
    const int bottom = std::min({area.y2 + 1, frame.height, shownHeight});
    if (right > left && bottom > top) rects.push_back({left, top, right - left, bottom - top});
  }
  if (rects.empty()) return;
  // The frame's pixels are 0x00RRGGBB, the window's own format on a 24-bit display: scaled into
  // it as they are. Elsewhere they are scaled beside it first, and converted or shown from there
  // by Xlib or SDL.
  const bool intoSurface = surface != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888;
  const bool scaledBeside = !intoSurface && (scale != 1 || !direct);
  const int pitch = width * static_cast<int>(sizeof(Rgb));
  if (scaledBeside && (impl_->scaledWidth != frame.width || impl_->scaledHeight != frame.height)) {
    impl_->scaledWidth = frame.width;
    impl_->scaledHeight = frame.height;
    impl_->scaled.assign(static_cast<std::size_t>(width) * height, 0);
    if (impl_->scaledSurface != nullptr) SDL_FreeSurface(impl_->scaledSurface);
    impl_->scaledSurface =
        SDL_CreateRGBSurfaceWithFormatFrom(impl_->scaled.data(), width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
  }
  if (intoSurface) SDL_LockSurface(surface);
  for (SDL_Rect& rect : rects) {
    if (intoSurface || scaledBeside) {
      ScaleInto(frame, rect, scale, intoSurface ? surface->pixels : impl_->scaled.data(),
                intoSurface ? surface->pitch : pitch);
    }
    rect = {rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale};
    if (impl_->texture != nullptr) {
      SDL_UpdateTexture(impl_->texture, &rect, &impl_->scaled[static_cast<std::size_t>(rect.y) * width + rect.x], pitch);
    } else if (surface != nullptr && !intoSurface && impl_->scaledSurface != nullptr) {
      SDL_Rect into = rect;
      SDL_BlitSurface(impl_->scaledSurface, &rect, surface, &into);
    }
  }
  if (intoSurface) SDL_UnlockSurface(surface);
  if (impl_->texture != nullptr) {
    // The renderer draws the whole window each time, over the buffer as it is now (the window's
    // new size reaches SDL's renderer only with the event that says so); the texture holds each
    // pixel once.
    const SDL_Rect all{0, 0, width, height};
    SDL_RenderSetViewport(impl_->renderer, nullptr);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, &all);
    SDL_RenderPresent(impl_->renderer);
  } else if (direct) {
    impl_->x->Put(scaledBeside ? impl_->scaled.data() : frame.pixels.data(), width, height, rects);
  } else {
    // Only the changed parts go to the X server: the bonus offer changes two thin frames 50 times
    // a second, and sending the whole window each time cost more than the rest of the program.
    SDL_UpdateWindowSurfaceRects(impl_->window, rects.data(), static_cast<int>(rects.size()));
  }
}

bool SdlFrontEnd::SleepUntil(std::int64_t wake) {
  // One poll of the display's connection and the screen reader's sockets, to the microsecond.
  // What came while SDL, Xlib or libwayland waited for a reply (a present waits for one) is already
  // off the socket, in a queue: the poll would sleep through it.
  if (wake <= WallClock()) return false;
  if (impl_->fd < 0) {
    // Without the display's connection quib cannot see the window's events come: SDL's own
    // wait, which keeps only milliseconds.
    const std::int64_t left = wake - WallClock();
    if (left > FineWait) return SDL_WaitEventTimeout(nullptr, static_cast<int>((left - FineWait / 2) / 1000)) != 0;
    std::this_thread::sleep_for(std::chrono::microseconds(left));
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
  }
  if (impl_->Pending()) return true;
  for (;;) {
    const std::int64_t now = WallClock();
    // A button a reader pressed is input, due now or at its release.
    const std::int64_t due = reader_ != nullptr ? reader_->PressesDue() : -1;
    if (due >= 0 && due <= now) return true;
    const std::int64_t left = (due >= 0 ? std::min(wake, due) : wake) - now;
    if (left <= 0) return due >= 0;
    std::vector<pollfd>& fds = impl_->fds;
    fds.assign(1, {.fd = impl_->fd, .events = POLLIN, .revents = 0});
    int readerMs = -1;
    if (reader_ != nullptr) reader_->BeforeSleep(fds, readerMs);
    const std::int64_t sleep = readerMs >= 0 ? std::min<std::int64_t>(left, std::int64_t{readerMs} * 1000) : left;
    // The requests made since the last pump (a present's) go out before the sleep.
    if (impl_->wayland != nullptr) wl_display_flush(impl_->wayland);
    const timespec timeout{.tv_sec = static_cast<time_t>(sleep / 1'000'000),
                           .tv_nsec = static_cast<long>(sleep % 1'000'000) * 1000};
    const int ready = ppoll(fds.data(), fds.size(), &timeout, impl_->sleepSignals);
    // A screen reader's questions wake the sleep too: they are answered, and the sleep goes on.
    if (reader_ != nullptr) reader_->AfterSleep(fds, 1);
    // A signal (SDL makes a quit of SIGTERM at its next pump) ends the sleep as the display's
    // events do.
    if (ready < 0) pumpDue_ = true;
    if (ready < 0 || fds[0].revents != 0) return true;
    if (reader_ == nullptr) return ready != 0;
  }
}

void SdlFrontEnd::SetClientSize(int width, int height) {
  impl_->Resize(width * impl_->scale, height * impl_->scale);
}

void SdlFrontEnd::Beep() { impl_->bell.Ring(); }

void SdlFrontEnd::WriteClipboard(std::string_view text) {
  // The desktop's clipboard (X's CLIPBOARD selection, Wayland's data device): quib answers for it
  // until another program takes it.
  SDL_SetClipboardText(std::string(text).c_str());
}

}  // namespace platform::sdl
