// The texts in both languages: each English fits the cells of its Japanese, and the language is
// named as the command line and the page's address name it.
#include <gtest/gtest.h>

#include <set>

#include "art/regions.h"
#include "pairs/turns.h"
#include "screen/fonts.h"
#include "screen/text_layer.h"
#include "shell/language.h"
#include "tests/scenario/language_check.h"

namespace {

TEST(EnglishTexts, EachTakesTheCellsOfItsJapaneseInHalfWidthCharactersWithGlyphs) {
  static const screen::Fonts fonts;
  std::set<std::string_view> english;
  for (const shell::Text& text : scenario::EveryText()) {
    SCOPED_TRACE("\"" + std::string(text.ja) + "\" / \"" + std::string(text.en) + "\"");
    for (const screen::CellChar& c : screen::SplitCells(text.en)) {
      EXPECT_TRUE(c.ch >= 0x20 && c.ch < 0x7F) << "not half-width: U+" << std::hex << static_cast<unsigned>(c.ch);
      EXPECT_TRUE(fonts.HasGlyph(c.ch)) << "no glyph for U+" << std::hex << static_cast<unsigned>(c.ch);
    }
    EXPECT_EQ(screen::CellCount(text.en), static_cast<int>(text.en.size()));
    EXPECT_TRUE(english.insert(text.en).second) << "another text reads the same";
    // The count line's words are followed by the count, not covered by the next text.
    if (text.ja == pairs::text::EndWords.ja) continue;
    EXPECT_EQ(static_cast<int>(text.en.size()), screen::CellCount(text.ja));
  }
}

TEST(EnglishTexts, ThePairsCountLineKeepsToTheMessageLineForEveryCount) {
  struct Case {
    int turns;
    std::string words, count;
  };
  const Case cases[] = {
      {16, "Turns:", " 16"}, {100, "Turns:", " 100"}, {10'000, "Turns:", " 10000"}, {99'999'999, "Turns:", " 99999999"},
  };
  for (const Case& c : cases) {
    const std::array<std::string, 2> line = pairs::CountLine(shell::Language::English, c.turns);
    EXPECT_EQ(line[0], c.words) << c.turns;
    EXPECT_EQ(line[1], c.count) << c.turns;
    EXPECT_LE(screen::CellCount(line[0] + line[1]), art::MessageWidth) << c.turns;
    // In Japanese the count comes first, then the words.
    EXPECT_EQ(pairs::CountLine(shell::Language::Japanese, c.turns)[0], pairs::TurnCountText(c.turns));
    EXPECT_EQ(pairs::CountLine(shell::Language::Japanese, c.turns)[1], "手で終了");
  }
}

TEST(Language, IsNamedJaOrEnAndNothingElse) {
  const struct {
    const char* code;
    std::optional<shell::Language> language;
  } cases[] = {
      {"ja", shell::Language::Japanese}, {"en", shell::Language::English}, {"", std::nullopt}, {"EN", std::nullopt},
      {"en_GB", std::nullopt},           {"fr", std::nullopt},             {"j", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::LanguageNamed(c.code), c.language) << "\"" << c.code << "\"";
}

TEST(Language, TheCalculatorAndTheMenuShowTheSameInEither) {
  // 7 x 8 =, then the game key and the menu.
  const std::string script = scenario::ClickKeys("7*8=G", 500, 200) + "+2000 close\n";
  shell::StartingState english;
  english.language = shell::Language::English;
  const scenario::ReplayRun ja = scenario::Replay(script);
  const scenario::ReplayRun en = scenario::Replay(script, english);
  ASSERT_EQ(ja.status, 0) << ja.errors;
  EXPECT_EQ(en.trace, ja.trace);
  EXPECT_EQ(ja.Displays().back(), " 56");
}

}  // namespace
