// The pairs game played by mouse on the headless front end: what the player sees from the show to
// the verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "art/regions.h"
#include "art/resources.h"
#include "pairs/opening.h"
#include "pairs/turns.h"
#include "replay/replay.h"
#include "screen/reader.h"
#include "screen/text_layer.h"
#include "tests/pairs/table_watch.h"
#include "tests/scenario/language_check.h"
#include "tests/screen/fixture.h"

namespace pairs_test {
namespace {

// In order from the best rating to the worst, which is also the order of the roulette. Each text
// is padded to 16 cells, so it covers the whole message line and whatever stood there before.
const std::array<std::string, 6> RatingTexts = {
    "  天才です！！  ", " なかなか鋭い！ ", "   普通ですね   ",
    "もう少し頑張ろう", "ちょっと鈍いです", "  頭悪いですよ  ",
};

// The texts of the message line from the given one on.
std::vector<std::string> MessagesFrom(const TableWatch& watch, std::size_t from) {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < watch.messages.size(); ++i) texts.push_back(watch.messages[i].text);
  return texts;
}

// Feeds a finished run to a fresh watch in one update, so a test can ask for its message list and
// its counts of matches and misses afterwards.
TableWatch Watch(const ReplayRun& run) {
  TableWatch watch;
  watch.Update(run);
  return watch;
}

TEST(PairsEndLine, WritesTheCountFullWidthBeforeTheWordsWithinSixteenCells) {
  struct Case {
    int turns;
    std::string count;
    int cells;
  };
  // The words after the count take 8 cells, which leaves 8 for the count. Up to 999 a full-width
  // space leads, and 1000 needs all four full-width places. Five full-width digits would make 10 +
  // 8 = 18 cells, so from 10,000 on the digits are half-width: 5 + 8 = 13.
  const Case cases[] = {
      {16, "　１６", 14},         {25, "　２５", 14},         {99, "　９９", 14},
      {100, "　１００", 16},      {999, "　９９９", 16},      {1000, "１０００", 16},
      {4321, "４３２１", 16},     {9999, "９９９９", 16},     {10'000, "10000", 13},
      {123'456, "123456", 14}, {99'999'999, "99999999", 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pairs::TurnCountText(c.turns), c.count) << c.turns;
    EXPECT_EQ(screen::CellCount(pairs::TurnCountText(c.turns) + std::string(pairs::text::EndWords.ja)), c.cells) << c.turns;
  }
}

// One whole game by a player with a perfect memory, played once for the tests below that need
// to know where the cards lie (the same clock deals the same cards).
const TurnsPlayed& PerfectGame() {
  // Played at the first call and kept to the end of the program, so the tests can run in any
  // order. The deal read from it holds for another run only if that run also starts with
  // EnterPairs().
  static const TurnsPlayed game = PlayTurns(EnterPairs(), PerfectMemory());
  return game;
}

// What that game's end shows. Its deal costs the perfect memory 9 misses, so 25 turns: the count
// is the calculator's " 25" in full width, an ideographic space and two digits before the words,
// and the verdict is the second, for floor((25 - 16) / 5) = 1. In English the words come first.
constexpr int PerfectTurns = 25;
const std::string PerfectCount = "　２５", PerfectEndWords = "手で終了";
const std::string PerfectVerdict = " なかなか鋭い！ ";
const std::array<std::string, 2> PerfectCountLineInEnglish = {"Turns:", " 25"};

TEST(PairsGame, APerfectMemoryFinishesAndGetsTheVerdictItsTurnsCallFor) {
  const TurnsPlayed& game = PerfectGame();
  ASSERT_EQ(game.run.status, 0) << game.run.errors;
  const TableWatch watch = Watch(game.run);
  ASSERT_TRUE(watch.backAtMenu);
  EXPECT_EQ(watch.matches, 16);
  EXPECT_EQ(watch.misses, game.turns - 16);
  ASSERT_EQ(game.turns, PerfectTurns) << "the deal is not the one the texts below are worked out for";
  for (int kind = 1; kind <= 8; ++kind) {
    EXPECT_EQ(std::count(game.deal.begin(), game.deal.end(), kind), 4) << "kind " << kind;
  }

  // After the last match: the count, the roulette of 7 x 6 verdicts, the verdict, the farewell,
  // each followed by its blank.
  const auto last = std::find_if(watch.messages.rbegin(), watch.messages.rend(),
                                 [](const TextLine& line) { return line.text == MatchText; });
  ASSERT_NE(last, watch.messages.rend());
  std::size_t at = watch.messages.size() - (last - watch.messages.rbegin());
  ASSERT_EQ(watch.messages[at].text, Blank16);
  EXPECT_EQ(watch.messages[at + 1].column, 23);
  EXPECT_EQ(watch.messages[at + 1].text, PerfectCount);
  EXPECT_EQ(watch.messages[at + 2].column, 23 + 6) << "after the count's three full-width characters";
  EXPECT_EQ(watch.messages[at + 2].text, PerfectEndWords);
  std::vector<std::string> expected = {Blank16};
  for (int d = 2; d <= 8; ++d) {
    for (const std::string& verdict : RatingTexts) {
      expected.push_back(verdict);
      expected.push_back(Blank16);
    }
  }
  expected.insert(expected.end(), {PerfectVerdict, Blank16, GameOverText, Blank16});
  EXPECT_EQ(MessagesFrom(watch, at + 3), expected) << game.turns << " turns";

  // Then the game area is whitened and the menu drawn.
  const int farewell = game.run.Find("text 23 6 0 \"" + GameOverText + "\"");
  const int whiteout = game.run.Find("box 176 0 319 127 15", farewell);
  ASSERT_GE(whiteout, 0);
  std::vector<std::string> after;
  for (std::size_t i = whiteout; i < game.run.lines.size() && after.size() < 67; ++i) {
    if (game.run.lines[i].event != "sync") after.push_back(game.run.lines[i].event);
  }
  ASSERT_EQ(after.size(), 67U);
  EXPECT_EQ(after[64], "box 208 64 287 63 15");
  EXPECT_EQ(after[65], "clear");
  EXPECT_EQ(after[66], MenuPictureLine);
}

// ---------------------------------------------------------------------------------------------
// Pictures

screen::Bitmap Sprites() { return screen::DecodeBmp(art::Resource("sprites.bmp")); }

// Empty when the cell shows the picture, else where it differs.
std::string CellShows(const scenario::Picture& shot, int index, const art::Rect& picture) {
  // Cells are numbered row by row with eight to a row, so index 9 is column 1 of row 1. All the
  // helpers and tests below count this way.
  const art::Rect cell = art::CardCell(index % 8, index / 8);
  // Decoded once and kept, because the tests call this for all 32 cells of a picture.
  static const screen::Bitmap sprites = Sprites();
  const std::string difference =
      scenario::FirstDifference(shot, cell.x, cell.y, sprites, picture.x, picture.y, picture.w, picture.h);
  return difference.empty() ? "" : "cell " + std::to_string(index) + ": " + difference;
}

std::string CellIsBlack(const scenario::Picture& shot, int index) {
  const art::Rect cell = art::CardCell(index % 8, index / 8);
  for (int y = cell.y; y < cell.y + cell.h; ++y) {
    for (int x = cell.x; x < cell.x + cell.w; ++x) {
      // Stops at the first pixel that is not colour 0 and names it, so a failing comparison with
      // "" tells the cell and the place.
      if (shot.At(x, y) != 0)
        return "cell " + std::to_string(index) + " is not black at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

const art::Rect Back = art::CardBack;

// The first cell of the deal holding the kind, other than `except`.
int CellOfKind(int kind, int except = -1) {
  // A caller that wants a card's partner passes the card itself as except: CellOfKind(Kind(0), 0)
  // is the next cell with the kind of cell 0.
  const auto& deal = PerfectGame().deal;
  for (int i = 0; i < pairs::CardCount; ++i) {
    if (deal[i] == kind && i != except) return i;
  }
  // An assertion that returns cannot be used in a function with a result, so the failure is
  // recorded and cell 0 stands in to let the test go on.
  ADD_FAILURE() << "no kind " << kind;
  return 0;
}

int Kind(int index) { return PerfectGame().deal[index]; }

// The first cell after `index` whose kind differs from it.
int OtherKind(int index) {
  // The search starts at cell 0 whatever the index is, and the given cell is passed over because
  // its kind equals its own. With four cards of each of eight kinds a differing one is found, so
  // the 0 below is only a fallback.
  for (int i = 0; i < pairs::CardCount; ++i) {
    if (Kind(i) != Kind(index)) return i;
  }
  return 0;
}

// Index of the first line at or after `from` that is exactly the event; -1 if none.
int FindExact(const ReplayRun& run, const std::string& event, int from = 0) {
  // A from of -1, left by an earlier search without a result, searches from the first line, so
  // callers check for it where that matters. The whole event is compared because "184 8" is also
  // the beginning of "184 80".
  for (int i = std::max(from, 0); i < static_cast<int>(run.lines.size()); ++i) {
    if (run.lines[i].event == event) return i;
  }
  return -1;
}

// The plus sign makes the time relative, in milliseconds, so the snapshot can be joined after
// other script lines.
std::string Snapshot(const std::string& file, int afterMs = 1) {
  return "+" + std::to_string(afterMs) + " snapshot " + scenario::OutputPath(file) + "\n";
}

// The events of the card images drawn at a cell, in order, from the given line on.
std::vector<std::string> ImagesAt(const ReplayRun& run, int index, std::size_t from = 0) {
  const art::Rect cell = art::CardCell(index % 8, index / 8);
  const std::string at = " 16 24 " + std::to_string(cell.x) + " " + std::to_string(cell.y);
  std::vector<std::string> found;
  for (std::size_t i = from; i < run.lines.size(); ++i) {
    const std::string& e = run.lines[i].event;
    // An image event gives the source x and y, the size, then the place. The 13 characters of
    // "image sprite " and the size and place are cut off, so "image sprite 48 0 16 24 184 8" at
    // cell 0 leaves "48 0".
    if (e.starts_with("image sprite ") && e.ends_with(at)) found.push_back(e.substr(13, e.size() - 13 - at.size()));
  }
  return found;
}

TEST(PairsTable, AfterTheColumnSweepOnePileAndAfterTheDealAll32Backs) {
  const auto sweptIntoOnePile = [](const TableWatch& watch) {
    const int shuffling = watch.run->Find("text 23 6 0 \" シャフル中です \"");
    // A back at y 8 is also drawn in the top row during the row sweep. Rows lie at y 8, 32, 56 and
    // 80, so y 9 can only come from the column sweep, and the y 8 after it is the finished pile.
    // Checking for -1 keeps a failed search from starting again at the first line.
    const int rising = shuffling < 0 ? -1 : FindExact(*watch.run, "image sprite 112 0 16 24 184 9", shuffling);
    return rising >= 0 && FindExact(*watch.run, "image sprite 112 0 16 24 184 8", rising) >= 0;
  };
  const ReplayRun run = PlaySteps(EnterPairs(), {
                                                    {sweptIntoOnePile, Lines(Snapshot("pairs-pile.png"))},
                                                    {MessageIs("では始めましょう"), Lines(Snapshot("pairs-dealt.png"))},
                                                });
  ASSERT_EQ(run.status, 0) << run.errors;
  // The row sweep takes 112 frames of four backs and the column sweep 143 frames of one.
  const int shuffling = run.Find("text 23 6 0 \" シャフル中です \"");
  // y 79 is the first place of the column sweep that is not itself a row, so it marks where the
  // row sweep has ended.
  const int rising = FindExact(run, "image sprite 112 0 16 24 184 79", shuffling);
  const int pileLine = FindExact(run, "image sprite 112 0 16 24 184 8", rising);
  ASSERT_GT(pileLine, rising);
  ASSERT_GT(rising, shuffling);
  int backs = 0;
  for (int i = shuffling; i <= pileLine; ++i) backs += run.lines[i].event.starts_with("image sprite 112 0 16 24 ");
  // 112 x 4 + 143 = 591 backs from the shuffling message to the finished pile; one frame skipped
  // or drawn twice in either sweep changes the sum.
  EXPECT_EQ(backs, 112 * 4 + 143);
  // The last row frame, then the column from y 79 up to y 8: a half rounds away from zero, so
  // each position comes twice but the last.
  EXPECT_EQ(run.lines[rising - 1].event, "image sprite 112 0 16 24 184 80");
  std::vector<std::string> column, expected;
  for (int i = rising; i <= pileLine; ++i) {
    if (run.lines[i].event.starts_with("image ")) column.push_back(run.lines[i].event);
  }
  for (int halves = 142; halves >= 0; --halves) {
    // Integer division gives the rounding: halves 142 and 141 both give 8 + 71 = 79, 2 and 1 both
    // give 9, and 0 alone gives 8. That is 143 places in all.
    expected.push_back("image sprite 112 0 16 24 184 " + std::to_string(8 + (halves + 1) / 2));
  }
  EXPECT_EQ(column, expected);

  const scenario::Picture pile = scenario::LoadPng(scenario::OutputPath("pairs-pile.png"));
  EXPECT_EQ(CellShows(pile, 0, Back), "");
  // The other 31 cells must be black, so the sweeps have left no trace of the cards they moved.
  for (int i = 1; i < pairs::CardCount; ++i) EXPECT_EQ(CellIsBlack(pile, i), "");
  const scenario::Picture dealt = scenario::LoadPng(scenario::OutputPath("pairs-dealt.png"));
  for (int i = 0; i < pairs::CardCount; ++i) EXPECT_EQ(CellShows(dealt, i, Back), "");
}

// Times in the trace are in microseconds. The last row frame ends the first measurement and starts
// the second, so the two sweeps are timed without a gap between them.
TEST(PairsTable, TheSweepsArePacedAboutHalfASecondEach) {
  const ReplayRun run = PlaySteps(EnterPairs(), {{MessageIs("では始めましょう"), Lines("")}});
  const int shuffling = run.Find("text 23 6 0 \" シャフル中です \"");
  const int rowEnd = FindExact(run, "image sprite 112 0 16 24 184 80", shuffling);
  const int columnEnd = FindExact(run, "image sprite 112 0 16 24 184 8", rowEnd);
  ASSERT_GT(columnEnd, rowEnd);
  const std::int64_t rowSweep = run.lines[rowEnd].time - run.lines[shuffling].time;
  const std::int64_t columnSweep = run.lines[columnEnd].time - run.lines[rowEnd].time;
  // 112 frames have 111 pauses between them, and the time before the first frame is left open:
  // from 555,000 up to 580,000. The column sweep is timed from the frame before its first, so it
  // has all 143 pauses, at least 572,000.
  EXPECT_GE(rowSweep, 111 * 5'000);
  EXPECT_LT(rowSweep, 112 * 5'000 + 20'000);
  EXPECT_GE(columnSweep, 143 * 4'000);
  EXPECT_LT(columnSweep, 143 * 4'000 + 20'000);
}

// Each gap between the times, in hundredths, rounded to the nearest: the pauses between frames.
std::vector<int> Hundredths(const std::vector<std::int64_t>& times) {
  // One entry fewer than there are times, and none for fewer than two. Adding half a hundredth
  // before the division rounds to the nearest: 83,000 gives 8 and 86,000 gives 9.
  std::vector<int> gaps;
  for (std::size_t i = 1; i < times.size(); ++i)
    gaps.push_back(static_cast<int>((times[i] - times[i - 1] + 5'000) / 10'000));
  return gaps;
}

TEST(PairsTable, TheOpeningShowsItsMessagesForTheirTimes) {
  const ReplayRun run = PlaySteps(EnterPairs(), {{PromptNumber(1), Lines("")}});
  const int panel = FindExact(run, "image artwork 320 256 144 128 176 0");
  ASSERT_GE(panel, 0);
  // The show: 312 frames of two copies of column c's face, each frame then a pause of 1.
  std::vector<std::string> show;
  // 312 frames of two images are 624, and one more shows what comes next. Frame k is at show[2k]
  // and show[2k + 1].
  for (std::size_t i = panel + 1; i < run.lines.size() && show.size() < 625; ++i) {
    if (run.lines[i].event.starts_with("image ")) show.push_back(run.lines[i].event);
  }
  // In the first frame the copy has not left its cell, so the first image has height 0.
  EXPECT_EQ(show[0], "image sprite 48 0 16 0 184 8");
  EXPECT_EQ(show[1], "image sprite 48 0 16 24 184 8");
  // Index 25 is the second image of frame 12, one card height below the start: 8 + 24 = 32. A cell
  // thus takes 13 frames, and 8 columns of 3 moves give 8 x 3 x 13 = 312.
  EXPECT_EQ(show[25], "image sprite 48 0 16 24 184 32") << "the last step of the first cell";
  // Kind 8 lies at 24 x 7 = 168 in the sprites, and column 7 at 184 + 7 x 16 = 296.
  EXPECT_EQ(show[623], "image sprite 48 168 16 24 296 80") << "kind 8 reaches the bottom of column 7";
  EXPECT_TRUE(show[624].starts_with("image sprite 64 0 16 24 184 8")) << "then the turn-down; " << show[624];
  struct Shown {
    std::string text;
    int hundredths;  // until the next text of the message line
  };
  const std::vector<Shown> expected = {
      {" ８種類のカード ", 200},
      {Blank16, 5 + 128 * 2},                            // the turn-down, 4 pictures of 32 cards
      {" シャフル中です ", 57 + 57 + 20 + 32 * 2 + 20},  // sweeps, a pause, the deal, a pause
      {"では始めましょう", 180},
      {Blank16, 5},
  };
  const TableWatch watch = Watch(run);
  // One text more than expected, because each duration runs to the next text and the prompt closes
  // the last one. The loop below reads messages[i + 1], so a wrong count has to stop the test
  // here.
  ASSERT_EQ(watch.messages.size(), expected.size() + 1);
  // A little more than 3.12 s: each service point of the frames moves the clock on a little too.
  EXPECT_NEAR(watch.messages[0].time - run.lines[panel].time, 312 * 10'000, 20'000);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(watch.messages[i].text, expected[i].text);
    EXPECT_NEAR(watch.messages[i + 1].time - watch.messages[i].time, expected[i].hundredths * 10'000, 20'000)
        << expected[i].text;
  }
  EXPECT_EQ(watch.messages.back().text, Prompt);
}

TEST(PairsTurns, CardsTurnFlashAndHoldForTheirHundredths) {
  const ReplayRun& run = PerfectGame().run;
  // The first match: the second card's turn-up, eleven flashes quicker each time, the hold of 80.
  const int match = run.Find("text 23 6 0 \"" + MatchText + "\"");
  ASSERT_GE(match, 0);
  int face = match;
  while (!run.lines[face].event.starts_with("image sprite 48 ")) ++face;
  std::vector<std::int64_t> first;  // the first card's face, then its black box, eleven times
  for (std::size_t i = match; i < run.lines.size() && first.size() < 22; ++i) {
    const std::string& e = run.lines[i].event;
    // Faces and boxes are taken in turn. A fill counts only while the list has odd length, right
    // after the first card's face, so the partner's box that follows is passed over.
    if (e == run.lines[face].event) first.push_back(run.lines[i].time);
    if (e.starts_with("fill ") && first.size() % 2 == 1) first.push_back(run.lines[i].time);
  }
  std::vector<int> expected;
  // Gives 12, 12, 11, 11 and so on down to 3, 3, 2: the 21 gaps between 22 times. The second pause
  // of 2 comes after the last box and is checked with the hold below.
  for (int i = 0; i <= 10; ++i) {
    expected.push_back(12 - i);
    if (i < 10) expected.push_back(12 - i);
  }
  EXPECT_EQ(Hundredths(first), expected);
  const int blank = run.Find("text 23 6 0 \"" + Blank16 + "\"", match);
  EXPECT_NEAR(run.lines[blank].time - first.back(), (2 + 80) * 10'000, 3'000) << "the last pause of 2, the hold of 80";

  // The first miss: the four pictures of each turn-up 8 apart, the hold of 120, the turn-back 6 apart.
  const int miss = run.Find("text 23 6 0 \"" + MissText + "\"");
  ASSERT_GE(miss, 0);
  int turned = miss;
  while (!run.lines[turned].event.starts_with("image sprite 48 ")) --turned;
  // Six characters are enough to name the cell, either "296 80" or " 184 8" with the space before
  // it.
  const std::string second = run.lines[turned].event.substr(run.lines[turned].event.size() - 6);
  std::vector<std::int64_t> up;
  // The search goes back from the face and puts each time in front, so the four pictures of the
  // turn-up end up in order of time.
  for (int i = turned; i >= 0 && up.size() < 4; --i) {
    if (run.lines[i].event.starts_with("image sprite ") && run.lines[i].event.ends_with(second))
      up.insert(up.begin(), run.lines[i].time);
  }
  EXPECT_EQ(Hundredths(up), (std::vector<int>{8, 8, 8}));
  std::vector<std::int64_t> back;
  for (std::size_t i = miss; i < run.lines.size() && back.size() < 4; ++i) {
    if (run.lines[i].event.starts_with("image sprite ") && run.lines[i].event.ends_with(second))
      back.push_back(run.lines[i].time);
  }
  EXPECT_EQ(Hundredths(back), (std::vector<int>{6, 6, 6}));
  const int missBlank = run.Find("text 23 6 0 \"" + Blank16 + "\"", miss);
  EXPECT_NEAR(run.lines[missBlank].time - run.lines[miss].time, 120 * 10'000, 15'000);
  // The turn-back starts 5 hundredths after the blank and not with it, the same pause that follows
  // the other blanks of the opening.
  EXPECT_NEAR(back[0] - run.lines[missBlank].time, 5 * 10'000, 1'000);
}

TEST(PairsTurns, PressesOffTheCardsOnRemovedCardsAndOnTheFirstCardDoNothing) {
  // Cell 0 is the first pick, b its partner for the match, and c a card of another kind for the
  // turn after it.
  const int a = 0, b = CellOfKind(Kind(0), 0), c = OtherKind(0);
  std::int64_t pressedB = 0, pressedC = 0;
  const auto at = [](int index) { return PlaceOf(index); };
  const ReplayRun run = PlaySteps(
      EnterPairs(),
      {
          // Left of the table, right of it, below it on the message line, on the calculator.
          {PromptNumber(1), Lines("+100 click left 183 50\n+300 click left 312 50\n+300 click left 250 104\n"
                                  "+300 click left 250 115\n+300 click left 100 60\n+300 click left 184 7\n")},
          {[](const TableWatch&) { return true; }, Lines(ClickOn(at(a)))},
          {FaceShown(a), Lines(ClickOn(at(a)) + ClickOn(at(a), 300, 300))},
          {[](const TableWatch&) { return true; },
           [&](const TableWatch& watch) {
             // The click is sent 500 ms after this step, so its moment on the trace's clock is now
             // plus 500,000. The partner's turn is later held against it.
             pressedB = watch.now + 500'000;
             return ClickOn(at(b), 500);
           }},
          {PromptNumber(2), Lines(ClickOn(at(a)) + ClickOn(at(b), 300))},
          {[](const TableWatch&) { return true; },
           [&](const TableWatch& watch) {
             pressedC = watch.now + 500'000;
             return ClickOn(at(c), 500);
           }},
          {FaceShown(c), Lines("")},
      });
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Count("beep"), 0);
  const TableWatch watch = Watch(run);
  // Nothing is drawn or written between the first prompt and the first card's turn.
  const int prompt = run.Find("text 23 6 0 \"" + Prompt + "\"");
  const int turning = run.Find("image ", prompt);
  // A turn-up starts with the picture at x 96, and each kind has its own row of 24: kind 3 is at y
  // 48.
  EXPECT_EQ(run.lines[turning].event, "image sprite 96 " + std::to_string(24 * (Kind(a) - 1)) + " 16 24 184 8");
  for (int i = prompt + 1; i < turning; ++i) EXPECT_EQ(run.lines[i].event, "sync");
  // The first card pressed again is no second pick: the partner turns only when pressed.
  const std::vector<std::string> atB = ImagesAt(run, b, prompt);
  ASSERT_FALSE(atB.empty());
  // The first face at x 48 ends the first card's turn-up, so the next picture at x 96 is the
  // partner starting to turn.
  const int firstAtB = run.Find("image sprite 96", run.Find("image sprite 48", turning) + 1);
  EXPECT_GE(run.lines[firstAtB].time, pressedB);
  // Four pictures for the turn-up and eleven faces for the flashes make 15; a second turn caused
  // by the repeated presses would add to them.
  EXPECT_EQ(ImagesAt(run, a, prompt).size(), 4U + 11U) << "turned once, then flashed";
  EXPECT_EQ(watch.matches, 1);
  // Presses on the two black cells after the match do nothing; the next card turns when pressed.
  const int second = run.Find("text 23 6 0 \"" + Prompt + "\"", prompt + 1);
  const int next = run.Find("image ", second);
  // The clicks on the two removed cards came before pressedC, so an earlier image here would mean
  // that one of them had been taken as a pick.
  EXPECT_GE(run.lines[next].time, pressedC);
  EXPECT_EQ(ImagesAt(run, c, second).size(), 4U);
  EXPECT_EQ(watch.messages.back().text, Prompt) << "the prompt stays";
}

TEST(PairsTurns, AMissShowsBothFacesThenTurnsThemBackTogether) {
  const int a = 0, c = OtherKind(0);
  const ReplayRun run = PlaySteps(EnterPairs(), {
                                                    {PromptNumber(1), Lines(ClickOn(PlaceOf(a)))},
                                                    {FaceShown(a), Lines(ClickOn(PlaceOf(c)))},
                                                    {FaceShown(c), Lines(Snapshot("pairs-two-faces.png", 10))},
                                                    {PromptNumber(2), Lines(Snapshot("pairs-after-miss.png"))},
                                                    // The cards are still in play: the first turns again.
                                                    {[](const TableWatch&) { return true; }, Lines(ClickOn(PlaceOf(a)))},
                                                    {FaceShown(a, 2), Lines("")},
                                                });
  ASSERT_EQ(run.status, 0) << run.errors;
  const TableWatch watch = Watch(run);
  EXPECT_EQ(watch.misses, 1);
  EXPECT_EQ(watch.matches, 0);
  const int miss = run.Find("text 23 6 0 \"" + MissText + "\"");
  ASSERT_GE(miss, 0);
  EXPECT_GE(run.lines[run.Find("text 23 6 0 \"" + Blank16 + "\"", miss)].time - run.lines[miss].time, 1'200'000);
  // Both cards' faces, then the two cards frame by frame to their backs.
  const std::string rowA = std::to_string(24 * (Kind(a) - 1)), rowC = std::to_string(24 * (Kind(c) - 1));
  const art::Rect cellC = art::CardCell(c % 8, c / 8);
  const std::string atC = " 16 24 " + std::to_string(cellC.x) + " " + std::to_string(cellC.y);
  std::vector<std::string> back, expected;
  // Four pictures for each of two cards. The list is compared in order, so turning one card back
  // completely before the other would fail.
  for (std::size_t i = miss; i < run.lines.size() && back.size() < 8; ++i) {
    if (run.lines[i].event.starts_with("image ")) back.push_back(run.lines[i].event);
  }
  // The pictures go from x 64 to the back at x 112, and in each step the first card is drawn
  // before the second.
  for (int x = 64; x <= 112; x += 16) {
    expected.push_back("image sprite " + std::to_string(x) + " " + rowA + " 16 24 184 8");
    expected.push_back("image sprite " + std::to_string(x) + " " + rowC + atC);
  }
  EXPECT_EQ(back, expected);

  const scenario::Picture faces = scenario::LoadPng(scenario::OutputPath("pairs-two-faces.png"));
  EXPECT_EQ(CellShows(faces, a, art::CardPicture(Kind(a), 0)), "");
  EXPECT_EQ(CellShows(faces, c, art::CardPicture(Kind(c), 0)), "");
  const scenario::Picture after = scenario::LoadPng(scenario::OutputPath("pairs-after-miss.png"));
  // After a miss all 32 cells must show backs again, since no card has left the table.
  for (int i = 0; i < pairs::CardCount; ++i) EXPECT_EQ(CellShows(after, i, Back), "");
}

TEST(PairsTurns, SlidingOntoAnotherCardWithTheButtonHeldMakesItTheSecondPick) {
  const int a = 0, c = OtherKind(0);
  const art::Rect to = art::CardCell(c % 8, c / 8);
  std::int64_t moved = 0;
  const ReplayRun run = PlaySteps(EnterPairs(), {
                                                    {PromptNumber(1), Lines("+100 press left 192 20\n")},
                                                    {FaceShown(a),
                                                     [&](const TableWatch& watch) {
                                                       // The button is pressed on cell 0 and not released
                                                       // before the second card's face is shown, so only
                                                       // this move can have made the second pick.
                                                       moved = watch.now + 200'000;
                                                       return "+200 move " + std::to_string(to.x + 3) + " " +
                                                              std::to_string(to.y + 20) + "\n";
                                                     }},
                                                    {FaceShown(c), Lines("+20 release left\n")},
                                                    {MessageIs(MissText), Lines("")},
                                                });
  ASSERT_EQ(run.status, 0) << run.errors;
  // At least four and not exactly four, since the miss that follows turns the card back and draws
  // it again.
  const std::vector<std::string> atC = ImagesAt(run, c, run.Find("text 23 6 0 \"" + Prompt + "\""));
  ASSERT_GE(atC.size(), 4U);
  const int turning = run.Find("image sprite 96 " + std::to_string(24 * (Kind(c) - 1)) + " 16 24 " +
                               std::to_string(to.x) + " " + std::to_string(to.y));
  EXPECT_GE(run.lines[turning].time, moved) << "while the pointer was still on the first card nothing happened";
  EXPECT_LT(run.lines[turning].time, moved + 10'000) << "the held press counts at once";
  EXPECT_EQ(Watch(run).misses, 1);
}

TEST(PairsWidth, TheShowGoesOnNarrowAndShowsWholeWhenWidened) {
  std::int64_t released = 0;
  const ReplayRun run = PlaySteps(
      EnterPairs(),
      {
          // During the show, the right button held 300 ms.
          {[](const TableWatch& watch) { return watch.now > 3'000'000; },
           [&](const TableWatch& watch) {
             // The right button goes down at once and is held 300 ms, so nothing of the show may
             // be drawn before this moment.
             released = watch.now + 300'000;
             return std::string("+0 click right 100 60 300\n");
           }},
          {MessageIs(" ８種類のカード "), Lines("+100 click right 100 60 300\n" + Snapshot("pairs-shown.png", 500))},
      });
  ASSERT_EQ(run.status, 0) << run.errors;
  const int narrow = run.Find("size 168 128", run.Find("image artwork 320 256"));
  const int wide = run.Find("size 320 128", narrow);
  ASSERT_GT(wide, narrow);
  // The show stood still while the button was held, then went on behind the calculator.
  const int resumed = run.Find("image ", narrow);
  EXPECT_GE(run.lines[resumed].time, released);
  EXPECT_LT(resumed, wide);
  const scenario::Picture shot = scenario::LoadPng(scenario::OutputPath("pairs-shown.png"));
  ASSERT_EQ(shot.width, 320);
  // In the show each column holds one kind in all four rows, kind 1 in column 0 up to kind 8 in
  // column 7.
  for (int i = 0; i < pairs::CardCount; ++i) EXPECT_EQ(CellShows(shot, i, art::CardPicture(i % 8 + 1, 0)), "");
}

TEST(PairsWidth, TheFlashingGoesOnNarrowAndTheTableShowsWholeWhenWidened) {
  const int a = 0, b = CellOfKind(Kind(0), 0);
  const ReplayRun run = PlaySteps(
      EnterPairs(), {
                        {PromptNumber(1), Lines(ClickOn(PlaceOf(a)))},
                        {FaceShown(a), Lines(ClickOn(PlaceOf(b)))},
                        {MessageIs(MatchText), Lines("+30 click right 100 60 300\n")},
                        {PromptNumber(2), Lines("+10 click right 100 60 300\n" + Snapshot("pairs-matched.png", 500))},
                    });
  ASSERT_EQ(run.status, 0) << run.errors;
  const int match = run.Find("text 23 6 0 \"" + MatchText + "\"");
  const int narrow = run.Find("size 168 128", match);
  const int wide = run.Find("size 320 128", narrow);
  ASSERT_GT(wide, narrow);
  int fills = 0;
  // Black boxes drawn between the two size changes show that the flashing went on while the table
  // was out of sight.
  for (int i = narrow; i < wide; ++i) fills += run.lines[i].event.starts_with("fill ");
  EXPECT_GT(fills, 10) << "the flashing went on off-screen";
  const scenario::Picture shot = scenario::LoadPng(scenario::OutputPath("pairs-matched.png"));
  ASSERT_EQ(shot.width, 320);
  for (int i = 0; i < pairs::CardCount; ++i) {
    // The matched pair was removed while the window was narrow, so its two cells must be black
    // after widening and all the others still show backs.
    EXPECT_EQ(i == a || i == b ? CellIsBlack(shot, i) : CellShows(shot, i, Back), "");
  }
}

TEST(PairsGame, AHundredTurnsFillTheWholeMessageLine) {
  // Misses on purpose, 84 times, then the pairs in order.
  const auto lowest = [](const TableWatch& watch) {
    // While the misses last no card is removed, so the first pick is cell 0 each time.
    for (int i = 0; i < pairs::CardCount; ++i) {
      if (!watch.removed[i]) return i;
    }
    return 0;
  };
  const TurnChooser clumsy{
      .first = lowest,
      .second =
          [](const TableWatch& watch, int first) {
            for (int i = 0; i < pairs::CardCount; ++i) {
              if (watch.removed[i] || i == first) continue;
              // Both sides are false up to the 84th miss, which picks a card of another kind; from
              // then on both must be true, which picks a partner. 84 misses and 16 matches make
              // 100 turns.
              if ((Kind(i) == Kind(first)) == (watch.misses >= 84)) return i;
            }
            return 0;
          },
  };
  const TurnsPlayed game = PlayTurns(EnterPairs(), clumsy);
  ASSERT_EQ(game.run.status, 0) << game.run.errors;
  EXPECT_EQ(game.turns, 100);
  const int count = game.run.Find("text 23 6 0 \"　１００\"");
  ASSERT_GE(count, 0);
  // Three full-width digits and the leading space take 8 cells, so the words start at 23 + 8 = 31
  // and end with the 16th cell.
  EXPECT_EQ(game.run.lines[count + 1].event, "text 31 6 0 \"手で終了\"") << "16 cells from column 23";
  // (100 - 16) / 5 is 16, which the limit brings down to the last rating.
  EXPECT_GE(game.run.Find("text 23 6 0 \"" + RatingTexts[5] + "\"", count), 0);
  EXPECT_TRUE(Watch(game.run).backAtMenu);
}

// The message line as a screen reader hears it, each text that is not blank.
struct MessagesHeard final : screen::Reader {
  void DisplayChanged(std::string_view) override {}
  void RowChanged(int row, std::string_view text) override {
    if (row == screen::StatusRow && !text.empty()) heard.emplace_back(text);
  }
  void TableChanged(const Table*) override {}
  void PieceChanged(const art::PieceState&, std::string_view) override {}
  void ButtonChanged(std::string_view, std::string_view, const art::Rect*, bool) override {}
  void FocusChanged(std::string_view) override {}
  void Announce(std::string_view) override {}
  std::vector<std::string> heard;
};

// The roulette runs past the verdicts faster than anyone could hear them: a reader hears the
// count, the verdict it stops on and the farewell, once each.
TEST(PairsGame, AReaderHearsTheCountTheVerdictAndTheFarewellOnce) {
  const TurnsPlayed& game = PerfectGame();
  MessagesHeard reader;
  testing_support::RecordedTrace trace;
  std::istringstream script(game.run.script);
  replay::Play(script, trace, {}, nullptr, &reader);
  const std::string count = PerfectCount + PerfectEndWords;
  const auto at = std::find_if(reader.heard.begin(), reader.heard.end(),
                               [&](const std::string& text) { return count.ends_with(text); });
  ASSERT_NE(at, reader.heard.end());
  std::string verdict = PerfectVerdict;
  std::erase(verdict, ' ');
  EXPECT_EQ(std::vector<std::string>(at + 1, reader.heard.end()), (std::vector<std::string>{verdict, "ゲーム終了です"}));
}

TEST(PairsInEnglish, EveryMessageShowsInItsCellsAtItsTime) {
  const TurnsPlayed& game = PerfectGame();
  const std::array<std::string, 2>& en = PerfectCountLineInEnglish;
  // The pictures are pairs-english-en-N.png.
  const scenario::LanguageRuns runs =
      scenario::CompareLanguages(game.run.script, "pairs-english", {{PerfectCount, en[0]}, {PerfectEndWords, en[1]}});
  std::vector<std::string> expected;
  for (const shell::Text& message : {pairs::text::EightKinds, pairs::text::Shuffling, pairs::text::LetsBegin,
                                     pairs::text::PickTwo, pairs::text::Missed, pairs::text::Matched}) {
    expected.emplace_back(message.en);
  }
  // The count's digits are looked at with the words, in the same picture.
  expected.push_back(en[0]);
  for (const shell::Text& verdict : pairs::text::Verdicts) expected.emplace_back(verdict.en);
  expected.emplace_back(pairs::text::GameOver.en);
  EXPECT_EQ(runs.englishTexts, expected);
}

}  // namespace
}  // namespace pairs_test
