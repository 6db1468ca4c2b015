// Playing a game by keys alone beside the same game clicked: a mouse player's lines, turned into
// the keys that press the same places, with the clicks on those places kept for a second run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/scenario/harness.h"

namespace scenario {

// What a key does for a click: the key and where it presses, and the keys typed with it, before
// it, that move the cursor there. A key of the calculator's keypad goes to the keypad's own queue
// instead: it is typed as the press would be made, with no move, in both runs (the keypad's own
// keyboard is tested beside its clicks elsewhere).
struct KeyPress {
  std::string key;
  Point at;
  std::vector<std::string> before = {};
  bool keypad = false;
};
// The key for a click at a place; none keeps the click (the test then fails: keys alone).
using ClickToKey = std::function<std::optional<KeyPress>(Point clicked)>;

class KeyTwins {
 public:
  explicit KeyTwins(ClickToKey toKey) : toKey_(std::move(toKey)) {}
  // The lines for the run by keys; the clicks go to clicked. Times may be absolute or "+D".
  std::string Keys(const std::string& lines);
  std::string clicked;
  std::vector<std::string> unmapped;  // clicks no key makes
  std::string typed;                  // every line given to the run by keys

 private:
  // One run's script as it is written: the keys' ups wait for their time among the lines to come.
  struct Script {
    std::vector<std::pair<std::int64_t, std::string>> ups;
    void Emit(std::int64_t time, const std::string& event, std::string& out);
  };
  ClickToKey toKey_;
  Script keys_, clicked_;
  std::int64_t now_ = 0;  // microseconds
};

// The trace without the keyboard cursor's lines.
std::string WithoutCursor(const std::string& trace);

}  // namespace scenario
