// Reversi's turns: the user's clicks and pass requests, the robot's search, what follows a move.
#include "art/regions.h"
#include "core/arithmetic.h"
#include "reversi/match.h"
#include "reversi/messages.h"
#include "shell/message_line.h"
#include "shell/width_toggle.h"

namespace reversi {

namespace {

// The square under a window pixel, the inverse of art::BoardSquare; square (0, 0) would lie just
// off the board's top-left corner.
constexpr art::Rect Origin = art::BoardSquare(0, 0);
int ColumnAt(int x) { return quib::FloorDiv(x - Origin.x, art::SquareSize); }
int RowAt(int y) { return quib::FloorDiv(y - Origin.y, art::SquareSize); }
bool OnBoard(int column, int row) { return column >= 1 && column <= 8 && row >= 1 && row <= 8; }

constexpr int RefusalHold = 200;
constexpr int PassHold = 200;
constexpr int ThinkingHold = 120;
constexpr int RobotPassHold = 100;

// Polls until the left button is found held, and gives the square under the pointer then, on the
// board or not. The button is read as held: while it stays down, each call acts on it again.
Square WaitForPress(Match& match) {
  screen::Services& screen = match.screen;
  Square square;
  do {
    DrawIdleFace(match);
    screen.Pause(1);
    // About one pass in a hundred, about once a second.
    if (screen.Random() * 100 < 1) match.idleFrame = 1 - match.idleFrame;
    square = {.column = ColumnAt(screen.MouseX()), .row = RowAt(screen.MouseY())};
    shell::CheckRightButton(match.program);
  } while (!screen.ButtonDown(0));
  return square;
}

}  // namespace

Step AfterMove(const Match& match) {
  if (match.movesMade == MovesToFill) return Step::EndOfMatch;
  return match.currentPlayer == Red ? Step::RobotTurn : Step::UserTurn;
}

Step UserTurn(Match& match) {
  shell::Program& program = match.program;
  match.currentPlayer = Red;
  bool prompt = true;
  // The keyboard's cursor, until a key moves it, waits on a square where a move can be played.
  TakeKeys(match);
  for (;;) {
    if (prompt) shell::ShowMessage(program, text::YourTurn);
    const Square press = WaitForPress(match);
    if (!OnBoard(press.column, press.row)) {
      // A pass request; the user is not told where the move is.
      if (FirstLegalSquare(match.board, Red)) {
        shell::ShowMessage(program, text::YouCanPlace);
        shell::HoldMessage(program, PassHold);
        prompt = true;
        continue;
      }
      match.userPassed = true;
      if (match.robotPassed) return Step::EndOfMatch;
      shell::ShowMessage(program, text::YouPass);
      shell::HoldMessage(program, PassHold);
      return Step::RobotTurn;
    }
    if (match.board.At(press) == Empty && CanPlace(match.board, press.column, press.row, Red)) {
      match.userPassed = false;
      PlaceDisc(match, press.column, press.row, Red);
      return AfterMove(match);
    }
    Say(match, art::FaceRefusing, text::CannotPlace, RefusalHold);
    // After a refusal on a disc the prompt comes back; on an empty square that captures nothing
    // the line stays blank.
    prompt = match.board.At(press) != Empty;
  }
}

Step RobotTurn(Match& match) {
  shell::Program& program = match.program;
  match.currentPlayer = Blue;
  Say(match, art::FaceThinking, text::Thinking, ThinkingHold);
  if (const std::optional<Square> move = ChooseRobotMove(match.board, RobotSquareOrder, match.mirror)) {
    ShowFace(match, art::FacePointing);
    // The announcement stays until the first turning frame blanks it.
    shell::ShowMessage(program, text::PlacingHere);
    match.robotPassed = false;
    PlaceDisc(match, move->column, move->row, Blue);
    return AfterMove(match);
  }
  Say(match, art::FaceIdleA, text::IPass, RobotPassHold);
  match.robotPassed = true;
  return match.userPassed ? Step::EndOfMatch : Step::UserTurn;
}

}  // namespace reversi
