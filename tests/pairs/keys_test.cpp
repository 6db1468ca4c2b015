// A pairs game played by keys alone, the cursor brought to each card by the arrows, gives the
// trace of the same game clicked.
#include <gtest/gtest.h>

#include "pairs/keys.h"
#include "tests/pairs/table_watch.h"
#include "tests/scenario/key_twins.h"
#include "top/games.h"

namespace {

using scenario::KeyPress;
using scenario::Point;

TEST(KeysAlone, APairsGameIsTheSameGameClicked) {
  const screen::KeyGrid& cards = pairs::keys::Pairs.grid;
  // Where the cursor is: hidden until the first arrow shows it, on the first card.
  bool shown = false;
  // Captured by reference, so the position carries over from one click to the next; if it strayed
  // from the game's cursor, later arrows would reach the wrong card.
  int column = 0, row = 0;
  scenario::KeyTwins twins([&](Point p) -> std::optional<KeyPress> {
    if (p.x == 148 && p.y == 112) return KeyPress{"g", p, {}, true};
    if (p.x == 248 && p.y == 84) {
      const screen::KeyAction* pairs = top::Games().MenuKeys().Find(screen::Key::Digit3);
      return KeyPress{"3", {pairs->x, pairs->y}};
    }
    const int c = (p.x - cards.left) / cards.pitchX, r = (p.y - cards.top) / cards.pitchY;
    if (c < 0 || c >= cards.columns || r < 0 || r >= cards.rows) return std::nullopt;
    std::vector<std::string> arrows;
    // This arrow only shows the cursor and moves it nowhere, so column and row stay 0 and the
    // loops below count from the first card.
    if (!shown) arrows.push_back("Up");
    shown = true;
    for (; column < c; ++column) arrows.push_back("Right");
    for (; column > c; --column) arrows.push_back("Left");
    for (; row < r; ++row) arrows.push_back("Down");
    for (; row > r; --row) arrows.push_back("Up");
    const Point middle{cards.left + c * cards.pitchX + cards.width / 2, cards.top + r * cards.pitchY + cards.height / 2};
    // Even rows are picked with space and odd ones with Return, so that both keys are played.
    return KeyPress{row % 2 == 0 ? "space" : "Return", middle, arrows};
  });
  pairs_test::ScriptFilter = [&](const std::string& lines) { return twins.Keys(lines); };
  const pairs_test::TurnsPlayed played = pairs_test::PlayTurns(pairs_test::EnterPairs(), pairs_test::PerfectMemory());
  // The filter refers to twins, a local, so it is cleared before the first ASSERT, which could
  // leave the test early with the filter still set.
  pairs_test::ScriptFilter = nullptr;
  ASSERT_EQ(played.run.status, 0) << played.run.errors;
  EXPECT_TRUE(twins.unmapped.empty());
  EXPECT_EQ(twins.typed.find(" click"), std::string::npos) << "keys alone";
  // The 32 cards go two to a match, so no game can end in fewer than 16 turns.
  EXPECT_GE(played.turns, 16);
  EXPECT_NE(played.run.trace.find(pairs_test::GameOverText), std::string::npos);

  const scenario::ReplayRun clicked = scenario::Replay(twins.clicked);
  ASSERT_EQ(clicked.status, 0) << clicked.errors;
  EXPECT_EQ(scenario::WithoutCursor(played.run.trace), clicked.trace);
}

}  // namespace
