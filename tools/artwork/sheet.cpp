/*
 * Lays the three bitmaps and the icon side by side on one dark sheet, with their regions outlined
 * and labelled. ContactSheet works out the sizes and moves x along, and Place draws each column:
 * title, enlarged picture, then outlines and tags on top. Region rectangles are in bitmap pixels
 * and are multiplied by Scale before they meet sheet coordinates.
 */
#include "sheet.h"

#include <algorithm>
#include <string>

#include "font.h"

namespace artgen {

namespace {

constexpr int Scale = 4;
// Must leave room for the titles, which start 14 pixels above each picture.
constexpr int Margin = 24;
constexpr std::uint32_t Backdrop = 0xff303040;
constexpr std::uint32_t Outline = 0xffff8000;
constexpr std::uint32_t TagInk = 0xffffffff;
constexpr std::uint32_t TagBack = 0xc0000000;

void Blend(RgbaImage& img, int x, int y, std::uint32_t c) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  // The top byte of c is its weight and the result is opaque. TagBack weighs 0xc0 = 192, so a
  // white channel under it becomes 255 * 63 / 255 = 63.
  const std::uint32_t a = c >> 24;
  std::uint32_t& d = img.pixels[static_cast<std::size_t>(y) * img.width + x];
  auto mix = [&](int shift) {
    const std::uint32_t s = (c >> shift) & 0xff, t = (d >> shift) & 0xff;
    return ((s * a + t * (255 - a)) / 255) << shift;
  };
  d = 0xff000000u | mix(16) | mix(8) | mix(0);
}

// Writes text in the tiny font at `zoom` sheet pixels per font pixel.
int Text(RgbaImage& img, int x, int y, const std::string& s, std::uint32_t ink, int zoom) {
  const Font& f = TinyFont();
  int cx = x;
  for (char ch : s) {
    // Each byte is looked up as one character, and the unsigned step keeps bytes above 127 from
    // turning into huge code points.
    const auto& g = f.Glyph(static_cast<char32_t>(static_cast<unsigned char>(ch)));
    for (std::size_t r = 0; r < g.size(); ++r)
      for (std::size_t c = 0; c < g[r].size(); ++c)
        if (g[r][c] == '#') img.Fill(cx + static_cast<int>(c) * zoom, y + static_cast<int>(r) * zoom, zoom, zoom, ink);
    // The first row sets the advance, plus one blank column: a glyph 3 wide at zoom 2 moves on by
    // 8.
    cx += (static_cast<int>(g[0].size()) + 1) * zoom;
  }
  return cx - x;
}

int TextWidth(const std::string& s, int zoom) {
  std::u32string u(s.begin(), s.end());
  return (TinyFont().TextWidth(u) + 1) * zoom;
}

void Place(RgbaImage& sheet, const Image& bmp, const std::vector<NamedRegion>& regions, int ox, int oy,
           const std::string& title) {
  Text(sheet, ox, oy - 14, title, 0xffffff80, 2);
  const RgbaImage big = Upscale(bmp, Scale);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) sheet.Set(ox + x, oy + y, big.pixels[static_cast<std::size_t>(y) * big.width + x]);
  for (const NamedRegion& r : regions) {
    const int x0 = ox + r.rect.x * Scale, y0 = oy + r.rect.y * Scale;
    const int w = r.rect.w * Scale, h = r.rect.h * Scale;
    for (int i = 0; i < w; ++i) {
      Blend(sheet, x0 + i, y0, Outline);
      Blend(sheet, x0 + i, y0 + h - 1, Outline);
    }
    for (int j = 0; j < h; ++j) {
      Blend(sheet, x0, y0 + j, Outline);
      Blend(sheet, x0 + w - 1, y0 + j, Outline);
    }
    // At four times enlargement, 200 sheet pixels means a region at least 50 bitmap pixels wide.
    const int zoom = w >= 200 ? 2 : 1;
    const int tw = TextWidth(r.name, zoom);
    // The backing goes down before the text, or it would darken the ink; it is 7 rows high at zoom
    // 1 and 13 at zoom 2.
    for (int j = 0; j < 6 * zoom + 1; ++j)
      for (int i = 0; i < tw + 1; ++i) Blend(sheet, x0 + 1 + i, y0 + 1 + j, TagBack);
    Text(sheet, x0 + 2, y0 + 2, r.name, TagInk, zoom);
  }
}

}  // namespace

RgbaImage ContactSheet(const Bitmaps& b) {
  const int aw = b.artwork.Width() * Scale, ah = b.artwork.Height() * Scale;
  const int sw = b.sprites.Width() * Scale, sh = b.sprites.Height() * Scale;
  const int rw = b.reels.Width() * Scale, rh = b.reels.Height() * Scale;
  const int iw = b.icon.Width() * Scale;
  const int width = Margin + aw + Margin + sw + Margin + rw + Margin + iw + Margin;
  // The icon column is not counted. A 32 x 32 icon needs 128 + 8 + 32 = 168 rows, and Set would
  // silently cut it off on a shorter sheet.
  const int height = Margin + std::max({ah, sh, rh}) + Margin;
  RgbaImage sheet(width, height, Backdrop);
  int x = Margin;
  Place(sheet, b.artwork, ArtworkRegions(), x, Margin, "ARTWORK.BMP");
  x += aw + Margin;
  Place(sheet, b.sprites, SpriteRegions(), x, Margin, "SPRITES.BMP");
  x += sw + Margin;
  Place(sheet, b.reels, ReelRegions(), x, Margin, "REELS.BMP");
  x += rw + Margin;
  Place(sheet, b.icon, {}, x, Margin, "ICON");
  // The icon again at 1x under its enlargement, as a desktop shows it.
  const RgbaImage small = Upscale(b.icon, 1);
  // The enlarged icon's width iw is used as its height here, which relies on a square icon.
  for (int j = 0; j < small.height; ++j)
    for (int i = 0; i < small.width; ++i) sheet.Set(x + i, Margin + iw + 8 + j, small.pixels[static_cast<std::size_t>(j) * small.width + i]);
  return sheet;
}

}  // namespace artgen
