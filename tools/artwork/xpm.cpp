/*
 * Turns the text of an XPM picture into an Image of palette numbers without parsing the C around
 * it. The quoted strings are collected in order, and position alone gives their meaning: the
 * header, then the colour lines, then the pixel rows. LoadXpm passes a file's text to ParseXpm,
 * which puts the picture's name in front of any error met while parsing.
 */
#include "xpm.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace {

std::vector<std::string> QuotedStrings(const std::string& text) {
  std::vector<std::string> out;
  bool inComment = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (inComment) {
      if (text.compare(i, 2, "*/") == 0) {
        inComment = false;
        ++i;
      }
    } else if (text.compare(i, 2, "/*") == 0) {
      inComment = true;
      ++i;
    } else if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string::npos) throw std::runtime_error("unterminated string");
      out.push_back(text.substr(i + 1, end - i - 1));
      i = end;
    }
  }
  return out;
}

std::uint8_t ColourNumber(const std::string& value) {
  std::string lower;
  for (char ch : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (lower == "none") return Clear;
  if (lower.size() == 7 && lower[0] == '#') {
    const unsigned long v = std::stoul(lower.substr(1), nullptr, 16);
    // The casts keep the low eight bits: #12AB34 shifted right by 8 is 0x12AB, which leaves 0xAB
    // for green.
    const Rgb rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    for (int i = 0; i < 16; ++i)
      if (Palette[i] == rgb) return static_cast<std::uint8_t>(i);
  }
  throw std::runtime_error("colour not in the palette: " + value);
}

}  // namespace

Image ParseXpm(const std::string& text, const std::string& name) {
  try {
    const std::vector<std::string> s = QuotedStrings(text);
    if (s.empty()) throw std::runtime_error("no XPM header");
    int w = 0, h = 0, n = 0, cpp = 0;
    std::istringstream header(s[0]);
    header >> w >> h >> n >> cpp;
    if (!header || w <= 0 || h <= 0 || n <= 0 || cpp <= 0) throw std::runtime_error("bad XPM header");
    // Guards the indexing below: "16 8 3 1" needs 1 + 3 + 8 = 12 strings. Extra ones are ignored.
    if (s.size() < static_cast<std::size_t>(1 + n + h)) throw std::runtime_error("XPM is short of lines");

    std::map<std::string, std::uint8_t> colours;
    for (int i = 0; i < n; ++i) {
      const std::string& line = s[1 + i];
      // Cut by width, not read as a word, because a space can be a key.
      const std::string key = line.substr(0, cpp);
      std::istringstream rest(line.substr(cpp));
      std::string kind, value;
      while (rest >> kind >> value)
        if (kind == "c") colours[key] = ColourNumber(value);
      if (!colours.count(key)) throw std::runtime_error("colour line without a 'c' value");
    }

    Image img(w, h, Clear);
    for (int y = 0; y < h; ++y) {
      const std::string& row = s[1 + n + y];
      // The exact width keeps each substr below whole: with w = 4 and cpp = 2, the last key is
      // characters 6 and 7 of 8.
      if (row.size() != static_cast<std::size_t>(w * cpp)) throw std::runtime_error("row " + std::to_string(y) + " has the wrong width");
      for (int x = 0; x < w; ++x) {
        const auto it = colours.find(row.substr(x * cpp, cpp));
        if (it == colours.end()) throw std::runtime_error("undefined colour key in row " + std::to_string(y));
        // Set() skips Clear, and the picture starts out Clear anyway.
        img.Set(x, y, it->second);
      }
    }
    return img;
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": " + e.what());
  }
}

Image LoadXpm(const std::string& path) {
  std::ifstream f(path);
  if (!f) throw std::runtime_error("cannot read " + path);
  std::stringstream ss;
  // An empty file gives empty text, which ParseXpm rejects for having no header.
  ss << f.rdbuf();
  return ParseXpm(ss.str(), path);
}

}  // namespace artgen
