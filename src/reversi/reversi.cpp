// Reversi against the robot: the set-up, the choice of who begins, the match, its end and the farewell.
#include "reversi/reversi.h"

#include "art/regions.h"
#include "core/arithmetic.h"
#include "reversi/match.h"
#include "reversi/messages.h"
#include "screen/palette.h"
#include "shell/game_menu.h"
#include "shell/message_line.h"

namespace reversi {

namespace {

constexpr int ChoiceFlicker = 5;
// The text that decided who begins stays this long.
constexpr int ChoiceShown = 100;
constexpr int OverHold = 280;
constexpr int ScoreHold = 350;
constexpr int VerdictHold = 350;
constexpr int FarewellHold = 370;

void SetUp(Match& match) {
  screen::Services& screen = match.screen;
  shell::EnterGameArea(match.program, art::ReversiPanel);
  DrawDisc(match, 4, 4, Red, 0);
  DrawDisc(match, 5, 5, Red, 0);
  DrawDisc(match, 4, 5, Blue, 0);
  DrawDisc(match, 5, 4, Blue, 0);
  match.board.Reset();
  match.userPassed = false;
  match.robotPassed = false;
  match.movesMade = 0;
  match.mirror = quib::WholeBelow(MirrorCount, screen.Random());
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
  ShowTheCount(match);
  screen.Pause(10);
  ShowFace(match, art::FaceIdleA);
  shell::HoldMessage(program, ScoreHold);

  const DiscCounts counts = CountDiscs(match.board);
  switch (JudgeMatch(counts.red, counts.blue)) {
    case Verdict::UserCrushes:
      ShowFace(match, art::FaceFromBehind);
      shell::ShowMessage(program, text::YouCrushedMe);
      shell::HoldMessage(program, VerdictHold);
      ShowFace(match, art::FaceCollapsed);
      shell::ShowMessage(program, text::IGiveUp);
      break;
    case Verdict::UserWins:
      ShowFace(match, art::FaceFromBehind);
      shell::ShowMessage(program, text::YouWin);
      break;
    case Verdict::RobotCrushes:
      ShowFace(match, art::FaceCheering);
      shell::ShowMessage(program, text::ICrushedYou);
      shell::HoldMessage(program, VerdictHold);
      ShowFace(match, art::FaceSunglasses);
      shell::ShowMessage(program, text::TryHarder);
      break;
    case Verdict::RobotWins:
      ShowFace(match, art::FaceCheering);
      shell::ShowMessage(program, text::IWin);
      break;
    case Verdict::Draw:
      ShowFace(match, art::FaceIdleB);
      shell::ShowMessage(program, text::Draw);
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
