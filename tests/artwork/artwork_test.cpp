// Checks of the generated bitmaps and icon: the sizes, formats and palettes the
// loader expects, and every piece at the rectangle the screens copy it from or
// print into. A failure names the bitmap, the piece and the pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art/regions.h"
#include "art/window.h"
#include "named_regions.h"

namespace {

using art::Rect;

// Colours by name, as the pictures are described.
enum Colour : int {
  // These numbers index Standard and ColourNames, so the three lists have to keep one order:
  // Silver is 8, and Standard[8] is 0xC0C0C0.
  Black = 0, DarkRed, DarkGreen, Olive, Navy, Purple, Teal, Grey,
  Silver, Red, Green, Yellow, Blue, Magenta, Cyan, White,
};

using Rgb = std::uint32_t;  // 0xRRGGBB
// The sixteen values all differ, so the search in Load matches a palette entry to one colour
// number at most.
constexpr Rgb Standard[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
const char* const ColourNames[16] = {"black", "dark red", "dark green", "olive", "navy",    "purple",
                                     "teal",  "grey",     "silver",     "red",   "green",   "yellow",
                                     "blue",  "magenta",  "cyan",       "white"};

std::string Path(const std::string& file) { return std::string(QUIB_RESOURCE_DIR) + "/" + file; }

// A file that cannot be opened gives an empty vector, which the size check of the format test then
// reports.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes by starting from its last, highest byte: the
// bytes 28 00 00 00 (hex) give 40. A position past the end throws, through at().
std::uint32_t Le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

// A bitmap as SDL_LoadBMP gives it to the program, reduced to colour numbers
// of the standard palette so that the reel strip's exchanged entries read the
// same as everywhere else.
struct Bitmap {
  std::string name;
  int width = 0, height = 0;
  std::array<Rgb, 16> palette{};
  // Row by row from the top, with no padding between rows. A pixel whose colour is not in Standard
  // holds -1.
  std::vector<int> pixels;  // standard colour numbers

  // Only the combined index is checked, so x must be below the width: x equal to the width would
  // read the first pixel of the next row.
  int At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
  // The right and bottom edges are exclusive: a rectangle at x 0 as wide as the bitmap still lies
  // inside.
  bool Inside(const Rect& r) const { return r.x >= 0 && r.y >= 0 && r.x + r.w <= width && r.y + r.h <= height; }
};

// Reports trouble with ADD_FAILURE and returns what it has so far, because the ASSERT macros work
// only in functions that return nothing. After a failure the pixels are empty, and the first At on
// them throws.
Bitmap Load(art::BitmapId id) {
  const art::BitmapInfo& info = art::Info(id);
  Bitmap b;
  b.name = std::string(info.fileName);
  SDL_Surface* s = SDL_LoadBMP(Path(b.name).c_str());
  if (!s) {
    ADD_FAILURE() << b.name << ": SDL_LoadBMP failed: " << SDL_GetError();
    return b;
  }
  b.width = s->w;
  b.height = s->h;
  const SDL_Palette* pal = s->format->palette;
  // SDL widens a 4-bit BMP to one byte a pixel when it loads it, so 8 bits are expected here
  // although the file itself has 4.
  if (!pal || pal->ncolors < 16 || s->format->BitsPerPixel != 8) {
    ADD_FAILURE() << b.name << ": not loaded as a paletted picture";
    SDL_FreeSurface(s);
    return b;
  }
  // Translates palette entries to standard colour numbers. In the reel strip entry 7 is silver, so
  // toStandard[7] becomes 8; an entry that matches no standard colour stays -1.
  int toStandard[16];
  for (int i = 0; i < 16; ++i) {
    const SDL_Color c = pal->colors[i];
    b.palette[i] = (Rgb{c.r} << 16) | (Rgb{c.g} << 8) | c.b;
    toStandard[i] = -1;
    for (int k = 0; k < 16; ++k)
      if (Standard[k] == b.palette[i]) toStandard[i] = k;
  }
  SDL_LockSurface(s);
  b.pixels.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // A surface row may be longer than the picture is wide, so rows are stepped by the pitch
      // here but by the width in the copy. An index past the sixteen entries becomes -1 and is
      // kept out of toStandard.
      const int index = static_cast<const Uint8*>(s->pixels)[y * s->pitch + x];
      b.pixels[static_cast<std::size_t>(y) * s->w + x] = index < 16 ? toStandard[index] : -1;
    }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return b;
}

// Loaded on first use and then shared by the tests, as are the two bitmaps below. A loading
// failure is therefore reported in the test that asks first, while later ones get the same
// incomplete bitmap.
const Bitmap& Artwork() {
  static const Bitmap b = Load(art::BitmapId::Artwork);
  return b;
}
const Bitmap& Sprites() {
  static const Bitmap b = Load(art::BitmapId::Sprite);
  return b;
}
const Bitmap& Reels() {
  static const Bitmap b = Load(art::BitmapId::Reel);
  return b;
}

std::string Where(const Bitmap& b, int x, int y) {
  std::ostringstream s;
  s << b.name << " pixel (" << x << "," << y << ")";
  return s.str();
}

// Takes the -1 of an unknown colour too, so that a failure message can be built for any pixel.
std::string Name(int colour) { return colour >= 0 && colour < 16 ? ColourNames[colour] : "not a palette colour"; }

// Expects one colour over a whole rectangle; reports the first pixel that differs.
::testing::AssertionResult AllOf(const Bitmap& b, const Rect& r, int colour) {
  // Goes along each row from the top, so the pixel reported is the leftmost wrong one in the
  // topmost wrong row.
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (b.At(x, y) != colour)
        return ::testing::AssertionFailure() << Where(b, x, y) << " is " << Name(b.At(x, y)) << ", expected " << Name(colour);
  return ::testing::AssertionSuccess();
}

// Counts the pixels of exactly this colour; the comparison adds 1 or 0.
int Count(const Bitmap& b, const Rect& r, int colour) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += b.At(x, y) == colour;
  return n;
}

// Lets whole pictures be compared with == or kept for later. The shape is not stored, so only
// crops of equally large rectangles should be compared.
std::vector<int> Crop(const Bitmap& b, const Rect& r) {
  std::vector<int> out;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) out.push_back(b.At(x, y));
  return out;
}

::testing::AssertionResult SamePixels(const Bitmap& a, const Rect& ra, const Bitmap& b, const Rect& rb) {
  // The size comes from the first rectangle alone; the second gives only its top left corner.
  for (int y = 0; y < ra.h; ++y)
    for (int x = 0; x < ra.w; ++x)
      if (a.At(ra.x + x, ra.y + y) != b.At(rb.x + x, rb.y + y))
        return ::testing::AssertionFailure() << Where(a, ra.x + x, ra.y + y) << " is " << Name(a.At(ra.x + x, ra.y + y))
                                             << " but " << Where(b, rb.x + x, rb.y + y) << " is "
                                             << Name(b.At(rb.x + x, rb.y + y));
  return ::testing::AssertionSuccess();
}

// Squares of 8 pixels, silver where the column and row numbers of the square add up to an even
// number: (8,0) is in square 1,0 and white, (8,8) is in square 1,1 and silver. The pattern repeats
// every 16 pixels, so it starts afresh at row 128, where the menu picture begins.
int CheckerAt(int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? Silver : White; }

// A window rectangle of a game as artwork pixels of its panel.
Rect Art(const Rect& panel, const Rect& window) { return art::PanelToArtwork(panel, window); }
Rect Shift(Rect r, int dx, int dy) { return {r.x + dx, r.y + dy, r.w, r.h}; }

// ---------------------------------------------------------------------------
// File formats

struct FileCase {
  art::BitmapId id;
  // Set for the bitmap whose palette has entries 7 and 8 exchanged.
  bool reelPalette;
};

// GoogleTest finds this by its name and prints the parameter of a failed case with it, here as the
// bitmap's file name.
void PrintTo(const FileCase& c, std::ostream* os) { *os << art::Info(c.id).fileName; }

// Each TEST_P on this fixture runs once for every FileCase listed in the INSTANTIATE_TEST_SUITE_P
// below.
class BitmapFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(BitmapFile, IsAnUncompressedFourBitBmpWithSixteenColours) {
  const art::BitmapInfo& info = art::Info(GetParam().id);
  const std::vector<unsigned char> f = ReadFile(Path(std::string(info.fileName)));
  // 14 bytes of file header, 40 of information header and 16 palette entries of 4 bytes make 118.
  // This has to be an ASSERT, since the checks after it index into those bytes.
  ASSERT_GE(f.size(), 14u + 40u + 64u) << info.fileName << " is missing or short";
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(Le(f, 2, 4), f.size()) << "file size field";
  EXPECT_EQ(Le(f, 14, 4), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(static_cast<int>(Le(f, 18, 4)), info.width);
  EXPECT_EQ(static_cast<int>(Le(f, 22, 4)), info.height) << "positive height: bottom-up rows";
  EXPECT_EQ(Le(f, 26, 2), 1u) << "planes";
  EXPECT_EQ(Le(f, 28, 2), 4u) << "bits per pixel";
  EXPECT_EQ(Le(f, 30, 4), 0u) << "compression";
  // In a 4-bit BMP a count of 0 stands for the full sixteen colours, so both values mean the same
  // palette.
  const std::uint32_t used = Le(f, 46, 4);
  EXPECT_TRUE(used == 16 || used == 0) << "colours used: " << used;
  // Two pixels share a byte, and each row is filled up to a multiple of 4 bytes: 24 pixels take 12
  // bytes, while 25 pixels take 13 and are padded to 16.
  const std::uint32_t stride = ((info.width + 1) / 2 + 3) / 4 * 4;
  EXPECT_EQ(Le(f, 10, 4), 14u + 40u + 64u) << "pixel data follows the 16-entry palette";
  EXPECT_EQ(f.size(), 14u + 40u + 64u + stride * info.height) << "rows padded to 4 bytes";
}

TEST_P(BitmapFile, LoadsWithItsSizeAndPalette) {
  const Bitmap b = Load(GetParam().id);
  const art::BitmapInfo& info = art::Info(GetParam().id);
  EXPECT_EQ(b.width, info.width);
  EXPECT_EQ(b.height, info.height);
  for (int i = 0; i < 16; ++i) {
    // The reel strip holds silver in entry 7 and grey in entry 8.
    const int expected = GetParam().reelPalette && (i == 7 || i == 8) ? 15 - i : i;
    // For the reel strip, 15 - i exchanges the two entries, 7 with 8 and 8 with 7; all other
    // entries must stand at their own number.
    EXPECT_EQ(b.palette[i], Standard[expected]) << b.name << " palette entry " << i;
  }
  // No pixel may be -1, since the colour checks of the other tests rest on standard numbers.
  // ASSERT stops at the first bad pixel instead of reporting thousands.
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) ASSERT_GE(b.At(x, y), 0) << Where(b, x, y);
}

// The last argument names the cases. GoogleTest accepts only letters, digits and underscores
// there, and the names must differ from one another.
INSTANTIATE_TEST_SUITE_P(ThreeBitmaps, BitmapFile,
                         ::testing::Values(FileCase{art::BitmapId::Artwork, false},
                                           FileCase{art::BitmapId::Sprite, false},
                                           FileCase{art::BitmapId::Reel, true}),
                         [](const auto& info) { return std::string(art::Info(info.param.id).traceName); });

TEST(Icon, IsThirtyTwoPixelsWithLargerCopiesScaledByWholeFactors) {
  SDL_Surface* raw = IMG_Load(Path("quib.png").c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  // One fixed format of 32 bits a pixel lets pixels of different files be compared as plain
  // numbers, however each PNG is stored.
  SDL_Surface* base = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_EQ(base->w, 32);
  ASSERT_EQ(base->h, 32);
  auto pixel = [](SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and a pixel takes 4 of them, so a quarter of it is the step from row
    // to row.
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
  };
  // The alpha value is the top byte in ARGB8888. More than 512 of the 1,024 pixels must be fully
  // opaque.
  int opaque = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) opaque += (pixel(base, x, y) >> 24) == 0xff;
  EXPECT_GT(opaque, 32 * 32 / 2) << "the calculator fills most of the icon";

  for (const auto& [file, factor] :
       {std::pair{"quib-64.png", 2}, std::pair{"quib-128.png", 4}, std::pair{"quib-256.png", 8}}) {
    // Each larger icon must be the small one with every pixel blown up to a square. At factor 4,
    // columns 0 to 3 all divide down to column 0 of the base, column 4 to column 1, so a smoothed
    // copy would fail.
    SDL_Surface* r = IMG_Load(Path(file).c_str());
    ASSERT_NE(r, nullptr) << file << ": " << IMG_GetError();
    SDL_Surface* big = SDL_ConvertSurfaceFormat(r, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(r);
    ASSERT_EQ(big->w, 32 * factor) << file;
    ASSERT_EQ(big->h, 32 * factor) << file;
    for (int y = 0; y < big->h; ++y)
      for (int x = 0; x < big->w; ++x)
        ASSERT_EQ(pixel(big, x, y), pixel(base, x / factor, y / factor)) << file << " pixel (" << x << "," << y << ")";
    SDL_FreeSurface(big);
  }
  SDL_FreeSurface(base);
}

// ---------------------------------------------------------------------------
// The calculator and the menu

enum class Kind { Plain, Clear, Game };
struct Key {
  const char* name;
  // Indexes into art::KeyColumnX and art::KeyRowY, not pixels.
  int column, row;
  Kind kind;
};
// In pressed-cap order.
constexpr Key Keys[19] = {
    {"0", 0, 3, Kind::Plain}, {"1", 0, 2, Kind::Plain}, {"2", 1, 2, Kind::Plain},  {"3", 2, 2, Kind::Plain},
    {"4", 0, 1, Kind::Plain}, {"5", 1, 1, Kind::Plain}, {"6", 2, 1, Kind::Plain},  {"7", 0, 0, Kind::Plain},
    {"8", 1, 0, Kind::Plain}, {"9", 2, 0, Kind::Plain}, {".", 1, 3, Kind::Plain},  {"+", 3, 3, Kind::Plain},
    {"-", 3, 2, Kind::Plain}, {"*", 3, 1, Kind::Plain}, {"/", 3, 0, Kind::Plain},  {"=", 2, 3, Kind::Plain},
    {"AC", 4, 0, Kind::Clear}, {"C", 4, 1, Kind::Clear}, {"D<=>G", 4, 3, Kind::Game},
};

// The place in the calculator picture; for the menu picture the callers add 128 rows.
Rect KeyAt(const Key& k) { return {art::KeyColumnX[k.column], art::KeyRowY[k.row], art::KeyWidth, art::KeyHeight}; }

struct Look {
  // Colour numbers, except that a highlight of -1 tells ExpectKey to skip that check.
  int face, highlight, shadow, glyph;
};
// The colours of a key that can be pressed. The menu test starts from these and changes the ones
// that are greyed out there, and the pressed caps reuse them with the highlight gone.
Look ActiveLook(Kind k) {
  switch (k) {
    case Kind::Plain: return {Silver, White, Grey, Black};
    case Kind::Clear: return {Red, Yellow, DarkRed, White};
    case Kind::Game: return {Blue, Cyan, Navy, White};
  }
  return {};
}

// Checks a raised key whose picture starts at bitmap row `top` (0 for the
// calculator, 128 for the menu); highlight < 0 leaves the highlight unchecked.
void ExpectKey(const Bitmap& b, const Key& k, int top, const Look& look) {
  // Works inwards from the outline through the lit and shaded edges to the face. The checks are
  // EXPECTs, so one run lists all that is wrong with a key, under its name.
  SCOPED_TRACE(std::string("key ") + k.name);
  const Rect r = Shift(KeyAt(k), 0, top);
  // Outline with its corners cut: the corner pixels show the checkerboard.
  EXPECT_TRUE(AllOf(b, {r.x + 1, r.y, r.w - 2, 1}, Black)) << "top outline";
  EXPECT_TRUE(AllOf(b, {r.x + 1, r.y + r.h - 1, r.w - 2, 1}, Black)) << "bottom outline";
  EXPECT_TRUE(AllOf(b, {r.x, r.y + 1, 1, r.h - 2}, Black)) << "left outline";
  EXPECT_TRUE(AllOf(b, {r.x + r.w - 1, r.y + 1, 1, r.h - 2}, Black)) << "right outline";
  for (const auto& [cx, cy] : {std::pair{0, 0}, {r.w - 1, 0}, {0, r.h - 1}, {r.w - 1, r.h - 1}})
    EXPECT_EQ(b.At(r.x + cx, r.y + cy), CheckerAt(r.x + cx, r.y + cy - top)) << "cut corner " << Where(b, r.x + cx, r.y + cy);
  if (look.highlight >= 0) {
    // The lit edges stop one pixel short of the shaded ones. The two pixels where they meet, at
    // the top right and bottom left, belong to neither check and may have either colour.
    EXPECT_TRUE(AllOf(b, {r.x + 1, r.y + 1, r.w - 3, 1}, look.highlight)) << "highlight along the top";
    EXPECT_TRUE(AllOf(b, {r.x + 1, r.y + 1, 1, r.h - 3}, look.highlight)) << "highlight along the left";
  }
  EXPECT_TRUE(AllOf(b, {r.x + 2, r.y + r.h - 2, r.w - 3, 1}, look.shadow)) << "shadow along the bottom";
  EXPECT_TRUE(AllOf(b, {r.x + r.w - 2, r.y + 2, 1, r.h - 3}, look.shadow)) << "shadow along the right";
  // What is left inside the outline and the edges, two pixels in on each side.
  const Rect face{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
  EXPECT_GE(Count(b, face, look.face), face.w * face.h / 2) << "face colour " << Name(look.face);
  EXPECT_GE(Count(b, face, look.glyph), 3) << "glyph in " << Name(look.glyph);
  // The two counts add up to the whole area only if no third colour lies on the face.
  EXPECT_EQ(Count(b, face, look.face) + Count(b, face, look.glyph), face.w * face.h) << "face holds only face and glyph";
}

TEST(CalculatorPicture, BackgroundIsTheCheckerboardWithSilverAtTheOrigin) {
  const Bitmap& b = Artwork();
  ASSERT_TRUE(b.Inside(art::CalculatorPicture));
  // Three samples fix the size and the phase of the pattern before the whole background is
  // compared with it.
  EXPECT_EQ(b.At(0, 0), Silver);
  EXPECT_EQ(b.At(8, 0), White);
  EXPECT_EQ(b.At(0, 8), White);
  // Everything that is neither key, display frame nor divider is checkerboard.
  std::vector<Rect> drawn = {{6, 6, 156, 20}, art::Divider};
  // Keys are left out as whole rectangles; their cut corners are checked by ExpectKey.
  for (const Key& k : Keys) drawn.push_back(KeyAt(k));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 320; ++x) {
      bool covered = false;
      for (const Rect& r : drawn) covered |= r.Contains(x, y);
      // The display frame's rectangle covers x 6 to 161 and y 6 to 25, but its four corner pixels
      // are cut away, so they must show the background although the rectangle contains them.
      const bool corner = (x == 6 || x == 161) && (y == 6 || y == 25);
      if (!covered || corner) {
        ASSERT_EQ(b.At(x, y), CheckerAt(x, y)) << Where(b, x, y) << " should be checkerboard";
      }
    }
}

TEST(MenuPicture, BackgroundIsTheSameCheckerboard) {
  const Bitmap& b = Artwork();
  std::vector<Rect> drawn = {{6, 6, 156, 20}, art::Divider, art::SlotMachineTitle, art::ReversiTitle, art::PairsTitle,
                             art::MenuLabel};
  for (const Key& k : Keys) drawn.push_back(KeyAt(k));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 320; ++x) {
      // The rectangles are in the picture's own coordinates, so x and y are tested as they are,
      // and 128 is added only where the pixel is read.
      bool covered = false;
      for (const Rect& r : drawn) covered |= r.Contains(x, y);
      if (!covered) {
        ASSERT_EQ(b.At(x, y + 128), CheckerAt(x, y)) << Where(b, x, y + 128) << " should be checkerboard";
      }
    }
}

TEST(CalculatorPicture, DisplayFrameIsTwoPixelsWithCutCornersAroundTheTextBox) {
  const Bitmap& b = Artwork();
  // The same frame stands in both pictures, black in the calculator and grey in the menu. Writing
  // int{...} turns the enumerators into plain ints, so that both pairs have the one type the list
  // needs.
  for (const auto& [top, colour] : {std::pair{0, int{Black}}, std::pair{128, int{Grey}}}) {
    SCOPED_TRACE(top == 0 ? "calculator" : "menu");
    const Rect inside = Shift(art::DisplayBox, 0, top);
    EXPECT_EQ(inside.x, 8);
    EXPECT_EQ(inside.w, 152);
    EXPECT_TRUE(AllOf(b, inside, White)) << "display inside";
    // The borders are two pixels thick and each stops one pixel before the corner: the top one
    // runs from x 7 to 160, the left one from row 7 to 24. That leaves exactly the four corner
    // pixels for the loop below.
    EXPECT_TRUE(AllOf(b, {7, top + 6, 154, 2}, colour)) << "top border";
    EXPECT_TRUE(AllOf(b, {7, top + 24, 154, 2}, colour)) << "bottom border";
    EXPECT_TRUE(AllOf(b, {6, top + 7, 2, 18}, colour)) << "left border";
    EXPECT_TRUE(AllOf(b, {160, top + 7, 2, 18}, colour)) << "right border";
    for (const auto& [x, y] : {std::pair{6, 6}, {161, 6}, {6, 25}, {161, 25}})
      EXPECT_EQ(b.At(x, top + y), CheckerAt(x, y)) << "cut corner " << Where(b, x, top + y);
  }
}

TEST(CalculatorPicture, EveryKeyHasItsActiveLook) {
  for (const Key& k : Keys) ExpectKey(Artwork(), k, 0, ActiveLook(k.kind));
}

TEST(MenuPicture, CalculatorIsInactiveExceptTheBackButton) {
  for (const Key& k : Keys) {
    Look look = ActiveLook(k.kind);
    // Grey lettering marks a key that does nothing in the menu. A Clear key also gets a new face
    // and shadow, and its highlight is left unchecked. The Game key keeps its active look.
    if (k.kind == Kind::Plain) look.glyph = Grey;
    if (k.kind == Kind::Clear) look = {Magenta, -1, Purple, Grey};
    ExpectKey(Artwork(), k, 128, look);
  }
  const Rect back = art::BackButton;
  // Stronger than the colour checks above: the key has to match its calculator picture pixel for
  // pixel.
  EXPECT_TRUE(SamePixels(Artwork(), Shift(back, 0, 128), Artwork(), back)) << "the back button is the D<=>G key";
}

TEST(CalculatorPicture, DividerIsARaisedBarInBothPictures) {
  // Left to right, lit on the left and shaded on the right. Each column must be one colour over
  // all 128 rows of both pictures.
  const int columns[8] = {White, White, Silver, Silver, Silver, Silver, Grey, Grey};
  for (int top : {0, 128})
    for (int i = 0; i < 8; ++i)
      EXPECT_TRUE(AllOf(Artwork(), {art::Divider.x + i, top, 1, 128}, columns[i])) << "divider column " << i;
}

TEST(MenuPicture, TitleButtonsHaveDoubleBlackFramesAndLetteredSilverFaces) {
  const Bitmap& b = Artwork();
  struct Title {
    const char* name;
    Rect rect;
    // Empty where no particular colour is required; such a title still has to pass the check for
    // mixed lettering.
    std::vector<int> colours;  // lettering colours that must appear
  };
  const Title titles[] = {{"slot machine", art::SlotMachineTitle, {}},
                          {"reversi", art::ReversiTitle, {Red, Blue, Black}},
                          {"pairs", art::PairsTitle, {}}};
  for (const Title& t : titles) {
    SCOPED_TRACE(t.name);
    const Rect r = Shift(t.rect, 0, 128);
    EXPECT_EQ(r.w, 80);
    EXPECT_EQ(r.h, 24);
    // Two black frames of one pixel each, at the edge and two pixels further in. The ring between
    // them is not checked.
    for (int inset : {0, 2}) {
      const Rect f{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
      EXPECT_TRUE(AllOf(b, {f.x, f.y, f.w, 1}, Black)) << "frame " << inset << " top";
      EXPECT_TRUE(AllOf(b, {f.x, f.y + f.h - 1, f.w, 1}, Black)) << "frame " << inset << " bottom";
      EXPECT_TRUE(AllOf(b, {f.x, f.y, 1, f.h}, Black)) << "frame " << inset << " left";
      EXPECT_TRUE(AllOf(b, {f.x + f.w - 1, f.y, 1, f.h}, Black)) << "frame " << inset << " right";
    }
    const Rect face{r.x + 3, r.y + 3, r.w - 6, r.h - 6};
    EXPECT_GE(Count(b, face, Silver), face.w * face.h / 2) << "silver face";
    EXPECT_GT(Count(b, face, White), 0) << "bevel highlight";
    EXPECT_GT(Count(b, face, Grey), 0) << "bevel shadow";
    // Collects the colours used inside the face. Its outermost ring is skipped, so that white and
    // grey lying only along that edge do not pass for lettering. Silver is the face itself, and
    // black is not counted either.
    std::set<int> letters;
    for (int y = face.y + 1; y < face.y + face.h - 1; ++y)
      for (int x = face.x + 1; x < face.x + face.w - 1; ++x)
        if (b.At(x, y) != Silver && b.At(x, y) != Black) letters.insert(b.At(x, y));
    EXPECT_GE(letters.size(), 2u) << "lettering of mixed colours";
    for (int c : t.colours) EXPECT_GT(Count(b, face, c), 5) << "lettering in " << Name(c);
  }
}

TEST(MenuPicture, LabelIsAFramedWhiteBoxWithBlackLettering) {
  const Bitmap& b = Artwork();
  const Rect r = Shift(art::MenuLabel, 0, 128);
  EXPECT_TRUE(AllOf(b, {r.x, r.y, r.w, 1}, Black));
  EXPECT_TRUE(AllOf(b, {r.x, r.y + r.h - 1, r.w, 1}, Black));
  EXPECT_TRUE(AllOf(b, {r.x, r.y, 1, r.h}, Black));
  EXPECT_TRUE(AllOf(b, {r.x + r.w - 1, r.y, 1, r.h}, Black));
  const Rect in{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  // The two counts fill the box only if nothing but white and black lies inside.
  EXPECT_EQ(Count(b, in, White) + Count(b, in, Black), in.w * in.h);
  EXPECT_GT(Count(b, in, Black), 40) << "the words CLICK THE TITLE !";
}

// ---------------------------------------------------------------------------
// Pressed key caps

TEST(PressedCaps, CapNSitsAtRowSixteenNAndIsItsKeyPushedIn) {
  const Bitmap& s = Sprites();
  const Bitmap& a = Artwork();
  // The number of a cap is also the index of its key in Keys, so the order of that table matters:
  // cap 10 is the decimal point and starts at row 160.
  for (int n = 0; n < art::PressedCapCount; ++n) {
    const Key& k = Keys[n];
    SCOPED_TRACE(std::string("cap ") + std::to_string(n) + " (" + k.name + ")");
    const Rect cap = art::PressedCap(n);
    ASSERT_EQ(cap.y, 16 * n);
    ASSERT_TRUE(s.Inside(cap));
    const Rect key = KeyAt(k);
    const Look look = ActiveLook(k.kind);
    // Along the top and left the background shows where the cap used to be.
    for (int x = 0; x < cap.w; ++x) EXPECT_EQ(s.At(x, cap.y), CheckerAt(key.x + x, key.y)) << Where(s, x, cap.y);
    // Sprite columns are counted from 0 here and below, so the caps have to lie along the bitmap's
    // left edge.
    for (int y = 0; y < cap.h; ++y) EXPECT_EQ(s.At(0, cap.y + y), CheckerAt(key.x, key.y + y)) << Where(s, 0, cap.y + y);
    // The outline moves one pixel right and down.
    EXPECT_TRUE(AllOf(s, {2, cap.y + 1, cap.w - 3, 1}, Black)) << "top outline, moved in";
    EXPECT_TRUE(AllOf(s, {1, cap.y + 2, 1, cap.h - 3}, Black)) << "left outline, moved in";
    EXPECT_TRUE(AllOf(s, {3, cap.y + 2, cap.w - 4, 1}, look.shadow)) << "dark edge along the top";
    EXPECT_TRUE(AllOf(s, {2, cap.y + 3, 1, cap.h - 4}, look.shadow)) << "dark edge along the left";
    // For a white highlight this compares the count with itself and passes whatever it is, because
    // white is a background colour too; the check on the face further down covers that case. For
    // any other highlight colour the count must be 0.
    EXPECT_EQ(Count(s, cap, look.highlight), look.highlight == White ? Count(s, cap, White) : 0) << "no highlight";
    EXPECT_TRUE(AllOf(s, {cap.w - 1, cap.y + 2, 1, cap.h - 3}, Black)) << "right outline";
    EXPECT_TRUE(AllOf(s, {2, cap.y + cap.h - 1, cap.w - 3, 1}, Black)) << "bottom outline";
    // Takes in the dark edge along the top and left as well as the face, but none of the outline.
    const Rect face{2, cap.y + 2, cap.w - 3, cap.h - 3};
    if (look.highlight == White) {
      // White is also the checkerboard; none of it may lie on the cap's face.
      EXPECT_EQ(Count(s, face, White), 0) << "no highlight";
    }
    // The glyph is the key's own, moved by one pixel.
    for (int y = key.y + 3; y < key.y + key.h - 3; ++y)
      for (int x = key.x + 3; x < key.x + key.w - 3; ++x) {
        // Compared both ways, so a missing glyph pixel fails as well as an extra one. The pixel at
        // offset (3,3) of the key has to turn up at offset (4,4) of the cap.
        const bool ink = a.At(x, y) == look.glyph;
        const int px = x - key.x + 1, py = cap.y + y - key.y + 1;
        EXPECT_EQ(s.At(px, py) == look.glyph, ink) << "glyph at " << Where(s, px, py) << " against " << Where(a, x, y);
      }
    EXPECT_GE(Count(s, face, look.face), 150) << "face colour " << Name(look.face);
    // Adds up to the whole area only when no fourth colour, such as a leftover highlight, is
    // there.
    EXPECT_EQ(Count(s, face, look.face) + Count(s, face, look.shadow) + Count(s, face, look.glyph), face.w * face.h)
        << "the face holds face, dark edge and glyph only";
  }
}

// ---------------------------------------------------------------------------
// Regions

TEST(Regions, SpritePiecesLieInsideTheSpriteBitmapWithoutOverlapping) {
  // The pieces by the names the contact sheet shows them by.
  const std::vector<artgen::NamedRegion> pieces = artgen::SpriteRegions();
  const Bitmap& s = Sprites();
  // Each piece is compared with those after it, which covers every pair once.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_TRUE(s.Inside(pieces[i].rect)) << pieces[i].name << " outside the sprite bitmap";
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      const Rect a = pieces[i].rect, b = pieces[j].rect;
      // Edges are exclusive, so pieces may touch: one from x 0 with width 24 and one from x 24 do
      // not overlap.
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << pieces[i].name << " overlaps " << pieces[j].name;
    }
  }
}

TEST(Regions, GamePiecesAreWhereTheGamesCopyThemFrom) {
  // The numbers the game screens use, against the names they use them by.
  const std::pair<Rect, Rect> cases[] = {
      {art::StopUpPicture(0), {380, 40, 24, 16}},   {art::StopUpPicture(1), {408, 40, 24, 16}},
      {art::StopUpPicture(2), {436, 40, 24, 16}},   {art::StartUpPicture, {436, 72, 24, 16}},
      {art::BetArrowsUpPicture, {408, 72, 16, 16}}, {art::StopPressedSprite, {24, 0, 24, 16}},
      {art::StartPressedSprite, {24, 16, 24, 16}},  {art::BetUpPressedSprite, {24, 32, 16, 8}},
      {art::BetDownPressedSprite, {24, 40, 16, 8}}, {art::DiscSprite(1, 0), {24, 48, 12, 12}},
      {art::DiscSprite(2, 3), {36, 84, 12, 12}},    {art::FaceIdleB, {24, 132, 24, 24}},
      {art::FaceCollapsed, {48, 228, 24, 24}},      {art::FaceWaving, {48, 276, 24, 24}},
      {art::CardPicture(1, 0), {48, 0, 16, 24}},    {art::CardPicture(8, 4), {112, 168, 16, 24}},
      {art::BoardSquare(1, 1), {216, 7, 12, 12}},   {art::BoardSquare(8, 8), {300, 91, 12, 12}},
      {art::CardCell(7, 3), {296, 80, 16, 24}},     {art::ReelWindow(2), {292, 4, 24, 32}},
  };
  // The second rectangle of each pair is written out in numbers, so a change to the regions fails
  // here even if the artwork was moved along with them. Where a first and a last piece are listed,
  // the step between pieces is fixed too: card kind 8, picture 4 lies at x 48 + 4 * 16 = 112 and y
  // 7 * 24 = 168.
  for (const auto& [got, want] : cases) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
  }
  // Rows are numbered from the bottom of the table upwards and lie 11 pixels apart: row 1 at 98,
  // row 9 at 98 - 8 * 11 = 10.
  const int tops[9] = {98, 87, 76, 65, 54, 43, 32, 21, 10};
  for (int order = 1; order <= 9; ++order) EXPECT_EQ(art::PayRowTop(order), tops[order - 1]) << "pay row " << order;
}

// ---------------------------------------------------------------------------
// Slot machine

// A framed white box that a field prints into: frame at the rectangle's edge,
// white inside it.
void ExpectPrintBox(const Bitmap& b, const Rect& r, const char* what) {
  // Tests the four frame lines only. What is inside is left to the callers, since a box may also
  // hold a printed sign.
  SCOPED_TRACE(what);
  EXPECT_TRUE(AllOf(b, {r.x, r.y, r.w, 1}, Black)) << "top frame";
  EXPECT_TRUE(AllOf(b, {r.x, r.y + r.h - 1, r.w, 1}, Black)) << "bottom frame";
  EXPECT_TRUE(AllOf(b, {r.x, r.y, 1, r.h}, Black)) << "left frame";
  EXPECT_TRUE(AllOf(b, {r.x + r.w - 1, r.y, 1, r.h}, Black)) << "right frame";
}

// A game's message line: white, in a frame just outside it.
void ExpectMessageLine(const Bitmap& b, const Rect& panel) {
  const Rect m = art::MessageLine;
  EXPECT_TRUE(AllOf(b, Art(panel, m), White)) << "message line";
  // The message line is the white area alone, so its frame is found by growing it one pixel on
  // each side.
  ExpectPrintBox(b, Art(panel, {m.x - 1, m.y - 1, m.w + 2, m.h + 2}), "message box frame");
}

TEST(SlotPanel, FieldBoxesAreWhiteWhereTheFieldsPrint) {
  const Bitmap& a = Artwork();
  const Rect panel = art::SlotMachinePanel;
  // The rectangles below are window coordinates of the running game; Art turns them into artwork
  // pixels of this panel.
  ExpectPrintBox(a, Art(panel, art::SlotBetBox), "bet box");
  ExpectPrintBox(a, Art(panel, art::SlotCreditBox), "credit box");
  ExpectPrintBox(a, Art(panel, art::SlotMessageBox), "message box");
  // Bet field: three cells from x 240 on; credit field: eight cells from x 240
  // to the $ sign; message field: ten cells from x 232.
  EXPECT_TRUE(AllOf(a, Art(panel, {240, 73, 23, 14}), White)) << "bet field";
  // Eight cells of 8 pixels reach from x 240 to 303, right up to the $ sign at 304. A drawn pixel
  // in this area would be overprinted by the credits.
  EXPECT_TRUE(AllOf(a, Art(panel, {240, 91, 64, 15}), White)) << "credit field";
  EXPECT_TRUE(AllOf(a, Art(panel, {232, 109, 80, 15}), White)) << "message field";
  EXPECT_GE(Count(a, Art(panel, {231, 73, 9, 14}), Black), 5) << "x sign left of the bet field";
  const Rect dollar = Art(panel, art::SlotDollarSign);
  // Fixes the panel's offset as well: window column 304 is artwork column 448.
  EXPECT_EQ(dollar.x, 304 + 144);
  int ink = 0;
  // Any pixel that is not white counts as ink, whatever its colour. The first and last row of the
  // rectangle are left out.
  for (int y = dollar.y + 1; y < dollar.y + dollar.h - 1; ++y)
    for (int x = dollar.x; x < dollar.x + dollar.w; ++x) ink += a.At(x, y) != White;
  EXPECT_GE(ink, 10) << "$ sign at x 304 to 309";
  EXPECT_TRUE(AllOf(a, Art(panel, {303, 91, 1, 15}), White)) << "nothing of the $ left of x 304";
  EXPECT_TRUE(AllOf(a, Art(panel, {310, 91, 2, 15}), White)) << "nothing of the $ right of x 309";
}

TEST(SlotPanel, ReelHousingIsBlackAroundTheReelWindows) {
  const Bitmap& a = Artwork();
  const Rect panel = art::SlotMachinePanel;
  const Rect housing = Art(panel, art::SlotReelHousing);
  for (int y = housing.y; y < housing.y + housing.h; ++y)
    for (int x = housing.x; x < housing.x + housing.w; ++x) {
      // The windows hold pictures of their own, so black is demanded only outside all of them.
      bool inWindow = false;
      for (int i = 0; i < art::ReelCount; ++i) inWindow |= Art(panel, art::ReelWindow(i)).Contains(x, y);
      if (!inWindow) {
        ASSERT_EQ(a.At(x, y), Black) << Where(a, x, y) << " in the reel housing";
      }
    }
  // The reel windows show the strip's top, as a reel at rest on slot 0.
  for (int i = 0; i < art::ReelCount; ++i)
    EXPECT_TRUE(SamePixels(a, Art(panel, art::ReelWindow(i)), Reels(), {0, 0, 24, 32})) << "reel " << i + 1;
}

struct ButtonCase {
  const char* name;
  // The two rectangles belong to different bitmaps, and mixing them up would compare unrelated
  // pixels.
  Rect up;       // artwork
  Rect pressed;  // sprite
  int face, highlight, pressedFace;
};

TEST(SlotPanel, ButtonsUpInThePanelAndPressedInTheSprites) {
  const Bitmap& a = Artwork();
  const Bitmap& s = Sprites();
  const ButtonCase cases[] = {
      {"STOP 1", art::StopUpPicture(0), art::StopPressedSprite, Red, Yellow, DarkRed},
      {"STOP 2", art::StopUpPicture(1), art::StopPressedSprite, Red, Yellow, DarkRed},
      {"STOP 3", art::StopUpPicture(2), art::StopPressedSprite, Red, Yellow, DarkRed},
      {"START", art::StartUpPicture, art::StartPressedSprite, Blue, Cyan, Navy},
      {"up arrow", {408, 72, 16, 8}, art::BetUpPressedSprite, Green, White, DarkGreen},
      {"down arrow", {408, 80, 16, 8}, art::BetDownPressedSprite, Green, White, DarkGreen},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect u = c.up;
    EXPECT_TRUE(AllOf(a, {u.x + 1, u.y, u.w - 2, 1}, Black)) << "top outline";
    EXPECT_TRUE(AllOf(a, {u.x + 1, u.y + u.h - 1, u.w - 2, 1}, Black)) << "bottom outline";
    EXPECT_TRUE(AllOf(a, {u.x, u.y + 1, 1, u.h - 2}, Black)) << "left outline";
    EXPECT_TRUE(AllOf(a, {u.x + u.w - 1, u.y + 1, 1, u.h - 2}, Black)) << "right outline";
    // The counts are lower bounds, which leave room for lettering and arrows: at 24 by 16 pixels
    // at least 76 must have the face colour, at 16 by 8 at least 25.
    EXPECT_GE(Count(a, u, c.face), u.w * u.h / 5) << "face " << Name(c.face);
    EXPECT_GT(Count(a, u, c.highlight), u.w / 2) << "highlight " << Name(c.highlight);
    const Rect p = c.pressed;
    EXPECT_TRUE(AllOf(s, {p.x + 2, p.y + 1, p.w - 3, 1}, Black)) << "pressed: top outline moved in";
    EXPECT_TRUE(AllOf(s, {p.x + 1, p.y + 2, 1, p.h - 3}, Black)) << "pressed: left outline moved in";
    EXPECT_GE(Count(s, p, c.pressedFace), p.w * p.h / 5) << "pressed face " << Name(c.pressedFace);
    EXPECT_EQ(Count(s, p, c.highlight), 0) << "pressed: no highlight";
    // Drawn over the button, the pressed picture's top row and left column,
    // where the button moved away from, show the panel behind the button.
    const int behind = a.At(u.x, u.y);
    // The button's outline leaves out its corners, so the corner pixel read just above already
    // shows the panel and serves as the colour to expect.
    EXPECT_TRUE(AllOf(s, {p.x, p.y, p.w, 1}, behind)) << "pressed: panel colour along the top";
    EXPECT_TRUE(AllOf(s, {p.x, p.y, 1, p.h}, behind)) << "pressed: panel colour along the left";
  }
}

TEST(SlotPanel, PayTableRowsSitInTheBoxesTheGameOutlines) {
  const Bitmap& a = Artwork();
  const Rect panel = art::SlotMachinePanel;
  const Rect table = Art(panel, art::SlotPayTable);
  ExpectPrintBox(a, table, "pay table frame");
  // Colours that must show in the three pictures of each row, from the bottom up.
  const std::vector<int> colours[9] = {{Red, DarkGreen}, {Red, DarkGreen}, {Red, DarkGreen},
                                       {Yellow},         {Blue},           {Green, Red},
                                       {Red},            {Black, White},   {Yellow, Red}};
  // Empty at first, so row 1 passes the comparison; after that each row is compared with the one
  // checked before it, which lies just below.
  std::vector<int> previous;
  for (int order = 1; order <= art::PayTableRows; ++order) {
    SCOPED_TRACE("pay row " + std::to_string(order));
    const int top = art::PayRowTop(order);
    // The highlight box runs from (178, top) to (228, top + 11).
    const Rect box = Art(panel, {178, top, 51, 12});
    // The area within the highlight box's own lines, 49 by 10 pixels.
    const Rect inside{box.x + 1, box.y + 1, box.w - 2, box.h - 2};
    for (int c : colours[order - 1]) EXPECT_GT(Count(a, inside, c), 3) << "picture colour " << Name(c);
    // The multiplier stands in the last 16 columns, to the right of the three pictures.
    EXPECT_GT(Count(a, {inside.x + 33, inside.y, inside.w - 33, inside.h}, DarkRed), 5) << "multiplier";
    // The box's own lines carry nothing of the row's pictures, so a box drawn
    // over them covers no part of a picture.
    for (int x = box.x; x < box.x + box.w; ++x) {
      // Boxes are 12 pixels high but rows only 11 apart, so the bottom line of one box is the top
      // line of the box below: row 2 ends at 87 + 11 = 98, where row 1 starts. Black is allowed in
      // the bottom line only, which in effect matters for row 1 alone, as no row below it checks
      // that line again.
      EXPECT_TRUE(a.At(x, box.y) == Silver || a.At(x, box.y) == White) << Where(a, x, box.y);
      EXPECT_TRUE(a.At(x, box.y + 11) == Silver || a.At(x, box.y + 11) == White || a.At(x, box.y + 11) == Black)
          << Where(a, x, box.y + 11);
    }
    const std::vector<int> row = Crop(a, inside);
    EXPECT_NE(row, previous) << "each row differs from the one below";
    previous = row;
  }
}

// ---------------------------------------------------------------------------
// Reel strip

constexpr char ReelCodes[] = "7654321543213211";

TEST(ReelStrip, SlotsHaveBlankTopRowsAndTheSameCodeGivesTheSamePicture) {
  const Bitmap& r = Reels();
  for (int k = 0; k < art::ReelSymbolCount; ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    // Slots are 28 rows high: 4 blank rows and then a symbol of 24. The sixteen slots fill rows 0
    // to 447.
    EXPECT_TRUE(AllOf(r, {0, 28 * k, 24, 4}, Black)) << "rows 0 to 3 of the slot";
    EXPECT_GT(24 * 24 - Count(r, art::ReelSymbol(k), Black), 80) << "symbol in rows 4 to 27";
    for (int j = 0; j < k; ++j) {
      const bool same = Crop(r, art::ReelSymbol(j)) == Crop(r, art::ReelSymbol(k));
      // Works in both directions. Slots 2 and 7 both have code 5 and must match exactly, while
      // slots with different codes must not share a picture.
      EXPECT_EQ(same, ReelCodes[j] == ReelCodes[k]) << "against slot " << j;
    }
  }
}

TEST(ReelStrip, SymbolsShowTheirColours) {
  const Bitmap& r = Reels();
  // Keyed by the symbol's code, not by slot. The lookup uses at(), so a code without an entry here
  // throws instead of passing unnoticed.
  const std::map<char, std::vector<int>> colours = {
      {'7', {Yellow, Red}}, {'6', {White, Black}}, {'5', {Red, DarkGreen}}, {'4', {Green, Red}},
      {'3', {Blue}},        {'2', {Yellow}},       {'1', {Red, DarkGreen}},
  };
  for (int k = 0; k < art::ReelSymbolCount; ++k)
    for (int c : colours.at(ReelCodes[k]))
      EXPECT_GT(Count(r, art::ReelSymbol(k), c), 6) << "slot " << k << " (code " << ReelCodes[k] << ") lacks " << Name(c);
}

TEST(ReelStrip, LastThirtyTwoRowsRepeatTheFirst) {
  // A reel window is 32 rows high and its top row goes up to 447, so it may reach down to row 478.
  // The repeated rows let it be read in one piece there, without wrapping round to the top.
  EXPECT_TRUE(SamePixels(Reels(), {0, 448, 24, 32}, Reels(), {0, 0, 24, 32}));
}

// ---------------------------------------------------------------------------
// Reversi

TEST(ReversiPanel, BoardSquaresAreLightGreyWithBlackTopAndLeftLines) {
  const Bitmap& a = Artwork();
  const Rect panel = art::ReversiPanel;
  for (int r = 1; r <= 8; ++r)
    for (int c = 1; c <= 8; ++c) {
      SCOPED_TRACE("square (" + std::to_string(c) + "," + std::to_string(r) + ")");
      // Squares are numbered from 1, column first.
      const Rect sq = Art(panel, art::BoardSquare(c, r));
      EXPECT_TRUE(AllOf(a, {sq.x, sq.y, 12, 1}, Black)) << "top grid line";
      EXPECT_TRUE(AllOf(a, {sq.x, sq.y, 1, 12}, Black)) << "left grid line";
      EXPECT_TRUE(AllOf(a, {sq.x + 1, sq.y + 1, 11, 11}, Silver)) << "light grey inside";
    }
  // A square brings only its top and left lines, so the last column and row need a closing line of
  // their own: 216 + 8 * 12 = 312 and 7 + 8 * 12 = 103. At 97 pixels, one more than the eight
  // squares, both lines include the corner where they meet.
  EXPECT_TRUE(AllOf(a, Art(panel, {312, 7, 1, 97}), Black)) << "frame line at x 312";
  EXPECT_TRUE(AllOf(a, Art(panel, {216, 103, 97, 1}), Black)) << "frame line at y 103";
}

TEST(ReversiPanel, FaceBoxAndMessageLineAreEmptyAndWhite) {
  const Bitmap& a = Artwork();
  const Rect panel = art::ReversiPanel;
  EXPECT_TRUE(AllOf(a, Art(panel, art::FaceBox), White)) << "face box";
  ExpectMessageLine(a, panel);
}

TEST(DiscSprites, EachIsABoardSquareWithItsDisc) {
  const Bitmap& s = Sprites();
  // Red and blue pixels per frame: the turning frames must show both colours,
  // the own colour winning towards frame 0.
  for (int p = 1; p <= 2; ++p) {
    // Player 1 is red and player 2 blue; the other player's colour is what shows on the back of
    // the disc.
    const int own = p == 1 ? Red : Blue, other = p == 1 ? Blue : Red;
    // Higher than any percentage, so that frame 0 passes the comparison at the end of the loop.
    int previousOwnShare = 1000;
    for (int f = 0; f < art::DiscFrameCount; ++f) {
      SCOPED_TRACE("disc of player " + std::to_string(p) + ", frame " + std::to_string(f));
      const Rect d = art::DiscSprite(p, f);
      EXPECT_TRUE(AllOf(s, {d.x, d.y, 12, 1}, Black)) << "top grid line";
      EXPECT_TRUE(AllOf(s, {d.x, d.y, 1, 12}, Black)) << "left grid line";
      // The disc must leave the corners of the square's grey inside free.
      for (const auto& [x, y] : {std::pair{1, 1}, {11, 1}, {1, 11}, {11, 11}})
        EXPECT_EQ(s.At(d.x + x, d.y + y), Silver) << "square corner " << Where(s, d.x + x, d.y + y);
      const int o = Count(s, d, own), t = Count(s, d, other);
      EXPECT_GT(o + t, 6) << "a disc is shown";
      if (f == 0) {
        EXPECT_EQ(t, 0) << "full disc in one colour";
      }
      if (f == 1 || f == 2) {
        EXPECT_GT(t, 0) << "the other side shows";
      }
      if (f == 3) {
        EXPECT_GT(t, o) << "mostly the other colour";
      }
      // The disc's own colour as a whole percentage of its coloured pixels: 30 own and 10 other
      // give 75. It may stay level from one frame to the next but must not rise, which keeps the
      // frames in turning order.
      const int share = 100 * o / (o + t);
      EXPECT_LE(share, previousOwnShare);
      previousOwnShare = share;
    }
  }
}

TEST(DiscSprites, FitTheBoardSquaresTheyAreDrawnOn) {
  // Around a disc every sprite pixel is the board square's own pixel.
  const Bitmap& s = Sprites();
  const Bitmap& a = Artwork();
  // One square serves for all, since the panel test holds all 64 to the same pattern.
  const Rect board = Art(art::ReversiPanel, art::BoardSquare(3, 4));
  for (int p = 1; p <= 2; ++p)
    for (int f = 0; f < art::DiscFrameCount; ++f) {
      const Rect d = art::DiscSprite(p, f);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
          // The grid lines in row and column 0, and the outermost ring of the grey inside. Any
          // difference here would show as a change in the board when a disc is drawn.
          const bool edge = x <= 1 || y <= 1 || x == 11 || y == 11;
          if (edge) {
            EXPECT_EQ(s.At(d.x + x, d.y + y), a.At(board.x + x, board.y + y)) << Where(s, d.x + x, d.y + y);
          }
        }
    }
}

TEST(RobotFaces, ElevenDistinctFacesOnTheFaceBoxWhite) {
  const Bitmap& s = Sprites();
  const std::vector<artgen::NamedRegion>& faces = artgen::RobotFaces();
  // An ASSERT, so that a wrong count is reported by itself before the faces are looked at one by
  // one.
  ASSERT_EQ(faces.size(), 11u);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE(faces[i].name);
    EXPECT_GT(24 * 24 - Count(s, faces[i].rect, White), 60) << "a robot is drawn";
    // More than 144 of the 576 pixels must be white, and the check above wants more than 60 that
    // are not, so neither an empty nor a filled square passes.
    EXPECT_GT(Count(s, faces[i].rect, White), 24 * 24 / 4) << "on the white of the face box";
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(Crop(s, faces[i].rect), Crop(s, faces[j].rect)) << "same picture as " << faces[j].name;
  }
  EXPECT_GT(Count(s, art::FaceSunglasses, Green) + Count(s, art::FaceSunglasses, DarkGreen), 4) << "green sunglasses";
  EXPECT_GT(Count(s, art::FaceGlasses, Red), 8) << "red spectacles";
}

// ---------------------------------------------------------------------------
// Pairs

TEST(PairsPanel, TableIsBlackAndTheMessageLineWhite) {
  const Bitmap& a = Artwork();
  const Rect panel = art::PairsPanel;
  EXPECT_TRUE(AllOf(a, Art(panel, art::CardTable), Black)) << "card table";
  ExpectMessageLine(a, panel);
}

// Counts the columns that hold at least one pixel other than black. Cards lie on black, so this is
// the visible width of the card.
int InkColumns(const Bitmap& s, const Rect& r) {
  int n = 0;
  for (int x = r.x; x < r.x + r.w; ++x) n += Count(s, {x, r.y, 1, r.h}, Black) < r.h;
  return n;
}

// A face's picture without its word, inside the card's lit and shaded edges,
// and the word's band below it, above the shaded bottom edge.
Rect CardPictureAlone(int kind) {
  const Rect face = art::CardPicture(kind, 0);
  // Thirteen columns and fifteen rows, which leaves out the card's outermost columns, its top row
  // and the black strip at its right.
  return {face.x + 1, face.y + 1, 13, 15};
}
Rect CardWordBand(int kind) {
  const Rect face = art::CardPicture(kind, 0);
  // Rows 16 to 21 of the card, over the full 15 columns, because the longest words need every one
  // of them.
  return {face.x, face.y + 16, 15, 6};
}

TEST(CardPictures, RightColumnAndBottomRowAreBlack) {
  const Bitmap& s = Sprites();
  // Kinds count from 1 but pictures from 0. Picture 0 is the face, 1 the face half turned, 2 the
  // card edge on, 3 the back half turned and 4 the back.
  for (int k = 1; k <= art::CardKindCount; ++k)
    for (int st = 0; st < art::CardStageCount; ++st) {
      const Rect c = art::CardPicture(k, st);
      EXPECT_TRUE(AllOf(s, {c.x + 15, c.y, 1, 24}, Black)) << "kind " << k << " picture " << st << ": right column";
      EXPECT_TRUE(AllOf(s, {c.x, c.y + 23, 16, 1}, Black)) << "kind " << k << " picture " << st << ": bottom row";
    }
}

TEST(CardPictures, BacksAreTheSameInEveryRowAndFacesDiffer) {
  const Bitmap& s = Sprites();
  // Kind 1 is the model for the turning backs, so the comparison starts at 2. From the edge-on
  // picture onwards a card must not give away which kind it is.
  for (int k = 2; k <= art::CardKindCount; ++k) {
    EXPECT_TRUE(SamePixels(s, art::CardPicture(k, 4), s, art::CardBack)) << "back of kind " << k;
    EXPECT_TRUE(SamePixels(s, art::CardPicture(k, 3), s, art::CardPicture(1, 3))) << "half-turned back of kind " << k;
    EXPECT_TRUE(SamePixels(s, art::CardPicture(k, 2), s, art::CardPicture(1, 2))) << "edge-on card of kind " << k;
    for (int j = 1; j < k; ++j) {
      EXPECT_NE(Crop(s, art::CardPicture(k, 0)), Crop(s, art::CardPicture(j, 0))) << "faces of kinds " << j << " and " << k;
      // Different words would already make the whole faces differ, so the pictures are compared
      // once more without them.
      EXPECT_NE(Crop(s, CardPictureAlone(k)), Crop(s, CardPictureAlone(j))) << "pictures of kinds " << j << " and " << k;
      EXPECT_NE(Crop(s, art::CardPicture(k, 1)), Crop(s, art::CardPicture(j, 1))) << "half-turned faces " << j << ", " << k;
    }
  }
  const std::set<int> rainbow = {Red, Yellow, Green, Cyan, Blue, Magenta};
  for (int c : rainbow) EXPECT_GT(Count(s, art::CardBack, c), 10) << "rainbow stripe " << Name(c);
}

// The colours of the letters in one column of a card's word band: whatever is
// not the white of the band or the card's own light grey and shaded edge.
std::set<int> InksAt(const Bitmap& s, const Rect& band, int x) {
  // A set, because two neighbouring letters can both have pixels in one column. Letters in white,
  // light grey or grey would go unseen here.
  std::set<int> inks;
  for (int y = band.y; y < band.y + band.h; ++y)
    if (const int c = s.At(x, y); c != White && c != Silver && c != Grey) inks.insert(c);
  return inks;
}

TEST(CardPictures, EveryLetterOfEachWordIsWholeInsideItsFace) {
  const Bitmap& s = Sprites();
  const std::string words[art::CardKindCount] = {"STAR", "MOON", "SUN", "EARTH", "PLANT", "ANIMAL", "HUMAN", "LOVE"};
  for (int k = 1; k <= art::CardKindCount; ++k) {
    SCOPED_TRACE(words[k - 1]);
    const Rect band = CardWordBand(k);
    // A black letter on the card's outermost column runs into the black
    // round the card and looks cut off.
    EXPECT_EQ(Count(s, {band.x, band.y, 1, band.h}, Black), 0) << "left edge";
    EXPECT_EQ(Count(s, {band.x + 14, band.y, 1, band.h}, Black), 0) << "right edge";
    EXPECT_TRUE(AllOf(s, {band.x, band.y, 14, 1}, White)) << "a blank row between the picture and the word";
    // Neighbouring letters differ in ink, so each letter is one run of
    // columns holding its ink; two letters may share a column.
    int letters = 0, first = -1, last = -1;
    std::set<int> before;
    for (int x = 0; x < 15; ++x) {
      const std::set<int> inks = InksAt(s, band, band.x + x);
      // A letter is counted in the column where its ink first appears. The columns {red}, {red},
      // {red, blue}, {blue} give two letters: red in the first and blue in the third. A letter
      // with an empty column inside it would be counted twice and fail.
      for (int c : inks) letters += !before.contains(c);
      if (!inks.empty()) {
        if (first < 0) first = x;
        last = x;
      }
      before = inks;
    }
    EXPECT_EQ(letters, static_cast<int>(words[k - 1].size()));
    // A word either takes all 15 columns or keeps to columns 1 to 13. Without any ink, first stays
    // -1 and both conditions fail.
    EXPECT_TRUE(last - first + 1 == 15 || (first >= 1 && last <= 13)) << "a word that can stands clear of both edges";
  }
}

TEST(CardPictures, TheAnimalIsPurpleAndOnlyTheHeartIsPink) {
  const Bitmap& s = Sprites();
  EXPECT_GT(Count(s, CardPictureAlone(6), Purple), 40);
  EXPECT_GT(Count(s, CardPictureAlone(8), Magenta), 40);
  // Stops at 7, since kind 8 is the heart itself.
  for (int k = 1; k < 8; ++k) EXPECT_EQ(Count(s, CardPictureAlone(k), Magenta), 0) << "kind " << k;
}

TEST(CardPictures, TurningFramesNarrowTowardsTheEdgeOnBar) {
  const Bitmap& s = Sprites();
  for (int k = 1; k <= art::CardKindCount; ++k) {
    SCOPED_TRACE("kind " + std::to_string(k));
    // Expected widths of the five pictures; -1 marks those that are only compared with their
    // neighbours below.
    const int widths[5] = {15, -1, -1, -1, 15};
    int w[5];
    for (int st = 0; st < 5; ++st) {
      w[st] = InkColumns(s, art::CardPicture(k, st));
      if (widths[st] > 0) {
        EXPECT_EQ(w[st], widths[st]) << "picture " << st << " is a whole card";
      }
    }
    // The width must shrink strictly to a bar of at most 2 columns and then grow strictly again;
    // 15, 9, 2, 9, 15 would pass. Two pictures in the wrong order fail here.
    EXPECT_LT(w[1], w[0]);
    EXPECT_LT(w[2], w[1]);
    EXPECT_LE(w[2], 2) << "edge-on bar";
    EXPECT_LT(w[2], w[3]);
    EXPECT_LT(w[3], w[4]);
    const Rect face = art::CardPicture(k, 0);
    EXPECT_GT(Count(s, face, Silver), 40) << "face on a light grey card";
    // The light falls from the top left, so the top edge is white and the right edge grey. The top
    // right corner pixel is in neither check.
    EXPECT_TRUE(AllOf(s, {face.x + 1, face.y, 13, 1}, White)) << "card lit along its top";
    EXPECT_TRUE(AllOf(s, {face.x + 14, face.y + 1, 1, 15}, Grey)) << "card shaded along its right";
  }
}

}  // namespace
