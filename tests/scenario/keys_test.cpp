// Every screen by keys: each key presses where its screen's table says, a whole slot machine game
// played by keys alone gives the trace of the same game clicked, and keys typed faster than the
// screens read them each act once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/regions.h"
#include "pairs/keys.h"
#include "reversi/keys.h"
#include "screen/palette.h"
#include "slots/keys.h"
#include "tests/scenario/harness.h"
#include "tests/scenario/key_twins.h"
#include "top/games.h"

namespace {

using scenario::KeyPress;
using scenario::Point;
using screen::Key;
using screen::KeyAction;

// Where a table makes a key press: the place of its Press entry.
Point PlaceOf(const screen::KeyTable& table, Key key) {
  const KeyAction* action = table.Find(key);
  EXPECT_NE(action, nullptr);
  EXPECT_EQ(action->kind, KeyAction::Press);
  return action == nullptr ? Point{-1, -1} : Point{action->x, action->y};
}

bool Inside(const art::Rect& r, Point p) { return p.x > r.x && p.x < r.x + r.w - 1 && p.y > r.y && p.y < r.y + r.h - 1; }

// Each key's place lies well inside the button it names (inside by the slot machine's strict test).
struct PlaceCase {
  const char* name;
  const screen::KeyTable* table;
  Key key;
  art::Rect button;
};
const PlaceCase PlaceCases[] = {
    {"menu 1 slot machine", &top::Games().MenuKeys(), Key::Digit1, art::SlotMachineTitle},
    {"menu 2 reversi", &top::Games().MenuKeys(), Key::Digit2, art::ReversiTitle},
    {"menu 3 pairs", &top::Games().MenuKeys(), Key::Digit3, art::PairsTitle},
    {"menu g back", &top::Games().MenuKeys(), Key::LetterG, art::BackButton},
    {"slots Up bet up", &slots::keys::SlotWait, Key::Up, art::BetUpArrow},
    {"slots Down bet down", &slots::keys::SlotWait, Key::Down, art::BetDownArrow},
    {"slots space START", &slots::keys::SlotWait, Key::Space, art::StartButton},
    {"slots Return START", &slots::keys::SlotWait, Key::Return, art::StartButton},
    {"spin 1 STOP 1", &slots::keys::SlotSpin[0], Key::Digit1, art::StopButton(0)},
    {"spin 2 STOP 2", &slots::keys::SlotSpin[0], Key::Digit2, art::StopButton(1)},
    {"spin 3 STOP 3", &slots::keys::SlotSpin[0], Key::Digit3, art::StopButton(2)},
    {"spin space STOP 1 first", &slots::keys::SlotSpin[0], Key::Space, art::StopButton(0)},
    {"spin space STOP 2 next", &slots::keys::SlotSpin[1], Key::Space, art::StopButton(1)},
    {"spin space STOP 3 last", &slots::keys::SlotSpin[2], Key::Space, art::StopButton(2)},
    {"offer space START", &slots::keys::SlotOffer, Key::Space, art::StartButton},
    {"offer Return START", &slots::keys::SlotOffer, Key::Return, art::StartButton},
    {"reversi p beside the board", &reversi::keys::Reversi, Key::LetterP, reversi::keys::OffTheBoard},
};

TEST(KeyTables, EachKeyPressesInsideItsButton) {
  for (const PlaceCase& c : PlaceCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Inside(c.button, PlaceOf(*c.table, c.key)));
  }
  // Escape in the offer collects: anywhere but START.
  EXPECT_FALSE(Inside(art::StartButton, PlaceOf(slots::keys::SlotOffer, Key::Escape)));
  // p asks to pass: off the board, inside the game area.
  const Point pass = PlaceOf(reversi::keys::Reversi, Key::LetterP);
  EXPECT_FALSE(Inside(art::ReversiBoard, pass));
  EXPECT_TRUE(Inside(art::GameArea, pass));
}

// The cursor's cells are the squares, the cards and the titles, and a press at a cell's middle
// lands inside it.
TEST(KeyTables, CursorCellsAreTheScreensPieces) {
  const screen::KeyGrid& board = reversi::keys::Reversi.grid;
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      const art::Rect square = art::BoardSquare(column, row);
      const Point middle{board.left + (column - 1) * board.pitchX + board.width / 2,
                         board.top + (row - 1) * board.pitchY + board.height / 2};
      EXPECT_TRUE(Inside(square, middle)) << column << ", " << row;
    }
  }
  const screen::KeyGrid& cards = pairs::keys::Pairs.grid;
  EXPECT_EQ(cards.columns * cards.rows, sizes::CardCount);
  for (int column = 0; column < cards.columns; ++column) {
    for (int row = 0; row < cards.rows; ++row) {
      const Point middle{cards.left + column * cards.pitchX + cards.width / 2,
                         cards.top + row * cards.pitchY + cards.height / 2};
      EXPECT_TRUE(Inside(art::CardCell(column, row), middle)) << column << ", " << row;
    }
  }
  const screen::KeyGrid& menu = top::Games().MenuKeys().grid;
  const art::Rect titles[] = {art::SlotMachineTitle, art::ReversiTitle, art::PairsTitle};
  for (int row = 0; row < menu.rows; ++row) {
    EXPECT_TRUE(Inside(titles[row], {menu.left + menu.width / 2, menu.top + row * menu.pitchY + menu.height / 2}));
    // The outline lies just outside the title: it hides none of it.
    EXPECT_EQ(menu.left, titles[row].x - 1);
    EXPECT_EQ(menu.top + row * menu.pitchY, titles[row].y - 1);
  }
}

// The last text written on the slot machine's message line.
std::string LastSlotMessage(const scenario::ReplayRun& run) {
  const std::vector<scenario::TraceLine> lines = run.Matching("text 29 6 ");
  return lines.empty() ? "" : lines.back().event;
}

// The slot machine's keys for clicks on its buttons; the offer is collected with Escape.
std::optional<KeyPress> SlotKey(Point p) {
  if (p.x == 148 && p.y == 112) return KeyPress{"g", p, {}, true};
  if (p.x == 248 && p.y == 20) return KeyPress{"1", PlaceOf(top::Games().MenuKeys(), Key::Digit1)};
  if (Inside(art::BetUpArrow, p)) return KeyPress{"Up", PlaceOf(slots::keys::SlotWait, Key::Up)};
  if (Inside(art::StartButton, p)) return KeyPress{"space", PlaceOf(slots::keys::SlotWait, Key::Space)};
  // Space stops the reels from the left; the last by its number.
  if (Inside(art::StopButton(0), p)) return KeyPress{"space", PlaceOf(slots::keys::SlotSpin[0], Key::Space)};
  if (Inside(art::StopButton(1), p)) return KeyPress{"space", PlaceOf(slots::keys::SlotSpin[1], Key::Space)};
  if (Inside(art::StopButton(2), p)) return KeyPress{"3", PlaceOf(slots::keys::SlotSpin[0], Key::Digit3)};
  if (p.x == 200 && p.y == 60) return KeyPress{"Escape", PlaceOf(slots::keys::SlotOffer, Key::Escape)};
  return std::nullopt;
}

TEST(KeysAlone, ASlotMachineGameToGameOverIsTheSameGameClicked) {
  const shell::StartingState smallStake{.slotCredits = 3};
  scenario::KeyTwins twins(SlotKey);
  int rounds = 0;
  bool over = false;
  const scenario::ReplayRun byKeys = scenario::Drive(
      [&](const scenario::ReplayRun& run) -> std::string {
        if (rounds == 0 && run.lines.empty()) {
          ++rounds;
          return twins.Keys("clock 00:00:00\n500 click left 148 112\n1000 click left 248 20\n3000 sync\n");
        }
        if (over) return "";
        const std::string message = LastSlotMessage(run);
        if (message.find("\"Game over.\"") != std::string::npos || ++rounds > 80) {
          over = true;
          return twins.Keys("+4000 sync\n");
        }
        if (message.find("\"Try EXTRA?\"") != std::string::npos) {
          return twins.Keys("+100 click left 200 60\n+3000 sync\n");
        }
        return twins.Keys(
            "+100 click left 271 75\n+400 click left 303 80\n+1500 click left 247 48\n+300 click left 275 48\n"
            "+300 click left 303 48\n+2500 sync\n");
      },
      smallStake);
  ASSERT_EQ(byKeys.status, 0) << byKeys.errors;
  EXPECT_TRUE(twins.unmapped.empty());
  EXPECT_TRUE(over) << "no game over after " << rounds << " rounds";
  EXPECT_NE(LastSlotMessage(byKeys).find("Game over."), std::string::npos);
  EXPECT_EQ(twins.typed.find(" click"), std::string::npos) << "keys alone";
  // The game went back to the menu.
  EXPECT_GE(byKeys.Count("image artwork 0 128 320 128 0 0"), 2);

  const scenario::ReplayRun clicked = scenario::Replay(twins.clicked, smallStake);
  ASSERT_EQ(clicked.status, 0) << clicked.errors;
  EXPECT_EQ(scenario::WithoutCursor(byKeys.trace), clicked.trace);
  EXPECT_EQ(clicked.trace.find(" cursor "), std::string::npos);
}

// Keys typed faster than the screens read them: each acts once, in turn, and keys typed while a
// screen is left or entered act on the next one.
TEST(FastKeys, EachActsOnceHoweverQuicklyTheyCome) {
  const std::string slots = "clock 00:00:00\n500 key g\n1000 key 1\n";
  const std::string reversi = "clock 00:00:00\n500 key g\n1000 key 2\n1600 key space 100\n3000 key c 20\n3100 key 5 20\n";
  const auto ups = [](int gap) {
    std::string lines;
    for (int i = 0; i < 5; ++i) lines += std::to_string(3000 + gap * i) + " key Up 10\n";
    return lines;
  };
  const struct {
    const char* name;
    std::string script;
    const char* after;  // what a person sees first, if anything
    const char* shown;  // and then, once
  } cases[] = {
      {"five Up on the bet, 60 ms apart", slots + ups(60), "", "text 30 4 0 \"  5\""},
      {"five Up on the bet, 120 ms apart", slots + ups(120), "", "text 30 4 0 \"  5\""},
      {"five Up on the bet, 200 ms apart", slots + ups(200), "", "text 30 4 0 \"  5\""},
      {"g then 1, 63 ms apart, as the menu opens: the slot machine",
       "clock 00:00:00\n500 key g 20\n563 key 1 20\n", "image artwork 0 128 320 128 0 0",
       "image artwork 320 0 144 128 176 0"},
      {"g then 3 at once: pairs", "clock 00:00:00\n500 key g 20\n500 key 3 20\n", "image artwork 0 128 320 128 0 0",
       "image artwork 320 256 144 128 176 0"},
      // Three cards picked 50 ms apart, each pick while the card before turns: the first two
      // match, and the third turns once the table asks for a new pair.
      {"Right and Space three times on the cards",
       "clock 00:00:00\n500 key g\n1000 key 3\n15000 key Right 10\n15050 key space 10\n15100 key Right 10\n"
       "15150 key space 10\n15200 key Right 10\n15250 key space 10\n",
       "text 23 6 0 \"    当たり！    \"", "image sprite 96 144 16 24 216 8"},
      // c5 played; d then 3 during the robot's reply: d3 once it is the player's turn again.
      {"d then 3 during the robot's move", reversi + "3600 key d 20\n3663 key 3 20\n",
       "text 23 6 0 \" ここに置きます \"", "cursor 252 31 264 43"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const scenario::ReplayRun run = scenario::Replay(c.script + "25000 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const int after = std::string(c.after).empty() ? 0 : run.Find(c.after);
    ASSERT_GE(after, 0) << run.trace;
    EXPECT_EQ(run.Count(c.shown), 1) << run.trace;
    EXPECT_GT(run.Find(c.shown, after), after) << run.trace;
  }
  // The bet went up one by one, the way five clicks take it.
  const scenario::ReplayRun bet = scenario::Replay(slots + ups(60) + "9000 close\n");
  std::vector<std::string> bets;
  for (const scenario::TraceLine& line : bet.Matching("text 30 4 0 ")) bets.push_back(line.event.substr(12));
  EXPECT_EQ(bets, (std::vector<std::string>{"\"  0\"", "\"  1\"", "\"  2\"", "\"  3\"", "\"  4\"", "\"  5\""}));
  // d3 is played: a red disc goes down there once the robot has moved and the player's turn is
  // back.
  const scenario::ReplayRun d3 = scenario::Replay(reversi + "3600 key d 20\n3663 key 3 20\n9000 close\n");
  const int turn = d3.Find("text 23 6 0 \" あなたの番です \"", d3.Find("text 23 6 0 \" ここに置きます \""));
  ASSERT_GT(turn, 0) << d3.trace;
  EXPECT_GT(d3.Find("image sprite 24 48 12 12 252 31", turn), turn) << d3.trace;
}

}  // namespace

namespace {

// The cursor over the striped backs of the cards: a ring two pixels deep on the seam around the
// card, the card's edge and its neighbours', in a colour the picture nowhere has; the card's
// picture inside it is untouched.
TEST(KeyCursor, StandsOutAroundACardAndHidesNoneOfItsPicture) {
  const std::string pairs = "1000 click left 148 112\n1500 click left 248 84\n";
  const std::string plainShot = scenario::OutputPath("pairs-without-cursor.png");
  ASSERT_EQ(scenario::Replay(pairs + "21000 snapshot " + plainShot + "\n21100 close\n").status, 0);
  const scenario::Picture plain = scenario::LoadPng(plainShot);
  for (std::uint32_t pixel : plain.pixels) ASSERT_NE(pixel, screen::KeyCursorColour);
  const struct {
    int moves;  // Right and Down each, after the first arrow shows the cursor on the first card
    int column, row;
  } cases[] = {{0, 0, 0}, {2, 2, 2}, {3, 3, 3}};
  for (const auto& c : cases) {
    std::string keys = "20000 key Right\n";
    for (int i = 0; i < c.moves; ++i) {
      keys += std::to_string(20100 + 200 * i) + " key Right\n" + std::to_string(20200 + 200 * i) + " key Down\n";
    }
    const std::string shot = scenario::OutputPath("pairs-cursor-" + std::to_string(c.column) + ".png");
    ASSERT_EQ(scenario::Replay(pairs + keys + "21000 snapshot " + shot + "\n21100 close\n").status, 0);
    const scenario::Picture cursor = scenario::LoadPng(shot);
    const art::Rect card = art::CardCell(c.column, c.row);
    const auto ring = [&](int x, int y) {
      const int dx = std::min(x - (card.x - 1), card.x + card.w - x), dy = std::min(y - (card.y - 1), card.y + card.h - y);
      return dx >= 0 && dy >= 0 && std::min(dx, dy) <= 1;
    };
    int orange = 0;
    for (int y = 0; y < cursor.height; ++y) {
      for (int x = 0; x < cursor.width; ++x) {
        if (ring(x, y)) {
          EXPECT_EQ(cursor.At(x, y), screen::KeyCursorColour) << x << ", " << y;
          ++orange;
        } else if (cursor.At(x, y) != plain.At(x, y)) {
          ADD_FAILURE() << "the cursor on card " << c.column << ", " << c.row << " changed " << x << ", " << y;
          break;
        }
      }
    }
    EXPECT_EQ(orange, 2 * (card.w + 2 + card.h + 2) - 4 + 2 * (card.w + card.h) - 4) << c.column;
  }
}

}  // namespace
