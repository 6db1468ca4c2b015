// The colours of DrawBox and FillBox, and the separately numbered text colours.
#pragma once

#include <cstdint>

namespace screen {

using Rgb = std::uint32_t;  // 0x00RRGGBB

constexpr Rgb MakeRgb(int r, int g, int b) {
  return (static_cast<Rgb>(r) << 16) | (static_cast<Rgb>(g) << 8) | static_cast<Rgb>(b);
}

enum DrawingColour : int {
  Black = 0, Grey, DarkBlue, Blue, DarkRed, Red, DarkMagenta, Magenta,
  DarkGreen, Green, DarkCyan, Cyan, DarkYellow, Yellow, LightGrey, White,
};

inline constexpr Rgb DrawingPalette[16] = {
    MakeRgb(0, 0, 0),       MakeRgb(128, 128, 128), MakeRgb(0, 0, 128),     MakeRgb(0, 0, 255),
    MakeRgb(128, 0, 0),     MakeRgb(255, 0, 0),     MakeRgb(128, 0, 128),   MakeRgb(255, 0, 255),
    MakeRgb(0, 128, 0),     MakeRgb(0, 255, 0),     MakeRgb(0, 128, 128),   MakeRgb(0, 255, 255),
    MakeRgb(128, 128, 0),   MakeRgb(255, 255, 0),   MakeRgb(192, 192, 192), MakeRgb(255, 255, 255),
};

enum TextColour : int {
  TextBlack = 0, TextBlue, TextRed, TextMagenta, TextGreen, TextCyan, TextYellow, TextWhite,
};

// Text colours 8 to 15 are accepted and repeat 0 to 7.
inline constexpr Rgb TextPalette[8] = {
    MakeRgb(0, 0, 0),   MakeRgb(0, 0, 255),   MakeRgb(255, 0, 0),   MakeRgb(255, 0, 255),
    MakeRgb(0, 255, 0), MakeRgb(0, 255, 255), MakeRgb(255, 255, 0), MakeRgb(255, 255, 255),
};

// The keyboard's cursor: an orange that no picture, box or text of the program has.
inline constexpr Rgb KeyCursorColour = MakeRgb(255, 128, 0);

}  // namespace screen
