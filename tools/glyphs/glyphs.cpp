// Build tool: renders every glyph the program can show into the glyph table it carries.
//
//   quib-glyphs TABLE SOURCE...
//
// The text cells get every printable ASCII character, its full-width form, the kana and the
// Japanese punctuation (what ToFullWidth can make), and every other character written anywhere
// in the given sources, whose string literals are all the program prints. The display gets the
// characters of the calculator's numbers and "ERR", and the table is checked to compose them
// exactly as SDL_ttf renders the whole text; the table is rewritten only when it changes.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "glyphs/glyph_renderer.h"
#include "screen/glyph_table.h"
#include "screen/utf8.h"

namespace {

// Everything a number of the calculator is written with, and "ERR".
constexpr std::string_view DisplayCharacters = " +-.0123456789ER";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<char32_t> CellCharacters(const std::vector<std::string>& sources) {
  std::set<char32_t> set;
  for (char32_t ch = 0x20; ch <= 0x7E; ++ch) set.insert(ch);
  for (char32_t ch = 0xFF01; ch <= 0xFF5E; ++ch) set.insert(ch);
  for (char32_t ch = 0x3000; ch <= 0x30FF; ++ch) set.insert(ch);  // punctuation, hiragana, katakana
  set.insert(0xFFFD);                                              // what a malformed byte reads as
  for (const std::string& path : sources) {
    for (const char32_t ch : screen::DecodeUtf8(ReadFile(path))) {
      if (ch >= 0x80 && ch != 0xFFFD) set.insert(ch);
    }
  }
  return set;
}

std::string Describe(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool SameDisplay(screen::GlyphRenderer& renderer, const screen::GlyphTable& table, std::string_view text) {
  screen::DisplayImage live{}, composed{};
  renderer.RenderDisplay(text, live);
  table.RenderDisplay(text, composed);
  return live == composed;
}

void AddDisplay(screen::GlyphRenderer& renderer, screen::GlyphTable& table) {
  table.displayHeight = renderer.DisplayHeight();
  for (const char c : DisplayCharacters) {
    int advance = 0;
    screen::DisplayGlyph glyph = renderer.DisplayCharacter(static_cast<unsigned char>(c), advance);
    if (glyph.width != advance || static_cast<int>(glyph.darkness.size()) != glyph.width * table.displayHeight) {
      throw std::runtime_error("the display's glyph of '" + std::string(1, c) + "' does not keep within its advance");
    }
    table.display[static_cast<unsigned char>(c)] = std::move(glyph);
  }
  // A pair that does not compose at the plain step is kerned: the step that matches is kept.
  for (const char a : DisplayCharacters) {
    for (const char b : DisplayCharacters) {
      const std::string pair{a, b};
      if (SameDisplay(renderer, table, pair)) continue;
      bool found = false;
      for (int pixels = -4; pixels <= 4 && !found; ++pixels) {
        table.kerning[{static_cast<unsigned char>(a), static_cast<unsigned char>(b)}] = pixels;
        found = SameDisplay(renderer, table, pair);
      }
      if (!found) throw std::runtime_error("the display's text " + Describe(pair) + " cannot be composed from its glyphs");
    }
  }
  // Every text of three characters, and longer ones at random, long entries included.
  std::vector<std::string> checks;
  for (const char a : DisplayCharacters) {
    for (const char b : DisplayCharacters) {
      for (const char c : DisplayCharacters) checks.push_back({a, b, c});
    }
  }
  std::mt19937 random(18);
  for (int i = 0; i < 2000; ++i) {
    std::string text(1 + random() % 40, ' ');
    for (char& c : text) c = DisplayCharacters[random() % DisplayCharacters.size()];
    checks.push_back(text);
  }
  for (const std::string& text : checks) {
    if (!SameDisplay(renderer, table, text)) {
      throw std::runtime_error("the display's text " + Describe(text) + " cannot be composed from its glyphs");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: quib-glyphs TABLE SOURCE...\n";
    return 2;
  }
  try {
    screen::GlyphRenderer renderer;
    screen::GlyphTable table;
    for (const char32_t ch : CellCharacters(std::vector<std::string>(argv + 2, argv + argc))) {
      table.cells[ch] = renderer.CellGlyph(ch);
    }
    AddDisplay(renderer, table);
    const std::vector<unsigned char> bytes = screen::WriteGlyphTable(table);
    // Unchanged, the table keeps its time, so that the program is not embedded and linked again.
    std::ifstream old(argv[1], std::ios::binary);
    if (old && std::vector<unsigned char>(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()) == bytes) {
      return 0;
    }
    old.close();
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "quib-glyphs: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
