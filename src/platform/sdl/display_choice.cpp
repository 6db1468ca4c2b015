// Which display system the window opens on.
#include "platform/sdl/display_choice.h"

namespace platform::sdl {

namespace {

bool Set(const char* text) { return text != nullptr && *text != '\0'; }

}  // namespace

DisplayChoice ChooseDisplay(const char* videoDriver, const char* waylandDisplay, const char* x11Display,
                            const std::function<std::string()>& waylandProblem) {
  // libwayland's own default where WAYLAND_DISPLAY is unset.
  const std::string wayland = Set(waylandDisplay) ? waylandDisplay : "wayland-0";
  const std::string x11 = Set(x11Display) ? x11Display : "";
  const auto onWayland = [&]() -> DisplayChoice {
    // Asked only in here, so a run that goes straight to X11 never calls waylandProblem.
    if (const std::string problem = waylandProblem(); !problem.empty()) {
      return {"wayland", wayland, "cannot open the Wayland display \"" + wayland + "\": " + problem};
    }
    return {"wayland", wayland, ""};
  };
  if (Set(videoDriver)) {
    const std::string driver = videoDriver;
    // A named driver is final: a Wayland problem is returned as the error even when DISPLAY is
    // set.
    if (driver == "wayland") return onWayland();
    return {driver, driver == "x11" ? x11 : driver, ""};
  }
  if (Set(waylandDisplay)) {
    DisplayChoice choice = onWayland();
    // With DISPLAY ":0" a Wayland problem is dropped and X11 is chosen below; without DISPLAY it
    // is the error returned.
    if (choice.error.empty() || x11.empty()) return choice;
  }
  if (!x11.empty()) return {"x11", x11, ""};
  // Both are unset here, as a set WAYLAND_DISPLAY without DISPLAY has already returned.
  return {"", "", "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"};
}

}  // namespace platform::sdl
