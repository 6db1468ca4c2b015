// Turning a mouse player's clicks into keys.
#include "tests/scenario/key_twins.h"

#include <algorithm>
#include <sstream>

#include "driver/scripted_input.h"

namespace scenario {

void KeyTwins::Script::Emit(std::int64_t time, const std::string& event, std::string& out) {
  // The ups that come first go first, so that the times never go back.
  std::sort(ups.begin(), ups.end());
  while (!ups.empty() && ups.front().first <= time) {
    out += driver::FormatTime(ups.front().first) + ups.front().second + "\n";
    ups.erase(ups.begin());
  }
  out += driver::FormatTime(time) + event + "\n";
}

std::string KeyTwins::Keys(const std::string& lines) {
  std::istringstream in(lines);
  std::string keys;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first.empty() || first[0] == '#' || first == "clock") {
      keys += line + "\n";
      clicked += line + "\n";
      continue;
    }
    now_ = first[0] == '+' ? now_ + driver::ParseMilliseconds(first.substr(1)).value()
                           : driver::ParseMilliseconds(first).value();
    std::string rest;
    std::getline(words, rest);
    std::istringstream event(rest);
    std::string name, button;
    int x = 0, y = 0, hold = 60;
    event >> name >> button >> x >> y;
    if (!(event >> hold)) hold = 60;
    const std::optional<KeyPress> key =
        name == "click" && button == "left" ? toKey_({x, y}) : std::optional<KeyPress>();
    if (!key) {
      if (name == "click") unmapped.push_back(line);
      keys_.Emit(now_, rest, keys);
      clicked_.Emit(now_, rest, clicked);
      continue;
    }
    // The keys that bring the cursor, at the very moment of the move, so that they wake the
    // program no sooner than the click would; then the key (the press follows once the move has
    // settled, as a click's does), up when the click's release is.
    for (const std::string& b : key->before) keys_.Emit(now_, " key " + b + " 0", keys);
    const std::int64_t down = key->keypad ? now_ + 100 : now_;
    const std::int64_t up = now_ + 100 + std::int64_t{hold} * 1000;
    keys_.Emit(down, " keydown " + key->key, keys);
    keys_.ups.push_back({up, " keyup " + key->key});
    if (key->keypad) {
      // The keypad's keys are typed in both runs: the calculator's own keyboard is not what differs.
      clicked_.Emit(down, " keydown " + key->key, clicked);
      clicked_.ups.push_back({up, " keyup " + key->key});
    } else {
      clicked_.Emit(now_, " click left " + std::to_string(key->at.x) + " " + std::to_string(key->at.y) + " " +
                              std::to_string(hold),
                    clicked);
    }
  }
  typed += keys;
  return keys;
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
