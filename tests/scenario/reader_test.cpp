// What a screen reader is told while the whole program runs headless: each change once, as it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "screen/reader.h"
#include "tests/scenario/harness.h"
#include "tests/screen/fixture.h"

namespace {

// What one change told: the display (row -1) or a row of text, and how many lines the trace had then.
struct Told {
  int row;
  std::string text;
  std::size_t traced;
};

struct Heard final : screen::Reader {
  void DisplayChanged(std::string_view text) override { told.push_back({-1, std::string(text), trace.lines.size()}); }
  void RowChanged(int row, std::string_view text) override {
    told.push_back({row, std::string(text), trace.lines.size()});
  }
  std::vector<std::string> Texts(int row) const {
    std::vector<std::string> texts;
    for (const Told& t : told) {
      if (t.row == row) texts.push_back(t.text);
    }
    return texts;
  }

  testing_support::RecordedTrace trace;
  std::vector<Told> told;
};

std::unique_ptr<Heard> Play(const std::string& script) {
  auto heard = std::make_unique<Heard>();
  std::istringstream in(script);
  replay::Play(in, heard->trace, {}, nullptr, heard.get());
  return heard;
}

constexpr const char* Games = "1000 click left 148 112\n";

TEST(ScreenReader, HearsEachNewValueOfTheDisplayOnce) {
  const struct {
    const char* keys;
    std::vector<std::string> told;
  } cases[] = {
      // An operator leaves the number as it was, but for the place of its sign: nothing is told.
      {"7*8=", {"0", "7", "8", "56"}},
      {"5/0==", {"0", "5", "0", "ERR"}},
      {"-5==", {"0", "-5", "-10"}},
      {"12+C4=", {"0", "1", "12", "0", "4"}},
  };
  for (const auto& c : cases) {
    const auto run = Play(scenario::ClickKeys(c.keys, 500, 200) + "5000 close\n");
    EXPECT_EQ(run->Texts(-1), c.told) << c.keys;
  }
}

TEST(ScreenReader, HearsTheSlotMachinesBetAndCreditsAsItsRowsOfText) {
  const auto run = Play(std::string(Games) + "1500 click left 248 20\n3000 click left 271 75\n5000 close\n");
  EXPECT_EQ(run->Texts(4), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(run->Texts(5), (std::vector<std::string>{"100"}));
}

TEST(ScreenReader, HearsEachMessageOfThePairsOpeningOnceAndWhenItIsDrawn) {
  const auto run = Play(std::string(Games) + "1500 click left 248 84\n20000 close\n");
  std::vector<std::string> messages;
  for (const std::string& text : run->Texts(screen::StatusRow)) {
    if (!text.empty()) messages.push_back(text);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"８種類のカード", "シャフル中です", "では始めましょう", "２枚選んで下さい"}));
  // Each is told right after its last piece is written on the message row, before anything else
  // is drawn: it never lags the picture.
  for (const Told& told : run->told) {
    if (told.row != screen::StatusRow || told.text.empty()) continue;
    ASSERT_GT(told.traced, 0U);
    EXPECT_NE(run->trace.texts[told.traced - 1].find("text 23 6 "), std::string::npos) << told.text;
    EXPECT_NE(run->trace.texts[told.traced - 1].find(told.text), std::string::npos) << told.text;
  }
}

}  // namespace
