// Font lookup through fontconfig and glyph rendering with SDL_ttf.
#include "screen/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <strings.h>

#include "screen/startup_error.h"

namespace screen {

namespace {

// SDL_ttf and fontconfig are loaded when the fonts are first needed, once the window is on the
// screen: linked in, they and the dozen libraries they bring (FreeType, HarfBuzz, GLib, ...)
// added a sixth to the time the window took to appear.
struct FontLibrary {
  decltype(&TTF_WasInit) WasInit = nullptr;
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_SetFontHinting) SetFontHinting = nullptr;
  decltype(&TTF_RenderGlyph32_Solid) RenderGlyph32_Solid = nullptr;
  decltype(&TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
  decltype(&TTF_RenderUTF8_Shaded) RenderUTF8_Shaded = nullptr;
  decltype(&FcPatternCreate) PatternCreate = nullptr;
  decltype(&FcPatternAddString) PatternAddString = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
};

void* Open(const char* soname) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    throw StartupError(std::string("cannot load ") + soname + ": " + dlerror());
  }
  return library;
}

template <typename Function>
void Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) {
    throw StartupError(std::string("the font library has no ") + name);
  }
}

// Loaded once for the whole run, and never unloaded: fonts stay open until the program ends.
const FontLibrary& Library() {
  static const FontLibrary library = [] {
    FontLibrary f;
    void* ttf = Open("libSDL2_ttf-2.0.so.0");
    Find(ttf, "TTF_WasInit", f.WasInit);
    Find(ttf, "TTF_Init", f.Init);
    Find(ttf, "TTF_OpenFont", f.OpenFont);
    Find(ttf, "TTF_CloseFont", f.CloseFont);
    Find(ttf, "TTF_SetFontHinting", f.SetFontHinting);
    Find(ttf, "TTF_RenderGlyph32_Solid", f.RenderGlyph32_Solid);
    Find(ttf, "TTF_GlyphMetrics32", f.GlyphMetrics32);
    Find(ttf, "TTF_RenderUTF8_Shaded", f.RenderUTF8_Shaded);
    void* fc = Open("libfontconfig.so.1");
    Find(fc, "FcPatternCreate", f.PatternCreate);
    Find(fc, "FcPatternAddString", f.PatternAddString);
    Find(fc, "FcConfigSubstitute", f.ConfigSubstitute);
    Find(fc, "FcDefaultSubstitute", f.DefaultSubstitute);
    Find(fc, "FcFontMatch", f.FontMatch);
    Find(fc, "FcPatternGetString", f.PatternGetString);
    Find(fc, "FcPatternDestroy", f.PatternDestroy);
    return f;
  }();
  return library;
}

// Text cells take the half-width glyphs at 16 pixels, one pixel of leading above and below.
constexpr int CellFontSize = 16;
// Bold digits of this size fill the 16-pixel display with a little air.
constexpr int DisplayFontSize = 13;
constexpr int DisplayRightMargin = 2;

std::string FindFont(const char* family, const char* style) {
  const FontLibrary& fc = Library();
  FcPattern* pattern = fc.PatternCreate();
  fc.PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  fc.PatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
  fc.ConfigSubstitute(nullptr, pattern, FcMatchPattern);
  fc.DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc.FontMatch(nullptr, pattern, &result);
  fc.PatternDestroy(pattern);
  std::string path;
  if (match != nullptr) {
    // fontconfig always offers something; only the family asked for will do.
    FcChar8* found = nullptr;
    FcChar8* file = nullptr;
    if (fc.PatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(found), family) == 0 &&
        fc.PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
    }
    fc.PatternDestroy(match);
  }
  if (path.empty()) {
    throw StartupError(std::string("the font \"") + family + " " + style +
                       "\" is not installed (Debian package " +
                       (std::string(family).starts_with("Unifont") ? "fonts-unifont" : "fonts-dejavu-core") + ")");
  }
  return path;
}

TTF_Font* OpenFont(const std::string& path, int size) {
  TTF_Font* font = Library().OpenFont(path.c_str(), size);
  if (font == nullptr) {
    throw StartupError("cannot open the font " + path + ": " + TTF_GetError());
  }
  return font;
}

}  // namespace

struct Fonts::Impl {
  TTF_Font* cells = nullptr;
  TTF_Font* display = nullptr;
};

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {
  if (Library().WasInit() == 0 && Library().Init() != 0) {
    throw StartupError(std::string("cannot start the font renderer: ") + TTF_GetError());
  }
  impl_->cells = OpenFont(FindFont("Unifont-JP", "Regular"), CellFontSize);
  impl_->display = OpenFont(FindFont("DejaVu Sans", "Bold"), DisplayFontSize);
  Library().SetFontHinting(impl_->display, TTF_HINTING_NORMAL);
}

Fonts::~Fonts() {
  if (impl_->cells != nullptr) Library().CloseFont(impl_->cells);
  if (impl_->display != nullptr) Library().CloseFont(impl_->display);
}

const GlyphMask& Fonts::Glyph(char32_t ch) {
  auto [it, inserted] = glyphs_.try_emplace(ch);
  if (!inserted) {
    return it->second;
  }
  GlyphMask& mask = it->second;
  mask.width = CellWidth * CellWidthOf(ch);
  mask.on.assign(static_cast<std::size_t>(mask.width) * CellHeight, 0);
  // Solid rendering: no anti-aliasing, so every glyph keeps to its cells.
  SDL_Surface* glyph = Library().RenderGlyph32_Solid(impl_->cells, static_cast<Uint32>(ch), SDL_Color{255, 255, 255, 255});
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

void Fonts::RenderDisplay(std::string_view utf8, DisplayImage& out) {
  out.fill(0);
  constexpr int boxWidth = art::DisplayBox.w;
  constexpr int boxHeight = art::DisplayBox.h;
  // Only the right end can show, so a long entry is cut to what fills the box.
  const std::vector<CellChar> chars = SplitCells(utf8);
  std::size_t first = chars.size();
  int width = 0;
  while (first > 0 && width < boxWidth + 2 * DisplayFontSize) {
    --first;
    int advance = 0;
    if (Library().GlyphMetrics32(impl_->display, static_cast<Uint32>(chars[first].ch), nullptr, nullptr, nullptr, nullptr,
                           &advance) == 0) {
      width += advance;
    }
  }
  std::string shown;
  for (std::size_t i = first; i < chars.size(); ++i) {
    shown += EncodeUtf8(chars[i].ch);
  }
  if (shown.empty()) {
    return;
  }
  SDL_Surface* text = Library().RenderUTF8_Shaded(impl_->display, shown.c_str(), SDL_Color{0, 0, 0, 255},
                                            SDL_Color{255, 255, 255, 255});
  if (text == nullptr) {
    return;
  }
  SDL_LockSurface(text);
  const int left = boxWidth - DisplayRightMargin - text->w;
  const int top = (boxHeight - text->h) / 2;
  const SDL_Palette* palette = text->format->palette;
  for (int y = 0; y < text->h; ++y) {
    if (top + y < 0 || top + y >= boxHeight) continue;
    const auto* row = static_cast<const Uint8*>(text->pixels) + y * text->pitch;
    for (int x = 0; x < text->w; ++x) {
      const int bx = left + x;
      if (bx < 0 || bx >= boxWidth) continue;
      const Uint8 grey = palette != nullptr ? palette->colors[row[x]].r : row[x];
      out[static_cast<std::size_t>(top + y) * boxWidth + bx] = static_cast<std::uint8_t>(255 - grey);
    }
  }
  SDL_UnlockSurface(text);
  SDL_FreeSurface(text);
}

}  // namespace screen
