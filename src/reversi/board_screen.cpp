// Reversi's board on screen: the faces, a move's blink and turning discs, the counting sweep.
#include "art/regions.h"
#include "core/invariant.h"
#include "reversi/match.h"
#include "reversi/messages.h"
#include "screen/palette.h"
#include "shell/message_line.h"
#include "shell/width_toggle.h"

namespace reversi {

namespace {

// A disc turns to the mover's colour through these frames, each held this many hundredths.
constexpr int TurningFrames[] = {3, 2, 1, 0};
constexpr int TurningHolds[] = {2, 2, 2, 3};
constexpr int Blinks = 7;

}  // namespace

void ShowFace(Match& match, const art::Rect& face) {
  match.screen.DrawPiece(art::FaceBox.x, art::FaceBox.y, art::BitmapId::Sprite, face);
  match.faceShown = face;
}

void Say(Match& match, const art::Rect& face, const shell::Text& message, int n) {
  ShowFace(match, face);
  shell::ShowMessage(match.program, message);
  shell::HoldMessage(match.program, n);
}

const art::Rect& IdleFace(int idleFrame) { return idleFrame == 0 ? art::FaceIdleA : art::FaceIdleB; }

void DrawIdleFace(Match& match) {
  // The user's turn asks for its face a hundred times a second: the same picture again would
  // only cost a frame, so it is drawn when it changes.
  const art::Rect& face = IdleFace(match.idleFrame);
  if (match.faceShown.x != face.x || match.faceShown.y != face.y) {
    ShowFace(match, face);
  }
}

void DrawDisc(Match& match, int column, int row, int player, int frame) {
  const art::Rect square = art::BoardSquare(column, row);
  match.screen.DrawPiece(square.x, square.y, art::BitmapId::Sprite, art::DiscSprite(player, frame));
}

void PlaceDisc(Match& match, int column, int row, int player) {
  screen::Services& screen = match.screen;
  QUIB_INVARIANT(CanPlace(match.board, column, row, player), "every move captures");
  // The board takes the whole move at once; the screen then shows it disc by disc.
  const TurnedDiscs turned = PlayMove(match.board, column, row, player);
  const art::Rect square = art::BoardSquare(column, row);
  for (int blink = 0; blink < Blinks; ++blink) {
    screen.FillBox(square.x + 1, square.y + 1, square.x + square.w - 1, square.y + square.h - 1, screen::White);
    screen.Pause(3);
    DrawDisc(match, column, row, player, 0);
    screen.Pause(5);
    shell::CheckRightButton(match.program);
  }
  for (const Square& s : turned) {
    for (int i = 0; i < art::DiscFrameCount; ++i) {
      DrawDisc(match, s.column, s.row, player, TurningFrames[i]);
      // The first hold blanks the message line: the prompt or the announcement goes then.
      shell::HoldMessage(match.program, TurningHolds[i]);
    }
  }
  ++match.movesMade;
  const DiscCounts counts = CountDiscs(match.board);
  QUIB_INVARIANT(match.movesMade <= MovesToFill && counts.red + counts.blue == 4 + match.movesMade,
                 "at most 60 moves, each adding one disc to the board");
}

void ShowTheCount(Match& match) {
  screen::Services& screen = match.screen;
  // Sixty-four scores in four seconds are one count, not sixty-four pieces of news: a screen
  // reader hears the last one.
  shell::ReadMessageAs(match.program, {});
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      const DiscCounts counted = CountDiscs(match.board, 8 * (column - 1) + row);
      // A white frame over the square's four grid lines; the frames stay.
      const art::Rect square = art::BoardSquare(column, row);
      screen.DrawBox(square.x, square.y, square.x + art::SquareSize, square.y + art::SquareSize, screen::White);
      screen.Locate(art::MessageColumn, art::MessageRow);
      screen.SetTextColors(screen::TextRed);
      screen.PrintText(match.program.In(text::RedScore), true);
      screen.PrintNumber(counted.red, text::ScoreDigits, true);
      screen.SetTextColors(screen::TextBlue);
      screen.PrintText(match.program.In(text::BlueScore), true);
      screen.PrintNumber(counted.blue, text::ScoreDigits);
      screen.SetTextColors(screen::TextBlack);
      shell::CheckRightButton(match.program);
      if (column == 8 && row == 8) shell::ReadMessageAsShown(match.program);
      screen.Pause(6);
    }
  }
}

}  // namespace reversi
