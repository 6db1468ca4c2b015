// The SDL2 window: software frames (no OpenGL), raw events, the desktop bell and clipboard.
#include "platform/sdl/sdl_front_end.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <canberra.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "art/window.h"
#include "platform/sdl/atk_reader.h"
#include "platform/sdl/display_scale.h"
#include "screen/startup_error.h"

namespace screen {

namespace {

// Below this much of a wait, sleeping is more exact than SDL's millisecond timeout.
constexpr std::int64_t FineWait = 2'000;
// Screen pixels to logical ones, rounding down also left of and above the window.
int Unscale(int value, int scale) { return value >= 0 ? value / scale : -((-value + scale - 1) / scale); }

// What quib asks of the window's X connection, through the Xlib that SDL has already loaded;
// nothing where the window is not on X.
struct XConnection {
  std::string resources;  // the desktop's X resources, where its Xft.dpi setting lives
  int fd = -1;            // the connection's socket, to sleep on until the server has something
  // Events that Xlib has read already, while waiting for a reply, so that the socket no longer
  // shows them.
  Display* display = nullptr;
  int (*eventsQueued)(Display*, int) = nullptr;
};

// A window destroyed from outside (xdotool windowclose, a window manager that takes it down as it
// dies) makes every later request on it an error, which Xlib's own handler reports in six lines
// before it ends the program: that window's errors close quib instead, as its close box does.
using XErrorHandler = int (*)(Display*, XErrorEvent*);
XErrorHandler otherErrors = nullptr;
XID watchedWindow = 0;
bool windowGone = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (watchedWindow != 0 && error->resourceid == watchedWindow) {
    windowGone = true;
    return 0;
  }
  return otherErrors != nullptr ? otherErrors(display, error) : 0;
}

XConnection InspectX(SDL_Window* window) {
  XConnection connection;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return connection;
  }
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) {
    return connection;
  }
  using ResourceString = char* (*)(Display*);
  using ConnectionNumber = int (*)(Display*);
  const auto resources = reinterpret_cast<ResourceString>(dlsym(xlib, "XResourceManagerString"));
  const auto number = reinterpret_cast<ConnectionNumber>(dlsym(xlib, "XConnectionNumber"));
  connection.eventsQueued = reinterpret_cast<int (*)(Display*, int)>(dlsym(xlib, "XEventsQueued"));
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  if (const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"))) {
    watchedWindow = info.info.x11.window;
    otherErrors = setHandler(OnXError);
  }
  connection.display = info.info.x11.display;
  const char* text = resources != nullptr ? resources(info.info.x11.display) : nullptr;
  connection.resources = text != nullptr ? text : "";
  // Without a way to see Xlib's own queue, sleeping on the socket could miss what it holds.
  connection.fd = number != nullptr && connection.eventsQueued != nullptr ? number(info.info.x11.display) : -1;
  // SDL keeps Xlib loaded for as long as the window lives.
  dlclose(xlib);
  return connection;
}

// The frame straight to the window through Xlib, where the window's pixels are the frame's own
// (0x00RRGGBB in 32 bits), or 10 bits a channel, which SDL does not know: SDL's present waits for
// the server to answer each frame (its shared memory must not be reused before), a round trip
// that the bonus offer's fifty frames a second paid in full. XPutImage copies the pixels into the
// request and goes on.
class DirectX {
 public:
  using CreateGc = GC (*)(Display*, Drawable, unsigned long, XGCValues*);
  using FreeGc = int (*)(Display*, GC);
  using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  using CreateImage = XImage* (*)(Display*, Visual*, unsigned int, int, int, char*, unsigned int, unsigned int, int,
                                  int);
  using PutImage = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned int, unsigned int);
  using Flush = int (*)(Display*);

  // Nothing (usable() false) where the window is not on X or its visual is not 0x00RRGGBB.
  explicit DirectX(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    const auto createGc = reinterpret_cast<CreateGc>(dlsym(xlib, "XCreateGC"));
    const auto attributes = reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes"));
    createImage_ = reinterpret_cast<CreateImage>(dlsym(xlib, "XCreateImage"));
    putImage_ = reinterpret_cast<PutImage>(dlsym(xlib, "XPutImage"));
    flush_ = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    freeGc_ = reinterpret_cast<FreeGc>(dlsym(xlib, "XFreeGC"));
    // SDL keeps Xlib loaded for as long as the window lives.
    dlclose(xlib);
    if (createGc == nullptr || attributes == nullptr || createImage_ == nullptr || putImage_ == nullptr ||
        flush_ == nullptr || freeGc_ == nullptr) {
      return;
    }
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    XWindowAttributes seen{};
    if (attributes(display_, window_, &seen) == 0 || seen.visual == nullptr) return;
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
    XImage* image = createImage_(display_, seen.visual, depth_, ZPixmap, 0, probe, 1, 1, 32, 4);
    const std::uint32_t one = 1;
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&one) == 1;
    if (image == nullptr) return;
    const bool sameLayout = image->bits_per_pixel == 32 && image->byte_order == (littleEndian ? LSBFirst : MSBFirst);
    image->data = nullptr;  // the probe's bytes are ours
    XDestroyImage(image);
    if (!sameLayout) return;
    visual_ = seen.visual;
    gc_ = createGc(display_, window_, 0, nullptr);
  }
  ~DirectX() {
    if (gc_ != nullptr) freeGc_(display_, gc_);
  }
  DirectX(const DirectX&) = delete;
  DirectX& operator=(const DirectX&) = delete;

  bool Usable() const { return gc_ != nullptr; }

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
    XImage* image = createImage_(display_, visual_, depth_, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<Rgb*>(pixels)), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, width * 4);
    if (image == nullptr) return;
    for (const SDL_Rect& rect : rects) {
      putImage_(display_, window_, gc_, image, rect.x, rect.y, rect.x, rect.y, static_cast<unsigned>(rect.w),
                static_cast<unsigned>(rect.h));
    }
    image->data = nullptr;  // the pixels stay the caller's
    XDestroyImage(image);
    flush_(display_);
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  Visual* visual_ = nullptr;
  unsigned depth_ = 24;
  bool tenBits_ = false;
  std::vector<Rgb> wide_;
  GC gc_ = nullptr;
  CreateImage createImage_ = nullptr;
  PutImage putImage_ = nullptr;
  Flush flush_ = nullptr;
  FreeGc freeGc_ = nullptr;
};

// SDL writes the legacy WM_NAME in the locale's charset, which under the C locale leaves the
// UTF-8 bytes of the title typed as Latin-1 STRING: window managers and tools that read it
// show mojibake. Every name goes out as UTF8_STRING, the icon names beside the window's.
void NameOnX(SDL_Window* window, std::string_view title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) {
    return;
  }
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  const auto intern = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  const auto change = reinterpret_cast<ChangeProperty>(dlsym(xlib, "XChangeProperty"));
  if (intern != nullptr && change != nullptr) {
    Display* display = info.info.x11.display;
    const Atom utf8 = intern(display, "UTF8_STRING", False);
    for (const char* property : {"WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
      change(display, info.info.x11.window, intern(display, property, False), utf8, 8, PropModeReplace,
             reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }
  }
  dlclose(xlib);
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
  XConnection x;
  // The signals that end quib (SDL makes a quit of them at its next pump) come only while it
  // sleeps on the connection, so that each ends the sleep: blocked otherwise, let through by
  // the sleep's own mask.
  sigset_t sleepMask;
  const sigset_t* sleepSignals = nullptr;
  std::unique_ptr<DirectX> direct;
  // The frame at the window's scale, for the direct present at a scale above 1.
  std::vector<Rgb> scaled;
  Bell bell;
  KeyboardState keyboard;
  // Each logical pixel is shown as scale x scale screen pixels.
  int scale = 1;
  // The frame's pixels as a surface of the frame's own format, for SDL to convert and scale onto
  // a window of another format; remade when the frame's buffer moves.
  SDL_Surface* frameSurface = nullptr;
  const void* framePixels = nullptr;
  int frameWidth = 0;
  int frameHeight = 0;
};

SdlFrontEnd::SdlFrontEnd(std::span<const unsigned char> iconBmp)
    : impl_(std::make_unique<Impl>()), start_(std::chrono::steady_clock::now()) {
  {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    launchTimeOfDay_ = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec % 60;
  }
  // A software framebuffer keeps OpenGL, and its tens of megabytes, out of the process.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  // Only a desktop will do: SDL would otherwise fall back to drawing on a console or nowhere.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
      throw StartupError("cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 != nullptr && *x11 != '\0' ? "x11" : "wayland");
  }
  // A DirectColor visual, which SDL prefers where the server offers one, shows the window through
  // a colormap that SDL fills unevenly below 8 bits a channel (black as (8, 0, 8) at 16 bits):
  // TrueColor shows the pixels as they are.
  setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string which = x11 != nullptr && *x11 != '\0' ? x11 : wayland != nullptr ? wayland : "";
    throw StartupError("cannot open the display \"" + which + "\": " + SDL_GetError());
  }
  const std::string title(art::WindowTitle);
  impl_->window = SDL_CreateWindow(title.c_str(), art::WindowLeft, art::WindowTop, art::NarrowClientWidth,
                                   art::ClientHeight, SDL_WINDOW_HIDDEN);
  if (impl_->window == nullptr) {
    throw StartupError(std::string("cannot open the window: ") + SDL_GetError());
  }
  // The scale is known once the window's connection is: it is sized before it is shown.
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0) {
    dpi = 0;
  }
  impl_->x = InspectX(impl_->window);
  // The window's destruction comes only as X's own event.
  if (watchedWindow != 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (impl_->x.fd >= 0) {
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
  NameOnX(impl_->window, art::WindowTitle);
  const ScaleChoice choice =
      ChooseScale(std::getenv("QUIB_SCALE"), std::getenv("GDK_SCALE"), impl_->x.resources, dpi);
  if (!choice.warning.empty()) {
    std::cerr << "quib: " << choice.warning << "\n";
  }
  impl_->scale = choice.scale;
  if (impl_->scale != 1) {
    SDL_SetWindowSize(impl_->window, art::NarrowClientWidth * impl_->scale, art::ClientHeight * impl_->scale);
  }
  if (!iconBmp.empty()) {
    SDL_RWops* stream = SDL_RWFromConstMem(iconBmp.data(), static_cast<int>(iconBmp.size()));
    if (SDL_Surface* icon = SDL_LoadBMP_RW(stream, 1)) {
      SDL_SetWindowIcon(impl_->window, icon);
      SDL_FreeSurface(icon);
    }
  }
  SDL_ShowWindow(impl_->window);
  impl_->direct = std::make_unique<DirectX>(impl_->window);
  if (!impl_->direct->Usable()) impl_->direct.reset();
  // The form puts the frame's outer corner at the given place; SDL places the client area.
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
  impl_->direct.reset();
  if (impl_->frameSurface != nullptr) SDL_FreeSurface(impl_->frameSurface);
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
  if (impl_->x.fd < 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ||
      impl_->x.eventsQueued(impl_->x.display, QueuedAlready) > 0) {
    return true;
  }
  pollfd server{.fd = impl_->x.fd, .events = POLLIN, .revents = 0};
  return poll(&server, 1, 0) != 0;
}

void SdlFrontEnd::Poll(std::vector<driver::RawEvent>& events) {
  using driver::RawEvent;
  // SDL's pump asks the X server for what it holds: when neither queue nor the socket has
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
  const int scale = impl_->scale;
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
        hand({.kind = InputEvent::Move, .x = Unscale(event.motion.x, scale), .y = Unscale(event.motion.y, scale)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
          hand({.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Press : InputEvent::Release,
                .x = Unscale(event.button.x, scale),
                .y = Unscale(event.button.y, scale),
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
  if (impl_->direct) {
    PresentDirect(frame, changed, whole);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
  if (surface == nullptr) {
    return;
  }
  const int scale = impl_->scale;
  const Area wholeArea{0, 0, frame.width - 1, frame.height - 1};
  const std::span<const Area> areas = whole ? std::span<const Area>(&wholeArea, 1) : changed;
  // The frame's pixels are 0x00RRGGBB, the window's own format on a 24-bit display: copied as
  // they are. A window of any other format (16 or 30 bits) gets them converted by SDL.
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
  if (!direct && (impl_->frameSurface == nullptr || impl_->framePixels != frame.pixels.data() ||
                  impl_->frameWidth != frame.width || impl_->frameHeight != frame.height)) {
    if (impl_->frameSurface != nullptr) SDL_FreeSurface(impl_->frameSurface);
    impl_->frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgb*>(frame.pixels.data()), frame.width,
                                                             frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGB888);
    impl_->framePixels = frame.pixels.data();
    impl_->frameWidth = frame.width;
    impl_->frameHeight = frame.height;
    if (impl_->frameSurface == nullptr) return;
  }
  std::vector<SDL_Rect> shown;
  shown.reserve(areas.size());
  if (direct) SDL_LockSurface(surface);
  for (const Area& area : areas) {
    const int left = std::max(area.x1, 0), top = std::max(area.y1, 0);
    const int right = std::min({area.x2 + 1, frame.width, surface->w / scale});
    const int bottom = std::min({area.y2 + 1, frame.height, surface->h / scale});
    if (right <= left || bottom <= top) continue;
    const SDL_Rect to{left * scale, top * scale, (right - left) * scale, (bottom - top) * scale};
    shown.push_back(to);
    if (!direct) {
      SDL_Rect from{left, top, right - left, bottom - top};
      SDL_Rect into = to;
      if (scale == 1) {
        SDL_BlitSurface(impl_->frameSurface, &from, surface, &into);
      } else {
        SDL_BlitScaled(impl_->frameSurface, &from, surface, &into);
      }
      continue;
    }
    for (int y = top; y < bottom; ++y) {
      const Rgb* row = &frame.pixels[static_cast<std::size_t>(y) * frame.width];
      Uint8* line = static_cast<Uint8*>(surface->pixels) + y * scale * surface->pitch;
      auto* first = reinterpret_cast<Uint32*>(line) + left * scale;
      if (scale == 1) {
        std::memcpy(first, row + left, static_cast<std::size_t>(right - left) * sizeof(Uint32));
        continue;
      }
      Uint32* to32 = first;
      for (int x = left; x < right; ++x) {
        for (int k = 0; k < scale; ++k) *to32++ = row[x];
      }
      // The other screen rows of a logical row are the same.
      for (int k = 1; k < scale; ++k) {
        std::memcpy(reinterpret_cast<Uint32*>(line + k * surface->pitch) + left * scale, first,
                    static_cast<std::size_t>(right - left) * scale * sizeof(Uint32));
      }
    }
  }
  if (direct) SDL_UnlockSurface(surface);
  // Only the changed parts go to the X server: the bonus offer changes two thin frames 50 times
  // a second, and sending the whole window each time cost more than the rest of the program.
  if (!shown.empty()) {
    SDL_UpdateWindowSurfaceRects(impl_->window, shown.data(), static_cast<int>(shown.size()));
  }
}

void SdlFrontEnd::PresentDirect(const Frame& frame, std::span<const Area> changed, bool whole) {
  const int scale = impl_->scale;
  const Area wholeArea{0, 0, frame.width - 1, frame.height - 1};
  const std::span<const Area> areas = whole ? std::span<const Area>(&wholeArea, 1) : changed;
  std::vector<SDL_Rect> shown;
  shown.reserve(areas.size());
  for (const Area& area : areas) {
    const int left = std::max(area.x1, 0), top = std::max(area.y1, 0);
    const int right = std::min(area.x2 + 1, frame.width), bottom = std::min(area.y2 + 1, frame.height);
    if (right > left && bottom > top) shown.push_back({left, top, right - left, bottom - top});
  }
  if (shown.empty()) return;
  if (scale == 1) {
    impl_->direct->Put(frame.pixels.data(), frame.width, frame.height, shown);
    return;
  }
  // Each logical pixel becomes scale x scale screen pixels, in a picture of the window's size.
  const int width = frame.width * scale;
  impl_->scaled.resize(static_cast<std::size_t>(width) * frame.height * scale);
  for (SDL_Rect& rect : shown) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      const Rgb* from = &frame.pixels[static_cast<std::size_t>(y) * frame.width];
      Rgb* first = &impl_->scaled[static_cast<std::size_t>(y) * scale * width];
      for (int x = rect.x; x < rect.x + rect.w; ++x) std::fill_n(first + x * scale, scale, from[x]);
      for (int k = 1; k < scale; ++k) {
        std::copy_n(first + rect.x * scale, rect.w * scale, first + static_cast<std::size_t>(k) * width + rect.x * scale);
      }
    }
    rect = {rect.x * scale, rect.y * scale, rect.w * scale, rect.h * scale};
  }
  impl_->direct->Put(impl_->scaled.data(), width, frame.height * scale, shown);
}

bool SdlFrontEnd::SleepUntil(std::int64_t wake) {
  const std::int64_t now = WallClock();
  if (wake <= now) {
    return false;
  }
  if (impl_->x.fd >= 0) {
    return SleepOnConnection(wake - now);
  }
  if (wake - now > FineWait) {
    // Without the X connection, SDL's own wait: it keeps only milliseconds.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>((wake - now - FineWait / 2) / 1000)) != 0;
  }
  std::this_thread::sleep_for(std::chrono::microseconds(wake - now));
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}

bool SdlFrontEnd::SleepOnConnection(std::int64_t microseconds) {
  // One poll of the X connection, to the microsecond: SDL's own wait looks at the events twice
  // more and keeps only milliseconds, which a fine sleep must then make up, a hundred times a
  // second in a game's turn.
  // What came while SDL or Xlib waited for a reply (a present waits for one) is already off the
  // socket, in SDL's queue or in Xlib's: the poll would sleep through it.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ||
      impl_->x.eventsQueued(impl_->x.display, QueuedAlready) > 0) {
    return true;
  }
  if (reader_ == nullptr) {
    pollfd server{.fd = impl_->x.fd, .events = POLLIN, .revents = 0};
    const timespec timeout{.tv_sec = static_cast<time_t>(microseconds / 1'000'000),
                           .tv_nsec = static_cast<long>(microseconds % 1'000'000) * 1000};
    const int ready = ppoll(&server, 1, &timeout, impl_->sleepSignals);
    // SDL makes a quit of SIGTERM, but only at its next pump.
    if (ready < 0) pumpDue_ = true;
    return ready != 0;
  }
  // A screen reader's questions wake the sleep too: they are answered, and the sleep goes on.
  const std::int64_t wake = WallClock() + microseconds;
  std::vector<pollfd> fds;
  for (;;) {
    const std::int64_t now = WallClock();
    // A button a reader pressed is input, due now or at its release.
    const std::int64_t due = reader_->PressesDue();
    if (due >= 0 && due <= now) return true;
    const std::int64_t left = (due >= 0 ? std::min(wake, due) : wake) - now;
    if (left <= 0) return due >= 0;
    fds.assign(1, {.fd = impl_->x.fd, .events = POLLIN, .revents = 0});
    int readerMs = -1;
    reader_->BeforeSleep(fds, readerMs);
    const std::int64_t sleep = readerMs >= 0 ? std::min<std::int64_t>(left, std::int64_t{readerMs} * 1000) : left;
    const timespec timeout{.tv_sec = static_cast<time_t>(sleep / 1'000'000),
                           .tv_nsec = static_cast<long>(sleep % 1'000'000) * 1000};
    const int ready = ppoll(fds.data(), fds.size(), &timeout, impl_->sleepSignals);
    reader_->AfterSleep(fds, 1);
    // A signal (SDL makes a quit of SIGTERM at its next pump) ends the sleep as the server's
    // events do.
    if (ready < 0) pumpDue_ = true;
    if (ready < 0 || fds[0].revents != 0) return true;
  }
}

void SdlFrontEnd::SetClientSize(int width, int height) {
  SDL_SetWindowSize(impl_->window, width * impl_->scale, height * impl_->scale);
}

void SdlFrontEnd::Beep() { impl_->bell.Ring(); }

void SdlFrontEnd::WriteClipboard(std::string_view text) {
  // The X CLIPBOARD selection: quib answers for it until another program takes it.
  SDL_SetClipboardText(std::string(text).c_str());
}

}  // namespace screen
