// Turning a mouse player's clicks into keys.
#include "tests/scenario/key_twins.h"

#include <sstream>

namespace scenario {

namespace {

std::string Ms(std::int64_t micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(micros / 1000),
                static_cast<long long>(micros % 1000 / 10));
  return text;
}

std::int64_t ParseMs(const std::string& text) {
  const std::size_t point = text.find('.');
  std::int64_t micros = std::stoll(text.substr(0, point)) * 1000;
  if (point != std::string::npos) {
    std::string fraction = text.substr(point + 1);
    fraction.resize(2, '0');
    micros += std::stoll(fraction) * 10;
  }
  return micros;
}

}  // namespace

std::string KeyTwins::Keys(const std::string& lines) {
  std::istringstream in(lines);
  std::ostringstream keys;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first.empty() || first[0] == '#' || first == "clock") {
      keys << line << "\n";
      clicked += line + "\n";
      continue;
    }
    now_ = first[0] == '+' ? now_ + ParseMs(first.substr(1)) : ParseMs(first);
    std::string rest;
    std::getline(words, rest);
    std::istringstream event(rest);
    std::string name, button;
    int x = 0, y = 0, hold = 60;
    event >> name >> button >> x >> y;
    if (!(event >> hold)) hold = 60;
    const std::string at = Ms(now_);
    std::string out;
    if (name == "click" && button == "left") {
      const std::optional<KeyPress> key = toKey_({x, y});
      if (!key) {
        unmapped.push_back(line);
        out = at + rest + "\n";
        clicked += out;
      } else {
        // The keys that bring the cursor, just before; then the key at the moment of the move
        // (the press follows once it has settled, as a click's does), up when the click's release is.
        std::int64_t before = now_ - 1000;
        for (const std::string& b : key->before) {
          out += Ms(before) + " key " + b + " 0\n";
          before += 50;
        }
        const std::int64_t down = key->keypad ? now_ + 100 : now_;
        out += Ms(down) + " keydown " + key->key + "\n";
        out += Ms(now_ + 100 + std::int64_t{hold} * 1000) + " keyup " + key->key + "\n";
        // The keypad's keys are typed in both runs: the calculator's own keyboard is not what differs.
        clicked += key->keypad ? out
                               : at + " click left " + std::to_string(key->at.x) + " " + std::to_string(key->at.y) +
                                     " " + std::to_string(hold) + "\n";
      }
    } else {
      out = at + rest + "\n";
      clicked += out;
    }
    keys << out;
  }
  typed += keys.str();
  return keys.str();
}

std::string WithoutCursor(const std::string& trace) {
  std::istringstream in(trace);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.find(" cursor ") != std::string::npos && line.find('"') == std::string::npos) continue;
    out += line + "\n";
  }
  return out;
}

}  // namespace scenario
