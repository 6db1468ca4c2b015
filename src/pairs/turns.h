// The pairs game's turns: the two picks, a miss, a match, and the end with its verdict.
#pragma once

#include <array>
#include <string>

#include "pairs/pairs_rules.h"
#include "shell/language.h"
#include "shell/program.h"

namespace pairs {

// Plays turns until all 16 pairs are removed.
void PlayTurns(shell::Program& program, PairsGame& game);

// Shows the turn count and the verdict, then clears the game area.
void EndGame(shell::Program& program, const PairsGame& game);

// The end's count line: the turn count as an ideographic space and full-width digits, then the
// words; a count of 1,000 or more keeps to the line's 16 cells (up to 99,999,999 turns).
std::string TurnCountText(int moveCount);
// The count line as its two writes, the first staying on the line: in Japanese the count, then the
// words; in English the words, then the count in plain digits after a space.
std::array<std::string, 2> CountLine(shell::Language language, int moveCount);

namespace text {

using shell::Text;

// The message line's texts, each 16 cells wide so that it covers the one before.
inline constexpr Text PickTwo = {"２枚選んで下さい", " Pick two cards "};
inline constexpr Text Missed = {"    外れです    ", "    No match    "};
inline constexpr Text Matched = {"    当たり！    ", "    A match!    "};
inline constexpr Text GameOver = {" ゲーム終了です ", "   Game over.   "};
// The six verdicts, from the fewest turns to the most, as the end's roulette shows them.
inline constexpr std::array<Text, 6> Verdicts = {{
    {"  天才です！！  ", "    Genius!!    "},
    {" なかなか鋭い！ ", " Pretty sharp!  "},
    {"   普通ですね   ", "  Just average. "},
    {"もう少し頑張ろう", "Try a bit harder"},
    {"ちょっと鈍いです", " A little slow. "},
    {"  頭悪いですよ  ", "Not very bright."},
}};
// The words of the count line, which is as wide as the count makes it.
inline constexpr Text EndWords = {"手で終了", "Turns:"};

}  // namespace text

}  // namespace pairs
