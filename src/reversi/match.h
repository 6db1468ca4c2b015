// A reversi match: its record, and the steps and board animations that hand it on.
#pragma once

#include "art/regions.h"
#include "reversi/reversi_rules.h"
#include "shell/language.h"
#include "shell/program.h"

namespace reversi {

// Where the match goes next: the turns and the end hand over to each other.
enum class Step { UserTurn, RobotTurn, EndOfMatch };

// Everything a match keeps, set up afresh each time reversi is entered.
struct Match {
  explicit Match(shell::Program& p) : program(p), screen(p.screen) {}

  shell::Program& program;
  screen::Services& screen;
  ReversiBoard board;
  int currentPlayer = Red;
  bool userPassed = false;
  bool robotPassed = false;
  int movesMade = 0;
  int mirror = 0;  // the copy of the robot's list in use
  int idleFrame = 0;
  art::Rect faceShown{};  // the sprite in the face box; none yet
};

// Draws the face in the face box.
void ShowFace(Match& match, const art::Rect& face);
// The face and a message together, the message then held n hundredths (shell::HoldMessage).
void Say(Match& match, const art::Rect& face, const shell::Text& message, int n);
// The idle face of the current frame, drawn only when the face box shows another.
void DrawIdleFace(Match& match);
const art::Rect& IdleFace(int idleFrame);

// Draws a disc of the player on the square, at a frame of its turn (0: the whole disc).
void DrawDisc(Match& match, int column, int row, int player, int frame);
// Sets the disc, blinks it, turns what it captures frame by frame; one more move made.
void PlaceDisc(Match& match, int column, int row, int player);
// Sweeps white frames over the board column by column while the score line counts up.
void ShowTheCount(Match& match);

// The board's keys, with the keyboard's cursor, until a key moves it, on a square where a move can
// be played.
void TakeKeys(Match& match);

Step UserTurn(Match& match);
Step RobotTurn(Match& match);
// After every move: the end at the 60th, else the other player's turn.
Step AfterMove(const Match& match);

}  // namespace reversi
