// The calculator engine: registers, the key rules, and the number format in both directions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calculator {

// The longest entry the keypad takes; a digit or point beyond it is ignored.
inline constexpr std::size_t MaxEntryLength = 1000;

struct Registers {
  std::string entryText;
  std::string middleText;
  std::string leftText;
  float accumulator = 0;
  float rightOperand = 0;
  std::string repeatOperator;
  int pointTyped = 0;

  // What AC and the error trap empty; accumulator, rightOperand and repeatOperator survive.
  void Clear();
};

struct KeyOutcome {
  bool taken = false;
  std::optional<std::string> display;  // the text to show, when the key changes the display
};

// key and previous are key codes: '0'..'9', '.', '+', '-', '*', '/', '=', 'A', 'C';
// a blank (' ' or '\0') is a gap of the keypad. A failing key throws quib::RunTimeError
// in the middle of its rule, leaving what the rule wrote so far.
KeyOutcome ApplyKey(Registers& registers, char key, char previous);

std::string NumberToText(float value);

// Throws quib::RunTimeError for "-." and for numbers beyond the double range.
double TextToNumber(std::string_view text);

// What a copy of the display puts into the clipboard: the number without the display's padding.
std::string CopiedText(std::string_view display);

// The key codes that enter a pasted number as if it were typed: surrounding spaces, grouping
// commas, thin spaces and apostrophes are left out, a leading minus sign becomes the minus key.
// Nothing when the text is not a plain number (no digit, a second point, an exponent, a word).
std::optional<std::string> PastedKeys(std::string_view text);

}  // namespace calculator
