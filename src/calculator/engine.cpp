// The calculator engine. Numbers travel between keys as texts; only an evaluation turns
// them into single-precision values, and its result is written back as text at once.
#include "calculator/engine.h"

#include <clocale>
#include <locale.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

#include "core/run_time_error.h"

// Every +, -, * and / must be rounded to single precision on its own. With excess precision
// (x87 extended registers) or fast-math, chains of operations would be rounded differently.
static_assert(FLT_EVAL_METHOD == 0, "float operations must be evaluated in float");
#ifdef __FAST_MATH__
#error "the calculator relies on IEEE single-precision rounding; do not build it with fast-math"
#endif

namespace calculator {

void Registers::Clear() {
  entryText.clear();
  middleText.clear();
  leftText.clear();
  pointTyped = 0;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsOperatorKey(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

bool IsOperator(std::string_view text) { return text.size() == 1 && IsOperatorKey(text[0]); }

[[noreturn]] void Overflow(const char* what) { throw quib::RunTimeError(what); }

// The C library's conversions with '.' as the decimal point, whatever locale the program runs
// in: the C locale for this thread while one lives.
class InCLocale {
 public:
  InCLocale() : previous_(uselocale(CLocale())) {}
  ~InCLocale() { uselocale(previous_); }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
  }
  locale_t previous_;
};

// Applies the reading rules, cutting out the numeral in the plain form strtod reads:
// [-]digits[.digits][e[-]digits]. It never holds "inf", "nan" or a hexadecimal prefix, since it
// is built from decimal digits only. Returns false when the text reads as 0 without being a
// numeral (empty, spaces, a lone point or sign, an operator, a leading non-digit).
bool ScanNumeral(std::string_view text, std::string& numeral) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  // Only the text up to the first space is read.
  text = text.substr(0, text.find(' '));

  auto digitAt = [&](std::size_t i) { return i < text.size() && IsDigit(text[i]); };
  const char first = text[0];
  if (first == '.' && !digitAt(1)) return false;
  if ((first == '+' || first == '-') && !digitAt(1) && !(text.size() > 1 && text[1] == '.')) {
    return false;
  }
  if (!IsDigit(first) && first != '.' && first != '+' && first != '-') return false;

  std::size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = (text[i++] == '-');

  std::string_view whole, fraction;
  std::size_t begin = i;
  while (digitAt(i)) ++i;
  whole = text.substr(begin, i - begin);
  if (i < text.size() && text[i] == '.') {
    begin = ++i;
    while (digitAt(i)) ++i;
    fraction = text.substr(begin, i - begin);
  }
  // "-." and "+." pass the tests above but carry no digit to read.
  if (whole.empty() && fraction.empty()) Overflow("a number without digits cannot be read");

  // The exponent counts only when a digit follows its letter (and optional sign);
  // otherwise the number ends before the letter, as "12E" reads 12.
  bool exponentNegative = false;
  std::string_view exponent;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    bool minus = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) minus = (text[j++] == '-');
    std::size_t digitsBegin = j;
    while (digitAt(j)) ++j;
    if (j > digitsBegin) {
      exponentNegative = minus;
      exponent = text.substr(digitsBegin, j - digitsBegin);
    }
  }

  numeral.clear();
  if (negative) numeral += '-';
  numeral += whole.empty() ? std::string_view("0") : whole;
  if (!fraction.empty()) {
    numeral += '.';
    numeral += fraction;
  }
  if (!exponent.empty()) {
    numeral += exponentNegative ? "e-" : "e";
    numeral += exponent;
  }
  return true;
}

// Reads the numeral as the nearest T (ties to even), straight from its decimal digits so the
// value is rounded once. A value too large for T is an error; one too small becomes 0.
template <typename T>
T ReadNumeral(const std::string& numeral, const char* overflowMessage) {
  const char* const begin = numeral.c_str();
  char* end = nullptr;
  T value{};
  {
    const InCLocale c;
    if constexpr (std::is_same_v<T, float>) {
      value = std::strtof(begin, &end);
    } else {
      value = std::strtod(begin, &end);
    }
  }
  if (end != begin + numeral.size()) Overflow(overflowMessage);
  // The numeral never spells an infinity, so one is a value beyond the range. Below the range
  // the C library flags even a subnormal result, which is kept: only what rounds past the
  // least subnormal is out of range, and that is 0 already.
  if (!std::isfinite(value)) Overflow(overflowMessage);
  return value;
}

// What an evaluation stores in accumulator or rightOperand: the text read straight to the
// nearest single. Going through double first would round twice and could land on the
// other neighbour (or overflow) when the text lies just beside a halfway point.
float ReadSingle(std::string_view text) {
  std::string numeral;
  if (!ScanNumeral(text, numeral)) return 0.0F;
  return ReadNumeral<float>(numeral, "a number exceeds the single-precision range");
}

float Evaluate(char op, float left, float right) {
  float result = 0;
  switch (op) {
    case '+': result = left + right; break;
    case '-': result = left - right; break;
    case '*': result = left * right; break;
    case '/':
      if (right == 0) Overflow(left == 0 ? "zero divided by zero" : "division by zero");
      result = left / right;
      break;
  }
  // The operands are finite, so an infinite result means the exact value rounded beyond
  // the largest single: an overflow. A result too small simply rounds towards 0.
  if (!std::isfinite(result)) Overflow("a result exceeds the single-precision range");
  return result;
}

KeyOutcome Shown(std::string text) { return KeyOutcome{true, std::move(text)}; }
KeyOutcome TakenSilently() { return KeyOutcome{true, std::nullopt}; }
KeyOutcome Ignored() { return KeyOutcome{false, std::nullopt}; }

KeyOutcome Digit(Registers& r, char key) {
  if (r.middleText.empty() && r.entryText == "-") {
    r.entryText = {'-', key};
  } else if (IsOperator(r.entryText)) {
    r.leftText = std::move(r.middleText);
    r.middleText = std::move(r.entryText);
    r.entryText = std::string(1, key);
  } else if (r.entryText.empty() || r.entryText == "0") {
    r.entryText = std::string(1, key);
  } else {
    if (r.entryText.size() >= MaxEntryLength) return Ignored();
    r.entryText += key;
  }
  return Shown(r.entryText);
}

KeyOutcome Point(Registers& r) {
  if (r.pointTyped == 1) return Ignored();
  if (r.middleText.empty() && r.entryText == "-") {
    r.entryText = std::string("-.");
  } else if (IsOperator(r.entryText)) {
    r.leftText = std::move(r.middleText);
    r.middleText = std::move(r.entryText);
    r.entryText = std::string(1, '.');
  } else if (r.entryText.empty() || r.entryText == "0") {
    r.entryText = std::string(1, '.');
  } else {
    if (r.entryText.size() >= MaxEntryLength) return Ignored();
    r.entryText += '.';
  }
  r.pointTyped = 1;
  return Shown(r.entryText);
}

KeyOutcome Operator(Registers& r, char key) {
  if (r.entryText.empty() || IsOperator(r.entryText)) {
    if (r.entryText.empty() && IsOperator(r.middleText)) {
      // C has just dropped the right operand of a waiting step ("5 + 3 C"). The new operator
      // replaces the waiting one; kept in entryText, the next digit would shift the old
      // operator into leftText and lose the left operand (5 + 3 C x 2 = would give 0).
      r.middleText = std::string(1, key);
    } else {
      r.entryText = std::string(1, key);
    }
    return TakenSilently();
  }
  r.accumulator = ReadSingle(r.leftText);
  r.rightOperand = ReadSingle(r.entryText);
  if (IsOperator(r.middleText)) {
    r.rightOperand = Evaluate(r.middleText[0], r.accumulator, r.rightOperand);
  }
  r.leftText.clear();
  r.middleText = NumberToText(r.rightOperand);
  r.entryText = std::string(1, key);
  r.pointTyped = 0;
  return Shown(r.middleText);
}

KeyOutcome Equals(Registers& r, char previous) {
  // Read on every "=", only to see whether a lone negative entry stands; it is not stored,
  // so it is not held to the single-precision range.
  const double v = TextToNumber(r.entryText);
  if (r.middleText.empty() && v < 0) r.middleText = std::string(1, '+');
  if (r.middleText.empty()) return TakenSilently();
  if (previous != '=' && IsOperator(r.entryText)) {
    // "5 + =": the operator has no right operand yet, so the number shown (the result text
    // in middleText) stands on both sides, as on a pocket calculator: 5 + = gives 10.
    r.accumulator = ReadSingle(r.middleText);
    r.rightOperand = r.accumulator;
    r.repeatOperator = r.entryText;
  } else if (previous != '=') {
    r.accumulator = ReadSingle(r.leftText);
    r.rightOperand = ReadSingle(r.entryText);
    r.repeatOperator = r.middleText;
  }
  if (IsOperator(r.repeatOperator)) {
    r.accumulator = Evaluate(r.repeatOperator[0], r.accumulator, r.rightOperand);
  } else {
    r.accumulator = r.rightOperand;
  }
  r.leftText.clear();
  r.middleText = NumberToText(r.accumulator);
  r.entryText.clear();
  r.pointTyped = 0;
  return Shown(r.middleText);
}

}  // namespace

KeyOutcome ApplyKey(Registers& registers, char key, char previous) {
  if (key == 'A' || (key == 'C' && previous == '=')) {
    registers.Clear();
    return Shown("0");
  }
  if (key == 'C') {
    registers.entryText.clear();
    registers.pointTyped = 0;
    return Shown("0");
  }
  if (IsDigit(key)) return Digit(registers, key);
  if (key == '.') return Point(registers);
  if (IsOperatorKey(key)) return Operator(registers, key);
  if (key == '=') return Equals(registers, previous);
  return Ignored();
}

std::string NumberToText(float value) {
  if (!std::isfinite(value)) throw quib::RunTimeError("a number that is not finite has no text");
  if (value == 0) return " 0";

  // The exact decimal expansion: a float has at most 112 significant digits, and printf with
  // a precision writes them exactly.
  char expansion[200];
  const double magnitude = std::fabs(static_cast<double>(value));
  int length = 0;
  {
    const InCLocale c;
    length = std::snprintf(expansion, sizeof expansion, "%.150e", magnitude);
  }
  // expansion is "d.ddd...e±XX".
  const char* const written = expansion + length;
  const char* const start = expansion;
  const char* exponentMark = std::find(start, written, 'e');
  int exponent = 0;
  std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), written, exponent);

  // The first seven significant digits, then half up on the seventh alone.
  char digits[7] = {expansion[0], expansion[2], expansion[3], expansion[4],
                    expansion[5], expansion[6], expansion[7]};
  int count = 6;
  if (digits[6] >= '5') {
    int i = 5;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      count = 1;
      ++exponent;
    }
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  const std::string_view d(digits, static_cast<std::size_t>(count));

  std::string text(1, value < 0 ? '-' : ' ');
  if (exponent >= 0 && exponent <= 5) {
    const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (d.size() <= wholeDigits) {
      text += d;
      text.append(wholeDigits - d.size(), '0');
    } else {
      text += d.substr(0, wholeDigits);
      text += '.';
      text += d.substr(wholeDigits);
    }
  } else if (exponent < 0 && (-exponent - 1) + count <= 6) {
    text += '.';
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += d;
  } else {
    text += d[0];
    if (d.size() > 1) {
      text += '.';
      text += d.substr(1);
    }
    text += 'E';
    text += exponent >= 0 ? '+' : '-';
    const int magnitudeOfExponent = exponent < 0 ? -exponent : exponent;
    if (magnitudeOfExponent < 10) text += '0';
    text += std::to_string(magnitudeOfExponent);
  }
  return text;
}

double TextToNumber(std::string_view text) {
  std::string numeral;
  if (!ScanNumeral(text, numeral)) return 0.0;
  return ReadNumeral<double>(numeral, "a number exceeds the double-precision range");
}

std::string CopiedText(std::string_view display) {
  const std::size_t first = display.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(display.substr(first, display.find_last_not_of(' ') - first + 1));
}

namespace {

// The spaces a copied number may come wrapped in, and the marks that group its digits.
constexpr std::string_view Spaces[] = {" ", "\t", "\r", "\n", "\u00A0", "\u2009", "\u202F"};
constexpr std::string_view Grouping[] = {",", "'", "\u2019", "\u2009", "\u202F", "\u00A0"};
constexpr std::string_view MinusSigns[] = {"-", "\u2212"};

// The length of the mark among `marks` that the text starts with, 0 if none.
std::size_t StartsWithOne(std::string_view text, std::span<const std::string_view> marks) {
  for (const std::string_view mark : marks) {
    if (text.starts_with(mark)) return mark.size();
  }
  return 0;
}

std::size_t EndsWithOne(std::string_view text, std::span<const std::string_view> marks) {
  for (const std::string_view mark : marks) {
    if (text.ends_with(mark)) return mark.size();
  }
  return 0;
}

}  // namespace

std::optional<std::string> PastedKeys(std::string_view text) {
  while (const std::size_t n = StartsWithOne(text, Spaces)) text.remove_prefix(n);
  while (const std::size_t n = EndsWithOne(text, Spaces)) text.remove_suffix(n);
  std::string keys;
  if (const std::size_t n = StartsWithOne(text, MinusSigns)) {
    keys += '-';
    text.remove_prefix(n);
  }
  bool digit = false, point = false;
  while (!text.empty()) {
    const char c = text.front();
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (const std::size_t n = StartsWithOne(text, Grouping)) {
      text.remove_prefix(n);
      continue;
    } else {
      return std::nullopt;
    }
    keys += c;
    text.remove_prefix(1);
  }
  if (!digit) return std::nullopt;
  return keys;
}

}  // namespace calculator
