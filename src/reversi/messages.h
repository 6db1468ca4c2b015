// Every text reversi shows on the message line, each 16 cells wide so that it covers the one before.
#pragma once

#include <string_view>

namespace reversi::text {

inline constexpr std::string_view YouBegin = "［あなたが先攻］";
inline constexpr std::string_view IBegin = "［ ボクが先攻 ］";
inline constexpr std::string_view YourTurn = " あなたの番です ";
inline constexpr std::string_view CannotPlace = "そこは置けません";
inline constexpr std::string_view YouCanPlace = "    置けるよ    ";
inline constexpr std::string_view YouPass = "   パスですね   ";
inline constexpr std::string_view Thinking = "   考えてます   ";
inline constexpr std::string_view PlacingHere = " ここに置きます ";
inline constexpr std::string_view IPass = "   パスします   ";
inline constexpr std::string_view MatchOver = "    終了です    ";
inline constexpr std::string_view YouCrushedMe = " あなたの圧勝！ ";
inline constexpr std::string_view IGiveUp = "   参りました   ";
inline constexpr std::string_view YouWin = "  あなたの勝ち  ";
inline constexpr std::string_view ICrushedYou = "  ボクの圧勝！  ";
inline constexpr std::string_view TryHarder = "もっと頑張ってね";
inline constexpr std::string_view IWin = "   ボクの勝ち   ";
inline constexpr std::string_view Draw = "  引き分けだね  ";
inline constexpr std::string_view PlayAgain = "またプレイしてね";

// The running score of the count, in two colours: " Ｒ:", two digits, "   Ｂ:", two digits.
inline constexpr std::string_view RedScore = " Ｒ:";
inline constexpr std::string_view BlueScore = "   Ｂ:";
inline constexpr std::string_view ScoreDigits = "##";

}  // namespace reversi::text
