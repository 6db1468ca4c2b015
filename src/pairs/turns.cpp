// The pairs game's turns: the two picks, a miss, a match, and the end with its verdict.
#include "pairs/turns.h"

#include <optional>

#include "art/regions.h"
#include "calculator/engine.h"
#include "core/invariant.h"
#include "pairs/cards.h"
#include "pairs/keys.h"
#include "screen/palette.h"
#include "screen/services.h"
#include "shell/game_area.h"
#include "shell/message_line.h"
#include "shell/width_toggle.h"

namespace pairs {

namespace {

int KindAt(const PairsGame& game, Place place) { return game.CardGrid[place.Index()]; }

// Polls until the left button is found held over a cell that still has its card, other than
// the first pick. The release is not waited for: a press still held counts again at once.
Place Pick(shell::Program& program, const PairsGame& game, std::optional<Place> first) {
  screen::Services& screen = program.screen;
  screen.SetKeys(&keys::Pairs);
  for (;;) {
    const int x = screen.MouseX();
    const int y = screen.MouseY();
    const Place place = PlaceAt(x, y);
    shell::CheckRightButton(program);
    if (!screen.ButtonDown(0) || !place.OnTable()) continue;
    if (KindAt(game, place) == 0) continue;
    if (first && place == *first) continue;
    return place;
  }
}

// From the back through the half-turned pictures to the face.
void TurnFaceUp(shell::Program& program, const PairsGame& game, Place place) {
  for (int i = 1; i <= 4; ++i) {
    DrawCard(program, place, KindAt(game, place), BackStage - i);
    program.screen.Pause(8);
    shell::CheckRightButton(program);
  }
}

void Miss(shell::Program& program, const PairsGame& game, Place first, Place second) {
  shell::ShowMessage(program, text::Missed);
  shell::HoldMessage(program, 120);
  // Both cards turn back together.
  for (int i = 1; i <= 4; ++i) {
    DrawCard(program, first, KindAt(game, first), FaceStage + i);
    DrawCard(program, second, KindAt(game, second), FaceStage + i);
    program.screen.Pause(6);
    shell::CheckRightButton(program);
  }
}

void Blacken(shell::Program& program, Place place) {
  const art::Rect box = art::CardCell(place.column, place.row);
  // The picture's right column and bottom row are black already.
  program.screen.FillBox(box.x, box.y, box.x + box.w - 2, box.y + box.h - 2, screen::Black);
}

void Match(shell::Program& program, PairsGame& game, Place first, Place second) {
  screen::Services& screen = program.screen;
  shell::ShowMessage(program, text::Matched);
  // Eleven flashes, quicker each time, ending on black cells.
  for (int i = 0; i <= 10; ++i) {
    DrawCard(program, first, KindAt(game, first), FaceStage);
    DrawCard(program, second, KindAt(game, second), FaceStage);
    screen.Pause(12 - i);
    shell::CheckRightButton(program);
    Blacken(program, first);
    Blacken(program, second);
    screen.Pause(12 - i);
    shell::CheckRightButton(program);
  }
  shell::HoldMessage(program, 80);
  game.CardGrid[first.Index()] = 0;
  game.CardGrid[second.Index()] = 0;
  game.pairsFound = game.pairsFound + 1;
  QUIB_INVARIANT(Consistent(game), "each kind four times, or twice, or gone; a removed pair for each found");
}

}  // namespace

void PlayTurns(shell::Program& program, PairsGame& game) {
  while (game.pairsFound < PairCount) {
    QUIB_INVARIANT(Consistent(game), "each kind four times, or twice, or gone; a removed pair for each found");
    shell::ShowMessage(program, text::PickTwo);
    const Place first = Pick(program, game, std::nullopt);
    TurnFaceUp(program, game, first);
    const Place second = Pick(program, game, first);
    TurnFaceUp(program, game, second);
    game.moveCount = game.moveCount + 1;
    if (KindAt(game, first) == KindAt(game, second)) {
      Match(program, game, first, second);
    } else {
      Miss(program, game, first, second);
    }
  }
}

std::string TurnCountText(int moveCount) {
  // Up to 999 turns: the calculator's number with its sign's space, all full-width. Beyond, the
  // space goes, and from 10,000 the digits go half-width, so that the line stays within its 16 cells.
  if (moveCount < 1000) return screen::ToFullWidth(calculator::NumberToText(static_cast<float>(moveCount)));
  const std::string digits = std::to_string(moveCount);
  return moveCount < 10'000 ? screen::ToFullWidth(digits) : digits;
}

std::array<std::string, 2> CountLine(shell::Language language, int moveCount) {
  if (language == shell::Language::English) return {std::string(text::EndWords.en), " " + std::to_string(moveCount)};
  return {TurnCountText(moveCount), std::string(text::EndWords.ja)};
}

void EndGame(shell::Program& program, const PairsGame& game) {
  screen::Services& screen = program.screen;
  screen.Locate(art::MessageColumn, art::MessageRow);
  const std::array<std::string, 2> line = CountLine(program.starting.language, game.moveCount);
  screen.PrintText(line[0], true);
  screen.PrintText(line[1]);
  shell::HoldMessage(program, 300);

  const int rating = Rating(game.moveCount);
  // The roulette: the six verdicts run past seven times, slower each time, faster than anyone
  // could hear them; a reader hears the verdict it stops on.
  shell::ReadMessageAs(program, "");
  for (int d = 2; d <= 8; ++d) {
    for (int k = 0; k <= 5; ++k) {
      shell::ShowMessage(program, program.In(text::Verdicts[k]));
      shell::HoldMessage(program, d);
    }
  }
  shell::ShowMessage(program, program.In(text::Verdicts[rating]));
  shell::ReadMessageAsShown(program);
  shell::HoldMessage(program, 370);
  shell::ShowMessage(program, text::GameOver);
  shell::HoldMessage(program, 370);
  shell::WhiteoutGameArea(program);
}

}  // namespace pairs
