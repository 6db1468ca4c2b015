// The X names of the keys quib tells apart.
#include "screen/keys.h"

#include <array>

namespace screen {

namespace {

constexpr std::string_view CtrlPrefix = "ctrl+";

// Indexed by the value of Key, so the order must be that of the enumeration. A name added, removed
// or moved on one side alone shifts the names of the keys after it.
constexpr std::array<std::string_view, KeyCount> Names = {
    "0",     "1",       "2",           "3",        "4",           "5",         "6",         "7",
    "8",     "9",       "KP_0",        "KP_1",     "KP_2",        "KP_3",      "KP_4",      "KP_5",
    "KP_6",  "KP_7",    "KP_8",        "KP_9",     "period",      "comma",     "KP_Decimal", "plus",
    "KP_Add", "minus",  "KP_Subtract", "asterisk", "KP_Multiply", "slash",     "KP_Divide", "equal",
    "Return", "KP_Enter", "Escape",    "Delete",   "BackSpace",   "a",         "b",         "c",
    "d",     "e",       "f",           "g",        "h",           "i",         "j",         "k",
    "l",     "m",       "n",           "o",        "p",           "q",         "r",         "s",
    "t",     "u",       "v",           "w",        "x",           "y",         "z",         "Up",
    "Down",  "Left",    "Right",       "space",    "Menu",        "shift+F10",
};

}  // namespace

// The index is not checked: key must be one of the enumerators.
std::string_view KeyName(Key key) { return Names[static_cast<std::size_t>(key)]; }

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < Names.size(); ++i) {
    // Names must match exactly, including case: "return" is no key, "Return" is.
    if (Names[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string StrokeName(KeyStroke stroke) {
  std::string name(stroke.ctrl ? CtrlPrefix : "");
  return name += KeyName(stroke.key);
}

std::optional<KeyStroke> StrokeFromName(std::string_view name) {
  const bool ctrl = name.starts_with(CtrlPrefix);
  // Only one prefix is taken off, and the rest must be a listed name: "ctrl+KP_7" gives Pad7 with
  // ctrl set, while "ctrl+" alone gives nothing. "shift+F10" is a listed name as a whole, so it
  // needs no handling of its own.
  const std::optional<Key> key = KeyFromName(ctrl ? name.substr(CtrlPrefix.size()) : name);
  if (!key) return std::nullopt;
  return KeyStroke{*key, ctrl};
}

}  // namespace screen
