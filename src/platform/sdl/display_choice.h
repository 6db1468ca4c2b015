// Which display system the window opens on: Wayland, X11, or the one SDL_VIDEODRIVER names.
#pragma once

#include <functional>
#include <string>

namespace platform::sdl {

struct DisplayChoice {
  std::string driver;  // SDL's name for it: "wayland", "x11", or SDL_VIDEODRIVER's own
  std::string name;    // the display's name, for a message
  std::string error;   // the one line to end with where there is none to open; empty otherwise
};

// SDL_VIDEODRIVER chooses outright; else Wayland when WAYLAND_DISPLAY is set and its compositor
// can be used, else X11 when DISPLAY is set. waylandProblem says why the compositor cannot be
// used ("" when it can); it is asked only where Wayland would be opened. A null or empty text
// counts as unset.
DisplayChoice ChooseDisplay(const char* videoDriver, const char* waylandDisplay, const char* x11Display,
                            const std::function<std::string()>& waylandProblem);

}  // namespace platform::sdl
