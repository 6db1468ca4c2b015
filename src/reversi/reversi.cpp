// Reversi against the robot: the set-up, the choice of who begins, the match, its end and the farewell.
#include "reversi/reversi.h"

#include <cmath>

#include "art/regions.h"
#include "reversi/match.h"
#include "reversi/messages.h"
#include "screen/palette.h"
#include "shell/game_menu.h"
#include "shell/message_line.h"

namespace reversi {

namespace {

constexpr int OpeningPause = 20;
constexpr int ChoiceFlicker = 5;
// The text that decided who begins stays this long.
constexpr int ChoiceShown = 100;
constexpr int OverHold = 280;
constexpr int ScoreHold = 350;
constexpr int VerdictHold = 350;
constexpr int FarewellHold = 370;

void SetUp(Match& match) {
  screen::Services& screen = match.screen;
  shell::BlackoutGameArea(match.program);
  screen.Pause(OpeningPause);
  const art::Rect& panel = art::ReversiPanel;
  screen.DrawImage(art::GameArea.x, art::GameArea.y, panel.w, panel.h, art::BitmapId::Artwork, panel.x, panel.y);
  const auto drawDisc = [&](int column, int row, int player) {
    const art::Rect square = art::BoardSquare(column, row);
    const art::Rect disc = art::DiscSprite(player, 0);
    screen.DrawImage(square.x, square.y, disc.w, disc.h, art::BitmapId::Sprite, disc.x, disc.y);
  };
  drawDisc(4, 4, Red);
  drawDisc(5, 5, Red);
  drawDisc(4, 5, Blue);
  drawDisc(5, 4, Blue);
  match.board.Reset();
  match.userPassed = false;
  match.robotPassed = false;
  match.movesMade = 0;
  match.mirror = static_cast<int>(std::floor(screen.Random() * MirrorCount));
  match.idleFrame = 0;
}

void ShowColoured(Match& match, int colour, std::string_view message) {
  match.screen.SetTextColors(colour);
  shell::ShowMessage(match.program, message);
  match.screen.SetTextColors(screen::TextBlack);
}

// The two texts take turns until the left button is found held: the one shown last decides.
Step ChooseFirstPlayer(Match& match) {
  screen::Services& screen = match.screen;
  for (;;) {
    ShowColoured(match, screen::TextRed, text::YouBegin);
    screen.Pause(ChoiceFlicker);
    if (screen.ButtonDown(0)) {
      screen.Pause(ChoiceShown);
      return Step::UserTurn;
    }
    ShowColoured(match, screen::TextBlue, text::IBegin);
    screen.Pause(ChoiceFlicker);
    if (screen.ButtonDown(0)) {
      screen.Pause(ChoiceShown);
      return Step::RobotTurn;
    }
    shell::CheckRightButton(match.program);
    ShowFace(match, IdleFace(match.idleFrame));
    match.idleFrame = 1 - match.idleFrame;
  }
}

void EndOfMatch(Match& match) {
  shell::Program& program = match.program;
  screen::Services& screen = match.screen;
  ShowFace(match, art::FaceIdleA);
  shell::ShowMessage(program, text::MatchOver);
  shell::HoldMessage(program, OverHold);
  ShowFace(match, art::FaceGlasses);
  CountDiscs(match);
  screen.Pause(10);
  ShowFace(match, art::FaceIdleA);
  shell::HoldMessage(program, ScoreHold);

  screen.Locate(shell::MessageColumn, shell::MessageRow);
  switch (JudgeMatch(match.redCount, match.blueCount)) {
    case Verdict::UserCrushes:
      ShowFace(match, art::FaceFromBehind);
      screen.PrintText(text::YouCrushedMe);
      shell::HoldMessage(program, VerdictHold);
      ShowFace(match, art::FaceCollapsed);
      shell::ShowMessage(program, text::IGiveUp);
      break;
    case Verdict::UserWins:
      ShowFace(match, art::FaceFromBehind);
      screen.PrintText(text::YouWin);
      break;
    case Verdict::RobotCrushes:
      ShowFace(match, art::FaceCheering);
      screen.PrintText(text::ICrushedYou);
      shell::HoldMessage(program, VerdictHold);
      ShowFace(match, art::FaceSunglasses);
      shell::ShowMessage(program, text::TryHarder);
      break;
    case Verdict::RobotWins:
      ShowFace(match, art::FaceCheering);
      screen.PrintText(text::IWin);
      break;
    case Verdict::Draw:
      ShowFace(match, art::FaceIdleB);
      screen.PrintText(text::Draw);
      break;
  }
  shell::HoldMessage(program, VerdictHold);

  ShowFace(match, art::FaceWaving);
  shell::ShowMessage(program, text::PlayAgain);
  shell::HoldMessage(program, FarewellHold);
}

}  // namespace

shell::Entry PlayReversi(shell::Program& program) {
  Match match(program);
  SetUp(match);
  Step step = ChooseFirstPlayer(match);
  while (step != Step::EndOfMatch) {
    step = step == Step::UserTurn ? UserTurn(match) : RobotTurn(match);
  }
  EndOfMatch(match);
  shell::WhiteoutGameArea(program);
  return shell::Entry::ShowGameMenu;
}

}  // namespace reversi
