// A reversi match played by keys alone, with a pass, gives the trace of the same match clicked.
#include <gtest/gtest.h>

#include "reversi/keys.h"
#include "tests/reversi/match_player.h"
#include "tests/scenario/key_twins.h"
#include "top/games.h"

namespace {

using reversi_test::MatchPlayer;
using scenario::KeyPress;
using scenario::Point;

TEST(KeysAlone, AReversiMatchWithAPassIsTheSameMatchClicked) {
  const int mirror = 0;
  MatchPlayer player(reversi_test::ClockForMirror(mirror), MatchPlayer::Begin::User,
                     reversi_test::Line(reversi_test::TwoPassesLines[mirror]));
  const screen::KeyTable& keys = reversi::keys::Reversi;
  const screen::KeyAction* pass = keys.Find(screen::Key::LetterP);
  ASSERT_NE(pass, nullptr);
  // Space chooses who begins, pressing on the square the cursor waits on: the first where a
  // move can be played, by rows, of (5,3), (3,5), (6,4) and (4,6).
  const std::optional<reversi::Square> home = reversi::Square{5, 3};
  bool chosen = false;
  int passes = 0;
  scenario::KeyTwins twins([&](Point p) -> std::optional<KeyPress> {
    if (p.x == 148 && p.y == 112) return KeyPress{"g", p, {}, true};
    if (p.x == 248 && p.y == 52) {
      const screen::KeyAction* reversi = top::Games().MenuKeys().Find(screen::Key::Digit2);
      return KeyPress{"2", {reversi->x, reversi->y}};
    }
    const int column = (p.x - 204) / 12, row = (p.y + 5) / 12;
    if (p.x >= 216 && p.y >= 7 && column >= 1 && column <= 8 && row >= 1 && row <= 8) {
      // The coordinates, as Iagno takes them: the column's letter, then the row's digit.
      return KeyPress{std::to_string(row), reversi_test::SquareCentre({column, row}),
                      {std::string(1, static_cast<char>('a' + column - 1))}};
    }
    if (!chosen) {
      chosen = true;
      return KeyPress{"space", reversi_test::SquareCentre(*home)};
    }
    ++passes;
    return KeyPress{"p", {pass->x, pass->y}};
  });
  const scenario::ReplayRun byKeys =
      scenario::Drive([&](const scenario::ReplayRun& run) { return twins.Keys(player.Next(run)); });
  ASSERT_EQ(byKeys.status, 0) << byKeys.errors;
  EXPECT_TRUE(twins.unmapped.empty());
  EXPECT_EQ(twins.typed.find(" click"), std::string::npos) << "keys alone";
  EXPECT_TRUE(player.menuBack) << "the match ended and the menu came back";
  EXPECT_EQ(player.passRequests, 1);
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(player.mismatches.empty());
  EXPECT_FALSE(byKeys.Matching("cursor ").empty()) << "the coordinates showed the cursor";

  const scenario::ReplayRun clicked = scenario::Replay(twins.clicked);
  ASSERT_EQ(clicked.status, 0) << clicked.errors;
  EXPECT_EQ(scenario::WithoutCursor(byKeys.trace), clicked.trace);
}

}  // namespace
