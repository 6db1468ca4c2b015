// Which display the window opens on: SDL_VIDEODRIVER outright, else Wayland where its compositor
// can be used, else X11.
#include <gtest/gtest.h>

#include "platform/sdl/display_choice.h"

namespace {

// Runs ChooseDisplay over a table of environment values and compares the driver, the error text
// and whether the compositor was looked at. The compositor's check is a callback that returns the
// problem given in the row, so each finding can be set by hand. A null pointer stands for a
// variable that is not set.
TEST(DisplayChoice, WaylandFirstWhereItsCompositorCanBeUsedThenX) {
  // Shared by the rows so that the problem handed in and the error expected back use the same
  // words.
  const std::string noSeat = "the compositor offers no seat (wl_seat), so no keyboard or pointer";
  const struct {
    const char* name;
    const char* videoDriver;
    const char* wayland;
    const char* x11;
    std::string problem;  // what the compositor's check finds
    std::string driver;
    std::string error;
    // False is expected wherever the choice can be made without the compositor, as with X alone or
    // a driver named outright other than wayland.
    bool asked;  // whether the compositor was looked at
  } cases[] = {
      {"X alone", nullptr, nullptr, ":0", "", "x11", "", false},
      {"Wayland alone", nullptr, "wayland-1", nullptr, "", "wayland", "", true},
      {"both: Wayland", nullptr, "wayland-1", ":0", "", "wayland", "", true},
      {"both, the compositor without a seat: X", nullptr, "wayland-1", ":0", noSeat, "x11", "", true},
      {"Wayland alone, without a seat", nullptr, "wayland-1", nullptr, noSeat, "wayland",
       "cannot open the Wayland display \"wayland-1\": " + noSeat, true},
      {"empty texts are unset", "", "", ":0", "", "x11", "", false},
      {"neither", nullptr, nullptr, nullptr, "", "", "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set",
       false},
      {"SDL_VIDEODRIVER=x11 beside Wayland", "x11", "wayland-1", ":0", "", "x11", "", false},
      {"SDL_VIDEODRIVER=wayland beside X, without a seat", "wayland", "wayland-1", ":0", noSeat, "wayland",
       "cannot open the Wayland display \"wayland-1\": " + noSeat, true},
      {"SDL_VIDEODRIVER=wayland, libwayland's own default name", "wayland", nullptr, nullptr, "", "wayland", "", true},
      {"another of SDL's drivers, as it is", "offscreen", nullptr, nullptr, "", "offscreen", "", false},
  };
  for (const auto& c : cases) {
    bool asked = false;
    // The callback notes that it ran, which the returned choice alone would not show.
    const platform::sdl::DisplayChoice choice = platform::sdl::ChooseDisplay(c.videoDriver, c.wayland, c.x11, [&] {
      asked = true;
      return c.problem;
    });
    // The row's name goes with each failure, since all rows run inside one test.
    EXPECT_EQ(choice.driver, c.driver) << c.name;
    EXPECT_EQ(choice.error, c.error) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
  }
}

}  // namespace
