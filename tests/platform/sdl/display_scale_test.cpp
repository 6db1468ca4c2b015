// The window's scale: the user's setting first, then the desktop's, then the monitor's density.
#include <gtest/gtest.h>

#include "platform/sdl/display_scale.h"

namespace {

// Checks how ChooseScale picks a whole-number window scale from QUIB_SCALE, GDK_SCALE, the X
// resources text and the monitor's density, in that order. The rows set several sources at once,
// so they fix the order as well as the reading of each value. A second test pins the exact words
// of the warning.
TEST(DisplayScale, TheFirstSettingThatIsSetDecides) {
  const struct {
    const char* name;
    const char* quibScale;
    const char* gdkScale;
    const char* resources;
    // The monitor's density, with 0 for unknown. The rows treat it more strictly than Xft.dpi: 163
    // / 96 is about 1.7 and still gives 1, while 192 gives 2.
    float dpi;
    // For Xft.dpi the expected scale is the value over 96, rounded: 144 / 96 = 1.5 gives 2, 120 /
    // 96 = 1.25 gives 1.
    int scale;
    // Only a QUIB_SCALE that is set but not a whole number from 1 to 8 is expected to warn. An
    // unreadable GDK_SCALE or Xft.dpi is passed over silently.
    bool warns;
  } cases[] = {
      {"nothing set, an ordinary monitor", nullptr, nullptr, "", 96, 1, false},
      {"nothing set, the monitor's density unknown", nullptr, nullptr, "", 0, 1, false},
      {"a 27-inch 4K monitor alone is not dense enough", nullptr, nullptr, "", 163, 1, false},
      {"a dense monitor", nullptr, nullptr, "", 192, 2, false},
      {"Xft.dpi 192 on a 4K monitor", nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\n", 163, 2, false},
      {"Xft.dpi 144 rounds to 2", nullptr, nullptr, "Xft.dpi: 144\n", 96, 2, false},
      {"Xft.dpi 120 rounds to 1", nullptr, nullptr, "Xft.dpi:\t120\n", 192, 1, false},
      {"Xft.dpi as a real number", nullptr, nullptr, "Xft.dpi:\t288.0\n", 96, 3, false},
      {"an unreadable Xft.dpi falls through to the monitor", nullptr, nullptr, "Xft.dpi:\tlarge\n", 192, 2, false},
      {"another resource named like it does not count", nullptr, nullptr, "Xft.dpiX:\t192\n", 96, 1, false},
      {"GDK_SCALE before Xft.dpi", nullptr, "3", "Xft.dpi:\t96\n", 96, 3, false},
      {"an unreadable GDK_SCALE falls through", nullptr, "two", "Xft.dpi:\t192\n", 96, 2, false},
      {"an empty GDK_SCALE is unset", nullptr, "", "", 96, 1, false},
      {"QUIB_SCALE before everything", "4", "2", "Xft.dpi:\t192\n", 288, 4, false},
      {"QUIB_SCALE 1 keeps a dense desktop at 1", "1", "2", "", 192, 1, false},
      {"QUIB_SCALE 8, the largest", "8", nullptr, "", 96, 8, false},
      {"QUIB_SCALE 0 leaves it to GDK_SCALE", "0", "2", "", 192, 2, true},
      {"QUIB_SCALE 9 leaves it to the monitor", "9", nullptr, "", 192, 2, true},
      {"QUIB_SCALE abc leaves it to Xft.dpi", "abc", nullptr, "Xft.dpi:\t288\n", 96, 3, true},
      {"QUIB_SCALE not a number", "big", nullptr, "", 96, 1, true},
      {"QUIB_SCALE with a fraction", "1.5", nullptr, "", 96, 1, true},
      {"QUIB_SCALE negative", "-2", nullptr, "", 96, 1, true},
      {"an empty QUIB_SCALE is unset", "", "2", "", 96, 2, false},
  };
  for (const auto& c : cases) {
    const platform::sdl::ScaleChoice choice = platform::sdl::ChooseScale(c.quibScale, c.gdkScale, c.resources, c.dpi);
    EXPECT_EQ(choice.scale, c.scale) << c.name;
    // Only the presence of a warning is compared here; the text is printed to help when a row
    // fails.
    EXPECT_EQ(!choice.warning.empty(), c.warns) << c.name << ": " << choice.warning;
  }
}

TEST(DisplayScale, TheWarningNamesTheSettingAndItsValue) {
  // No other source is set, so the warning can come only from the first argument, and its value
  // must appear in quotes.
  const platform::sdl::ScaleChoice choice = platform::sdl::ChooseScale("huge", nullptr, "", 96);
  EXPECT_EQ(choice.warning, "QUIB_SCALE must be a whole number from 1 to 8, not \"huge\"; using the desktop's scale");
}

}  // namespace
