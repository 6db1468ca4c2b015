// The keys of the keyboard that quib tells apart, by the names the X window system gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screen {

// Every backend reports a key as one of these; a key not listed is not reported at all.
enum class Key : std::uint8_t {
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Pad0, Pad1, Pad2, Pad3, Pad4, Pad5, Pad6, Pad7, Pad8, Pad9,
  Period, Comma, PadDecimal,
  Plus, PadAdd, Minus, PadSubtract, Asterisk, PadMultiply, Slash, PadDivide,
  Equal, Return, PadEnter, Escape, Delete, BackSpace,
  LetterA, LetterB, LetterC, LetterD, LetterE, LetterF, LetterG, LetterH, LetterI, LetterJ, LetterK, LetterL,
  LetterM, LetterN, LetterO, LetterP, LetterQ, LetterR, LetterS, LetterT, LetterU, LetterV, LetterW, LetterX,
  LetterY, LetterZ,
};
constexpr int KeyCount = static_cast<int>(Key::LetterZ) + 1;

// A key as it goes down: which, and whether Ctrl was held.
struct KeyStroke {
  Key key = Key::Digit0;
  bool ctrl = false;
  bool operator==(const KeyStroke&) const = default;
};

// The X key name ("KP_7", "asterisk", "Return", "x").
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// "ctrl+" before the name while Ctrl is held, as xdotool writes it.
std::string StrokeName(KeyStroke stroke);
std::optional<KeyStroke> StrokeFromName(std::string_view name);

}  // namespace screen
