// Every text reversi shows on the message line, each 16 cells wide so that it covers the one before,
// in Japanese and in English.
#pragma once

#include <string_view>

#include "shell/language.h"

namespace reversi::text {

using shell::Text;

inline constexpr Text YouBegin = {"［あなたが先攻］", "[ You go first ]"};
inline constexpr Text IBegin = {"［ ボクが先攻 ］", "[  I go first  ]"};
inline constexpr Text YourTurn = {" あなたの番です ", "   Your turn.   "};
inline constexpr Text CannotPlace = {"そこは置けません", "Can't play there"};
inline constexpr Text YouCanPlace = {"    置けるよ    ", "You have a move!"};
inline constexpr Text YouPass = {"   パスですね   ", "  So you pass.  "};
inline constexpr Text Thinking = {"   考えてます   ", "  Thinking...   "};
inline constexpr Text PlacingHere = {" ここに置きます ", " I'll play here "};
inline constexpr Text IPass = {"   パスします   ", "    I pass.     "};
inline constexpr Text MatchOver = {"    終了です    ", "  Match over.   "};
inline constexpr Text YouCrushedMe = {" あなたの圧勝！ ", " You crushed me!"};
inline constexpr Text IGiveUp = {"   参りました   ", "  I give up...  "};
inline constexpr Text YouWin = {"  あなたの勝ち  ", "    You win!    "};
inline constexpr Text ICrushedYou = {"  ボクの圧勝！  ", " I crushed you! "};
inline constexpr Text TryHarder = {"もっと頑張ってね", "  Try harder!   "};
inline constexpr Text IWin = {"   ボクの勝ち   ", "     I win!     "};
inline constexpr Text Draw = {"  引き分けだね  ", "  It's a draw.  "};
inline constexpr Text PlayAgain = {"またプレイしてね", "Play again soon!"};

// The running score of the count, in two colours: " Ｒ:", two digits, "   Ｂ:", two digits; in
// English the names take the cells of the letters and the spaces, and the digits stay where they are.
inline constexpr Text RedScore = {" Ｒ:", "Red:"};
inline constexpr Text BlueScore = {"   Ｂ:", " Blue:"};
inline constexpr std::string_view ScoreDigits = "##";

}  // namespace reversi::text
