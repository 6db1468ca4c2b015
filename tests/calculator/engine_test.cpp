// Tests of the calculator engine: the number format in both directions, key sequences with
// the display after each key, the errors, and random key sequences checked against invariants.
#include "calculator/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/run_time_error.h"
#include "tests/support/key_sequences.h"

namespace calculator {
namespace {

// ---------------------------------------------------------------------------------------------
// NumberToText

struct FormatCase {
  float value;
  const char* text;
};

TEST(NumberToText, WritesSignSixDigitsAndTheThreeForms) {
  // Quotients are formed at run time in float, as the calculator forms them.
  volatile float one = 1, two = 2, hundred = 100, three = 3;
  const FormatCase cases[] = {
      {0.0F, " 0"},
      {-0.0F, " 0"},
      {12.0F, " 12"},
      {-5.0F, "-5"},
      {0.5F, " .5"},
      {one / three, " .333333"},
      {two / three, " .666667"},
      {-one / three, "-.333333"},
      {hundred / three, " 33.3333"},
      {12345.678F, " 12345.7"},
      {999999.0F, " 999999"},
      {999999.5F, " 1E+06"},  // all six nines carry into a single 1
      {1234567.0F, " 1.23457E+06"},
      {-1234567.0F, "-1.23457E+06"},
      {0.000001F, " .000001"},  // the single is 9.99999997e-7: rounding moves it into the point form
      {0.0000015F, " 1.5E-06"},
      {0.0123456F, " 1.23456E-02"},
      {FLT_MAX, " 3.40282E+38"},
      {-FLT_MAX, "-3.40282E+38"},
      // Boundaries of the whole-number form (E from 0 to 5).
      {1.0F, " 1"},
      {100000.0F, " 100000"},
      {123456.7F, " 123457"},
      {1000000.0F, " 1E+06"},
      {1.0e10F, " 1E+10"},
      {1.0e38F, " 1E+38"},
      // Boundaries of the point form: (-E - 1) zeros plus the digits fit in six.
      {0.1F, " .1"},
      {0.999999F, " .999999"},
      {0.00001F, " .00001"},
      {0.000002F, " .000002"},
      {0.000123F, " .000123"},
      {0.0001234F, " 1.234E-04"},
      {0.0000123F, " 1.23E-05"},
      {0.000012345F, " 1.2345E-05"},
      {0.0000025F, " 2.5E-06"},
      {1.0e-10F, " 1E-10"},
      // Half up on the seventh digit, from the exact expansion.
      {100000.5F, " 100001"},       // an exact tie goes up, not to the even neighbour
      {123456.4921875F, " 123456"},  // seventh digit 4: rounding the 7-digit text first would give 123457
      {999999.4375F, " 999999"},
      // The smallest single: a two-digit exponent, and a trailing zero of the six digits dropped.
      {std::numeric_limits<float>::denorm_min(), " 1.4013E-45"},
      {FLT_MIN, " 1.17549E-38"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(NumberToText(c.value), c.text) << "value " << c.value;
  }
}

TEST(NumberToText, RefusesValuesThatAreNotFinite) {
  EXPECT_THROW(NumberToText(std::numeric_limits<float>::infinity()), quib::RunTimeError);
  EXPECT_THROW(NumberToText(-std::numeric_limits<float>::infinity()), quib::RunTimeError);
  EXPECT_THROW(NumberToText(std::numeric_limits<float>::quiet_NaN()), quib::RunTimeError);
}

// ---------------------------------------------------------------------------------------------
// TextToNumber

struct ReadCase {
  const char* text;
  double value;
};

TEST(TextToNumber, ReadsByItsRules) {
  const ReadCase cases[] = {
      // Leading spaces are skipped; nothing at all reads as 0.
      {"", 0},
      {"   ", 0},
      {"  12", 12},
      // A point or sign not followed by a number, and any other non-digit, read 0.
      {".", 0},
      {".x", 0},
      {"+", 0},
      {"-", 0},
      {"*", 0},
      {"/", 0},
      {"--5", 0},
      {"x12", 0},
      {"E5", 0},
      {"inf", 0},
      {"nan", 0},
      {"-inf", 0},
      {"+nan", 0},
      // A number: sign, digits, one point, exponent; only the text up to the first space.
      {"12", 12},
      {"+5", 5},
      {"-5", -5},
      {".5", 0.5},
      {"+.5", 0.5},
      {"-.5", -0.5},
      {"12.", 12},
      {"007", 7},
      {"12 34", 12},
      {"1.5 E3", 1.5},
      {"12abc", 12},
      {"1.2.3", 1.2},
      {"0x10", 0},  // reads the 0 and stops at the x: no hexadecimal
      {"1e", 1},
      {"12E", 12},
      {"12E+", 12},
      {" .333333", 0.333333},
      {"-.333333", -0.333333},
      {" 1.23457E+06", 1234570},
      {" 1.5E-06", 1.5e-6},
      {" 3.40282E+38", 3.40282e38},
      // Both exponent letters, in either case.
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D3", 1000},
      {"1d3", 1000},
      {"2D+2", 200},
      {"25d-1", 2.5},
      {"1E0003", 1000},
      // The double range: the largest double reads; far too small reads as 0.
      {"1.7976931348623157E308", DBL_MAX},
      {"1E-400", 0},
      {"0E400", 0},
      {"0.000E99999999999999999999", 0},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

TEST(TextToNumber, FailsOnTextsWithoutDigitsAndBeyondTheDoubleRange) {
  const std::string fourHundredNines(400, '9');
  const std::string cases[] = {"-.", "+.", "  -.", "-.E5", "-. 5", "1E400", "-1E400", "1D309",
                               "1E99999999999999999999999", fourHundredNines};
  for (const std::string& text : cases) {
    EXPECT_THROW(TextToNumber(text), quib::RunTimeError) << "text \"" << text << "\"";
  }
}

TEST(TextToNumber, ReadsBackEveryTextThatNumberToTextWrites) {
  // Random finite singles of either sign, subnormals included: a written text reads back to
  // a single that writes the same text again.
  constexpr std::uint32_t seed = 20240404;
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFF);
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t pattern = bits(random);
    float value;
    static_assert(sizeof value == sizeof pattern);
    std::memcpy(&value, &pattern, sizeof value);
    if (i % 2 == 1) value = -value;
    const std::string text = NumberToText(value);
    ASSERT_EQ(NumberToText(static_cast<float>(TextToNumber(text))), text) << "seed " << seed << ", bits " << pattern;
  }
}

// ---------------------------------------------------------------------------------------------
// Key sequences

// Feeds keys as the calculator screen does: previous is the key handled before, the display
// changes only when a key shows a text, and a run-time error is handled as the error trap
// handles it (the registers cleared, "ERR" shown, the failed key becoming the previous key).
// In the key strings a space is a press on a gap of the keypad and G a visit to the game menu.
class Calculator {
 public:
  std::vector<std::string> Press(std::string_view keys) {
    std::vector<std::string> displays;
    for (char key : keys) {
      if (key != 'G') {
        try {
          KeyOutcome outcome = ApplyKey(registers, key, previous);
          if (outcome.display) display = *outcome.display;
        } catch (const quib::RunTimeError&) {
          registers.Clear();
          display = "ERR";
        }
      }
      previous = key;
      displays.push_back(display);
    }
    return displays;
  }

  Registers registers;
  std::string display = "0";
  char previous = ' ';
};

std::string Join(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : "|") + text;
  return joined;
}

std::string Repeat(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

// Each sequence's keys pressed on a fresh calculator; its last displays are compared.
void ExpectKeyCasesShowTheirDisplays() {
  for (const test_support::KeySequence& c : test_support::KeySequences()) {
    SCOPED_TRACE(c.name);
    Calculator calculator;
    const std::vector<std::string> all = calculator.Press(c.keys);
    const std::vector<std::string> expected = test_support::LastDisplays(c);
    ASSERT_LE(expected.size(), all.size());
    EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<std::ptrdiff_t>(expected.size()), all.end()), expected);
  }
}

TEST(ApplyKey, KeySequencesShowTheirDisplays) { ExpectKeyCasesShowTheirDisplays(); }

#ifdef QUIB_TEST_LOCALES
// Under a locale whose decimal point is a comma (made by the build), the calculator still reads
// and writes its numbers with a point.
class UnderDecimalComma : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("LOCPATH", QUIB_TEST_LOCALES, 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char written[8];
    std::snprintf(written, sizeof written, "%.1f", 1.5);
    ASSERT_STREQ(written, "1,5");
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
};

TEST_F(UnderDecimalComma, KeySequencesShowTheSameDisplays) { ExpectKeyCasesShowTheirDisplays(); }

TEST_F(UnderDecimalComma, NumbersAreReadAndWrittenWithAPoint) {
  EXPECT_EQ(NumberToText(0.5F), " .5");
  EXPECT_EQ(NumberToText(12345.678F), " 12345.7");
  EXPECT_EQ(NumberToText(0.0000015F), " 1.5E-06");
  EXPECT_EQ(TextToNumber("2.5"), 2.5);
  EXPECT_EQ(TextToNumber(" 1.5E-06"), 1.5e-6);
  EXPECT_EQ(TextToNumber("2,5"), 2);
}
#endif

TEST(ApplyKey, TellsWhichKeysAreTakenAndWhichShowText) {
  struct Case {
    const char* setup;
    char key;
    bool taken;
    const char* shown;  // nullptr: the display is not changed
  };
  const Case cases[] = {
      {"", '7', true, "7"},
      {"1.", '.', false, nullptr},  // a second point
      {"", ' ', false, nullptr},    // a gap
      {"", '\0', false, nullptr},
      {"5", '+', true, " 5"},
      {"", '+', true, nullptr},     // an operator on an empty entry
      {"5+", '*', true, nullptr},   // an operator after an operator
      {"5", '=', true, nullptr},    // nothing pending
      {"5+", '=', true, " 10"},
      {"5+3", 'C', true, "0"},
      {"5+3", 'A', true, "0"},
  };
  for (const Case& c : cases) {
    Calculator calculator;
    calculator.Press(c.setup);
    const Registers before = calculator.registers;
    const KeyOutcome outcome = ApplyKey(calculator.registers, c.key, calculator.previous);
    SCOPED_TRACE(std::string("after \"") + c.setup + "\" key '" + c.key + "'");
    EXPECT_EQ(outcome.taken, c.taken);
    EXPECT_EQ(outcome.display.has_value(), c.shown != nullptr);
    if (c.shown && outcome.display) {
      EXPECT_EQ(*outcome.display, c.shown);
    }
    if (!c.taken) {
      EXPECT_EQ(calculator.registers.entryText, before.entryText);
      EXPECT_EQ(calculator.registers.pointTyped, before.pointTyped);
    }
  }
}

TEST(ApplyKey, IgnoresDigitsAndPointsBeyondTheLongestEntry) {
  Calculator calculator;
  calculator.Press(Repeat('9', static_cast<int>(MaxEntryLength)));
  ASSERT_EQ(calculator.registers.entryText.size(), MaxEntryLength);
  EXPECT_FALSE(ApplyKey(calculator.registers, '9', '9').taken);
  EXPECT_FALSE(ApplyKey(calculator.registers, '.', '9').taken);
  EXPECT_EQ(calculator.registers.entryText, Repeat('9', static_cast<int>(MaxEntryLength)));
  EXPECT_EQ(calculator.registers.pointTyped, 0);

  // With the point inside, the entry still ends at the same length.
  Calculator withPoint;
  withPoint.Press("1." + Repeat('5', static_cast<int>(MaxEntryLength) - 2));
  ASSERT_EQ(withPoint.registers.entryText.size(), MaxEntryLength);
  EXPECT_FALSE(ApplyKey(withPoint.registers, '5', '5').taken);

  // An operator still evaluates a full-length entry, and the next entry starts afresh.
  EXPECT_EQ(Join(withPoint.Press("+2=")), " 1.55556|2| 3.55556");
}

// What a failing key has written before the error stays written.
TEST(ApplyKey, AnErrorKeepsWhatTheRuleWroteBeforeIt) {
  {
    SCOPED_TRACE("division by zero on =");
    Calculator calculator;
    calculator.Press("5/0");
    EXPECT_THROW(ApplyKey(calculator.registers, '=', '0'), quib::RunTimeError);
    const Registers& r = calculator.registers;
    EXPECT_EQ(r.accumulator, 5.0F);
    EXPECT_EQ(r.rightOperand, 0.0F);
    EXPECT_EQ(r.repeatOperator, "/");
    EXPECT_EQ(r.leftText, " 5");
    EXPECT_EQ(r.middleText, "/");
    EXPECT_EQ(r.entryText, "0");
  }
  {
    SCOPED_TRACE("overflowing product on an operator");
    Calculator calculator;
    calculator.Press("2" + Repeat('0', 38) + "*3");
    EXPECT_THROW(ApplyKey(calculator.registers, '+', '3'), quib::RunTimeError);
    const Registers& r = calculator.registers;
    EXPECT_EQ(r.accumulator, 2e38F);
    EXPECT_EQ(r.rightOperand, 3.0F);  // the operand was read; the product never stored
    EXPECT_EQ(r.middleText, "*");
    EXPECT_EQ(r.entryText, "3");
  }
  {
    SCOPED_TRACE("unreadable right operand on =");
    Calculator calculator;
    calculator.Press("7*3=+" + Repeat('9', 40));
    EXPECT_THROW(ApplyKey(calculator.registers, '=', '9'), quib::RunTimeError);
    const Registers& r = calculator.registers;
    EXPECT_EQ(r.accumulator, 21.0F);     // read from the left text before the failure
    EXPECT_EQ(r.rightOperand, 3.0F);     // from the earlier "="
    EXPECT_EQ(r.repeatOperator, "*");    // not reached
  }
  {
    SCOPED_TRACE("negative entry beyond the single range on =");
    Calculator calculator;
    calculator.Press("-" + Repeat('9', 40));
    EXPECT_THROW(ApplyKey(calculator.registers, '=', '9'), quib::RunTimeError);
    EXPECT_EQ(calculator.registers.middleText, "+");
  }
}

// ---------------------------------------------------------------------------------------------
// Random key sequences

bool IsResultText(const std::string& text) {
  if (text.empty() || (text[0] != ' ' && text[0] != '-')) return false;
  try {
    return NumberToText(static_cast<float>(TextToNumber(text))) == text;
  } catch (const quib::RunTimeError&) {
    return false;
  }
}

bool IsTypedEntry(const std::string& text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (i == text.size()) return false;
  int points = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == '.') {
      ++points;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  return points <= 1;
}

bool IsOperatorText(const std::string& text) {
  return text == "+" || text == "-" || text == "*" || text == "/";
}

// Empty string when the state is sound, otherwise what is wrong.
std::string CheckState(const Calculator& c) {
  const Registers& r = c.registers;
  std::ostringstream problem;
  if (!(c.display == "0" || c.display == "ERR" || c.display == r.entryText || IsResultText(c.display))) {
    problem << "display \"" << c.display << "\" is no entry and no result";
  } else if (!(r.entryText.empty() || IsOperatorText(r.entryText) || IsTypedEntry(r.entryText))) {
    problem << "entry \"" << r.entryText << "\"";
  } else if (r.entryText.size() > MaxEntryLength) {
    problem << "entry of " << r.entryText.size() << " characters";
  } else if (r.pointTyped != (r.entryText.find('.') != std::string::npos ? 1 : 0)) {
    problem << "pointTyped " << r.pointTyped << " with entry \"" << r.entryText << "\"";
  } else if (!(r.middleText.empty() || IsOperatorText(r.middleText) || IsResultText(r.middleText))) {
    problem << "middle \"" << r.middleText << "\"";
  } else if (!(r.leftText.empty() || IsResultText(r.leftText))) {
    problem << "left \"" << r.leftText << "\" is no operand";
  } else if (!r.leftText.empty() && !IsOperatorText(r.middleText)) {
    problem << "left operand \"" << r.leftText << "\" without an operator";
  }
  return problem.str();
}

TEST(ApplyKey, RandomKeySequencesKeepTheRegistersSound) {
  // Digits are weighted up so that long entries and large numbers turn up.
  const std::string keys = "0123456789012345678999999.+-*/=AC C= =G";
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    Calculator calculator;
    std::string pressed;
    for (int step = 0; step < 80; ++step) {
      const char key = keys[pick(random)];
      pressed += key;
      const Registers before = calculator.registers;
      std::optional<KeyOutcome> outcome;
      try {
        if (key != 'G') outcome = ApplyKey(calculator.registers, key, calculator.previous);
      } catch (const quib::RunTimeError&) {
        if (!IsOperatorText(std::string(1, key)) && key != '=') {
          FAIL() << "seed " << seed << ", keys \"" << pressed << "\": a '" << key << "' failed";
        }
        calculator.registers.Clear();
        calculator.display = "ERR";
      }
      if (outcome && outcome->display) calculator.display = *outcome->display;
      calculator.previous = key;
      if (outcome && !outcome->taken &&
          (outcome->display || calculator.registers.entryText != before.entryText ||
           calculator.registers.middleText != before.middleText)) {
        FAIL() << "seed " << seed << ", keys \"" << pressed << "\": an ignored key changed something";
      }
      const std::string problem = CheckState(calculator);
      if (!problem.empty()) FAIL() << "seed " << seed << ", keys \"" << pressed << "\": " << problem;
    }
  }
}

}  // namespace
}  // namespace calculator
