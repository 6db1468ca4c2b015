// The pairs game's opening: the show of the eight kinds, the shuffling sweeps and the deal.
#include "pairs/opening.h"

#include "pairs/cards.h"
#include "shell/game_area.h"
#include "shell/message_line.h"
#include "shell/width_toggle.h"

namespace pairs {

namespace {

// The sweeps draw with no pause of their own; each frame is held this long so that each sweep
// takes about half a second instead of a flash.
constexpr int RowSweepFrameTime = 5'000;     // microseconds, 112 frames
constexpr int ColumnSweepFrameTime = 4'000;  // microseconds, 143 frames

// Column c fills with kind c + 1: a face slides down in steps of 2 pixels, leaving a copy in every
// cell it passes.
void ShowTheKinds(shell::Program& program) {
  screen::Services& screen = program.screen;
  for (int c = 0; c < TableColumns; ++c) {
    const art::Rect face = art::CardPicture(c + 1, FaceStage);
    for (int r = 0; r <= 2; ++r) {
      const art::Rect cell = art::CardCell(c, r);
      for (int d = 0; d <= art::CardHeight; d += 2) {
        screen.DrawImage(cell.x, cell.y, face.w, d, art::BitmapId::Sprite, face.x, face.y);
        screen.DrawPiece(cell.x, cell.y + d, art::BitmapId::Sprite, face);
        screen.Pause(1);
        shell::CheckRightButton(program);
      }
    }
  }
}

// Card by card, each through the pictures of its own kind's row down to the back.
void TurnAllFaceDown(shell::Program& program) {
  for (int r = 0; r < TableRows; ++r) {
    for (int c = 0; c < TableColumns; ++c) {
      for (int i = 1; i <= 4; ++i) {
        DrawCard(program, {.column = c, .row = r}, c + 1, i);
        program.screen.Pause(2);
        shell::CheckRightButton(program);
      }
    }
  }
}

// Four backs run left along the rows, then one up the first column; the black right column and
// bottom row of the back wipe the table black behind them, leaving one pile at the top left.
void SweepIntoOnePile(shell::Program& program) {
  const art::Rect table = art::CardTable;
  // v from 111: the backs start in the last column.
  for (int v = 111; v >= 0; --v) {
    for (int r = 0; r < TableRows; ++r) {
      DrawBackAt(program, table.x + v, art::CardCell(0, r).y);
    }
    shell::CheckRightButton(program);
    program.screen.PaceFrame(RowSweepFrameTime);
  }
  // v from 71 (the bottom row) down to 0 in halves: the back rises a pixel every two frames.
  for (int halves = 142; halves >= 0; --halves) {
    DrawBackAt(program, table.x, table.y + halves / 2.0);
    shell::CheckRightButton(program);
    program.screen.PaceFrame(ColumnSweepFrameTime);
  }
}

void Deal(shell::Program& program) {
  for (int r = 0; r < TableRows; ++r) {
    for (int c = 0; c < TableColumns; ++c) {
      const art::Rect cell = art::CardCell(c, r);
      DrawBackAt(program, cell.x, cell.y);
      program.screen.Pause(2);
      shell::CheckRightButton(program);
    }
  }
}

}  // namespace

void OpenTable(shell::Program& program, PairsGame& game) {
  screen::Services& screen = program.screen;
  shell::EnterGameArea(program, art::PairsPanel);

  ShowTheKinds(program);
  shell::ShowMessage(program, text::EightKinds);
  shell::HoldMessage(program, 200);
  TurnAllFaceDown(program);
  shell::ShowMessage(program, text::Shuffling);
  SweepIntoOnePile(program);
  screen.Pause(20);
  Deal(program);
  screen.Pause(20);

  // The pictures were decoration: the real deal is made now, with nothing drawn.
  FillCardGrid(game.CardGrid);
  ShuffleCardGrid(game.CardGrid, [&screen] { return screen.Random(); });
  game.moveCount = 0;
  game.pairsFound = 0;

  shell::ShowMessage(program, text::LetsBegin);
  shell::HoldMessage(program, 180);
}

}  // namespace pairs
