// The games' message line: where it writes, how long a hold lasts, the toggle during a hold, and
// reversi's texts, each exactly 16 bytes in code page 932 so that it covers the one before.
#include "shell/message_line.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "art/regions.h"
#include "reversi/messages.h"
#include "tests/screen/fixture.h"

namespace {

using testing_support::Headless;

// The text as code page 932 bytes; empty when a character is not in the code page.
std::string ToCp932(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << "iconv knows no CP932";
  std::string in(utf8), out(4 * utf8.size() + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const bool ok = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  return ok ? out.substr(0, out.size() - outLeft) : std::string();
}

std::string LineText(const screen::Services& services) {
  std::string text;
  for (int column = art::MessageColumn; column < art::MessageColumn + art::MessageWidth; ++column) {
    const screen::Cell& cell = services.GetText().At(column, art::MessageRow);
    if (cell.ch != 0) text += screen::EncodeUtf8(cell.ch);
  }
  return text;
}

TEST(MessageTexts, EachIsSixteenBytesInCodePage932AndSixteenCells) {
  using namespace reversi::text;
  const shell::Text messages[] = {
      YouBegin,  IBegin,       YourTurn, CannotPlace, YouCanPlace, YouPass,   Thinking, PlacingHere, IPass,
      MatchOver, YouCrushedMe, IGiveUp,  YouWin,      ICrushedYou, TryHarder, IWin,     Draw,        PlayAgain,
  };
  for (const shell::Text& message : messages) {
    const std::string bytes = ToCp932(message.ja);
    EXPECT_EQ(bytes.size(), 16U) << "\"" << message.ja << "\"";
    EXPECT_EQ(screen::CellCount(message.ja), art::MessageWidth) << "\"" << message.ja << "\"";
  }
  // The count's score line: " Ｒ:", two digits, "   Ｂ:", two digits.
  EXPECT_EQ(ToCp932(RedScore.ja).size() + ScoreDigits.size() + ToCp932(BlueScore.ja).size() + ScoreDigits.size(), 14U);
  EXPECT_EQ(screen::CellCount(RedScore.ja) + screen::CellCount(BlueScore.ja), 10);
}

TEST(MessageLine, ShowMessageWritesAtColumn23Row6InTheCurrentColour) {
  Headless headless;
  shell::Program program(headless.services);
  headless.services.SetTextColors(screen::TextBlue);
  shell::ShowMessage(program, reversi::text::IBegin.ja);
  ASSERT_FALSE(headless.trace.texts.empty());
  EXPECT_EQ(headless.trace.texts.back(), "text 23 6 1 \"［ ボクが先攻 ］\"");
  EXPECT_EQ(LineText(headless.services), "［ ボクが先攻 ］");
  EXPECT_EQ(headless.services.GetText().At(23, 6).colour, screen::TextBlue);
}

TEST(MessageLine, AHoldLastsNPlusFiveHundredthsAndEndsBlankInTheSameColour) {
  for (const int n : {1, 2, 3, 100, 120, 200, 370}) {
    SCOPED_TRACE("HoldMessage(" + std::to_string(n) + ")");
    Headless headless;
    shell::Program program(headless.services);
    headless.services.SetTextColors(screen::TextRed);
    shell::ShowMessage(program, reversi::text::CannotPlace.ja);
    const std::int64_t start = headless.driver.Now();
    shell::HoldMessage(program, n);
    const std::int64_t elapsed = headless.driver.Now() - start;
    // Each service point moves the virtual clock on by a few microseconds: far less than a hundredth.
    EXPECT_GE(elapsed, (n + 5) * 10'000);
    EXPECT_LT(elapsed, (n + 6) * 10'000);
    EXPECT_EQ(LineText(headless.services), std::string(16, ' '));
    EXPECT_EQ(headless.trace.texts.back(), "text 23 6 2 \"                \"") << "blanked in the colour in force";
    // The message stood until the hold had nearly run out.
    EXPECT_GE(headless.trace.times.back(), n * 10'000 + start);
  }
}

TEST(MessageLine, TheRightButtonTogglesTheWidthDuringAHoldWhichStandsStillMeanwhile) {
  Headless headless("500 press right 100 50\n800 release right\n");
  shell::Program program(headless.services);
  shell::ShowMessage(program, reversi::text::Thinking.ja);
  shell::HoldMessage(program, 100);
  const std::vector<std::string>& lines = headless.trace.lines;
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[1].substr(lines[1].find(' ') + 1), "size 320 128");
  EXPECT_NEAR(headless.trace.times[1] / 1000.0, 500.0, 10.0);
  EXPECT_TRUE(program.wideWindow);
  // 50 hundredths before the press, the button held until 800 ms, then the other 50 and the 5 of blank.
  EXPECT_NEAR(headless.driver.Now() / 1000.0, 1350.0, 10.0);
  EXPECT_EQ(LineText(headless.services), std::string(16, ' '));
}

}  // namespace
