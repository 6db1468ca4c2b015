// The main window's form definition, the display box and the bitmap resources.
#pragma once

#include <string_view>

namespace art {

struct Rect {
  int x, y, w, h;
  constexpr bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// MainForm: a fixed dialog frame of 4 pixels a side and a 19-pixel caption.
inline constexpr std::string_view WindowTitle = "Ｑｕｉｂ";
inline constexpr int WindowLeft = 200;
inline constexpr int WindowTop = 120;
inline constexpr int FrameSide = 4;
inline constexpr int CaptionHeight = 19;
inline constexpr int ClientHeight = 128;
inline constexpr int NarrowClientWidth = 168;
inline constexpr int WideClientWidth = 320;
inline constexpr int NarrowOuterWidth = NarrowClientWidth + 2 * FrameSide;  // 176
inline constexpr int WideOuterWidth = WideClientWidth + 2 * FrameSide;      // 328
inline constexpr int OuterHeight = ClientHeight + CaptionHeight + 2 * FrameSide;  // 155

// Text1, the calculator's display: the white inside of the painted display frame.
inline constexpr Rect DisplayBox{.x = 8, .y = 8, .w = 152, .h = 16};

enum class BitmapId { Artwork, Sprite, Reel };
inline constexpr int BitmapCount = 3;

struct BitmapInfo {
  std::string_view resourceName;  // the resource name the program knows it by
  std::string_view traceName;     // the name quib-replay prints
  std::string_view fileName;      // the file the artwork generator writes
  int width, height;
};

inline constexpr BitmapInfo Bitmaps[BitmapCount] = {
    {.resourceName = "背景", .traceName = "artwork", .fileName = "artwork.bmp", .width = 464, .height = 384},
    {.resourceName = "Ｄボタン", .traceName = "sprite", .fileName = "sprites.bmp", .width = 128, .height = 304},
    {.resourceName = "ドラム", .traceName = "reel", .fileName = "reels.bmp", .width = 24, .height = 480},
};

constexpr const BitmapInfo& Info(BitmapId id) { return Bitmaps[static_cast<int>(id)]; }

}  // namespace art
