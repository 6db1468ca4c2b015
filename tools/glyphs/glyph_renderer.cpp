// Font lookup through fontconfig and glyph rendering with SDL_ttf.
#include "glyphs/glyph_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <iconv.h>

#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

#include "screen/text_layer.h"
#include "screen/utf8.h"

namespace screen {

namespace {

// Text cells take the half-width glyphs at 16 pixels, one pixel of leading above and below.
constexpr int CellFontSize = 16;
// Bold digits of this size fill the 16-pixel display with a little air.
constexpr int DisplayFontSize = 13;
static_assert(DisplayOverrun == 2 * DisplayFontSize);

// How many bytes the character takes in code page 932: the cells its glyph covers. The table
// carries the widths, so that no program asks iconv at run time, where the page's C library has
// no code page 932 to ask.
int Cp932Bytes(char32_t ch) {
  static iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error("iconv knows no code page 932, which the text cells' widths come from");
  }
  std::string in = EncodeUtf8(ch);
  char out[8];
  char* inPtr = in.data();
  char* outPtr = out;
  std::size_t inLeft = in.size();
  std::size_t outLeft = sizeof out;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
    return ch < 0x80 ? 1 : 2;  // not in the code page: shown as a full-width substitute
  }
  return static_cast<int>(outPtr - out);
}

std::string FindFont(const char* family, const char* style, const char* package) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string path;
  if (match != nullptr) {
    // fontconfig always offers something; only the family asked for will do.
    FcChar8* found = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(found), family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  if (path.empty()) {
    throw FontMissing(std::string("the font \"") + family + " " + style + "\" is not installed (Debian package " +
                      package + ")");
  }
  return path;
}

TTF_Font* OpenFont(const std::string& path, int size) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (font == nullptr) {
    throw FontMissing("cannot open the font " + path + ": " + TTF_GetError());
  }
  return font;
}

// The darkness of every pixel of a shaded rendering, black on white.
DisplayGlyph Darkness(SDL_Surface* text) {
  DisplayGlyph image;
  image.width = text->w;
  image.darkness.resize(static_cast<std::size_t>(text->w) * text->h);
  SDL_LockSurface(text);
  const SDL_Palette* palette = text->format->palette;
  for (int y = 0; y < text->h; ++y) {
    const auto* row = static_cast<const Uint8*>(text->pixels) + y * text->pitch;
    for (int x = 0; x < text->w; ++x) {
      const Uint8 grey = palette != nullptr ? palette->colors[row[x]].r : row[x];
      image.darkness[static_cast<std::size_t>(y) * text->w + x] = static_cast<std::uint8_t>(255 - grey);
    }
  }
  SDL_UnlockSurface(text);
  return image;
}

SDL_Surface* RenderShaded(TTF_Font* font, const std::string& utf8) {
  return TTF_RenderUTF8_Shaded(font, utf8.c_str(), SDL_Color{0, 0, 0, 255}, SDL_Color{255, 255, 255, 255});
}

}  // namespace

struct GlyphRenderer::Impl {
  // Closed here, so that a font opened before the other turns out missing is closed too.
  ~Impl() {
    if (cells != nullptr) TTF_CloseFont(cells);
    if (display != nullptr) TTF_CloseFont(display);
  }

  TTF_Font* cells = nullptr;
  TTF_Font* display = nullptr;
};

GlyphRenderer::GlyphRenderer() : impl_(std::make_unique<Impl>()) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    throw FontMissing(std::string("cannot start the font renderer: ") + TTF_GetError());
  }
  impl_->cells = OpenFont(FindFont("Unifont-JP", "Regular", "fonts-unifont"), CellFontSize);
  impl_->display = OpenFont(FindFont("DejaVu Sans", "Bold", "fonts-dejavu-core"), DisplayFontSize);
  TTF_SetFontHinting(impl_->display, TTF_HINTING_NORMAL);
}

GlyphRenderer::~GlyphRenderer() = default;

GlyphMask GlyphRenderer::CellGlyph(char32_t ch) {
  GlyphMask mask;
  mask.width = CellWidth * Cp932Bytes(ch);
  mask.on.assign(static_cast<std::size_t>(mask.width) * CellHeight, 0);
  // Solid rendering: no anti-aliasing, so every glyph keeps to its cells.
  SDL_Surface* glyph = TTF_RenderGlyph32_Solid(impl_->cells, static_cast<Uint32>(ch), SDL_Color{255, 255, 255, 255});
  if (glyph == nullptr) {
    return mask;
  }
  SDL_LockSurface(glyph);
  const int top = (CellHeight - glyph->h) / 2;
  for (int y = 0; y < glyph->h; ++y) {
    const auto* row = static_cast<const Uint8*>(glyph->pixels) + y * glyph->pitch;
    for (int x = 0; x < std::min(glyph->w, mask.width); ++x) {
      if (row[x] != 0 && top + y >= 0 && top + y < CellHeight) {
        mask.on[static_cast<std::size_t>(top + y) * mask.width + x] = 1;
      }
    }
  }
  SDL_UnlockSurface(glyph);
  SDL_FreeSurface(glyph);
  return mask;
}

DisplayGlyph GlyphRenderer::DisplayCharacter(char32_t ch, int& advance) {
  advance = 0;
  if (TTF_GlyphMetrics32(impl_->display, static_cast<Uint32>(ch), nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    throw FontMissing("the display's font has no metrics for U+" + std::to_string(static_cast<unsigned>(ch)));
  }
  SDL_Surface* text = RenderShaded(impl_->display, EncodeUtf8(ch));
  if (text == nullptr) {
    throw FontMissing(std::string("the display's font cannot render a character: ") + TTF_GetError());
  }
  DisplayGlyph glyph = Darkness(text);
  SDL_FreeSurface(text);
  return glyph;
}

int GlyphRenderer::DisplayHeight() { return TTF_FontHeight(impl_->display); }

void GlyphRenderer::RenderDisplay(std::string_view utf8, DisplayImage& out) {
  out.fill(0);
  constexpr int boxWidth = art::DisplayBox.w;
  constexpr int boxHeight = art::DisplayBox.h;
  // Only the right end can show, so a long entry is cut to what fills the box.
  const std::u32string chars = DecodeUtf8(utf8);
  std::size_t first = chars.size();
  int width = 0;
  while (first > 0 && width < boxWidth + DisplayOverrun) {
    --first;
    int advance = 0;
    if (TTF_GlyphMetrics32(impl_->display, static_cast<Uint32>(chars[first]), nullptr, nullptr, nullptr, nullptr,
                           &advance) == 0) {
      width += advance;
    }
  }
  std::string shown;
  for (std::size_t i = first; i < chars.size(); ++i) {
    shown += EncodeUtf8(chars[i]);
  }
  if (shown.empty()) {
    return;
  }
  SDL_Surface* text = RenderShaded(impl_->display, shown);
  if (text == nullptr) {
    return;
  }
  const DisplayGlyph image = Darkness(text);
  const int height = text->h;
  SDL_FreeSurface(text);
  const int left = boxWidth - DisplayRightMargin - image.width;
  const int top = (boxHeight - height) / 2;
  for (int y = 0; y < height; ++y) {
    if (top + y < 0 || top + y >= boxHeight) continue;
    for (int x = 0; x < image.width; ++x) {
      const int bx = left + x;
      if (bx < 0 || bx >= boxWidth) continue;
      out[static_cast<std::size_t>(top + y) * boxWidth + bx] = image.darkness[static_cast<std::size_t>(y) * image.width + x];
    }
  }
}

}  // namespace screen
