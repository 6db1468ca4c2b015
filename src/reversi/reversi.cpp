// Reversi against the robot: the set-up, the choice of who begins, the match, its end and the farewell.
#include "reversi/reversi.h"

#include "art/regions.h"
#include "core/arithmetic.h"
#include "reversi/keys.h"
#include "reversi/match.h"
#include "reversi/messages.h"
#include "screen/palette.h"
#include "shell/game_area.h"
#include "shell/message_line.h"
#include "shell/width_toggle.h"

namespace reversi {

namespace {

constexpr int ChoiceFlicker = 5;
// The text that decided who begins stays this long.
constexpr int ChoiceShown = 100;
constexpr int OverHold = 280;
constexpr int ScoreHold = 350;
constexpr int VerdictHold = 350;
constexpr int FarewellHold = 370;

}  // namespace

void TakeKeys(Match& match) {
  std::optional<screen::KeyCell> home;
  if (const std::optional<Square> square = FirstLegalSquare(match.board, Red)) {
    home = screen::KeyCell{.column = square->column - 1, .row = square->row - 1};
  }
  match.screen.SetKeys(&keys::Reversi, home);
}

namespace {

void SetUp(Match& match) {
  screen::Services& screen = match.screen;
  shell::EnterGameArea(match.program, art::ReversiPanel);
  DrawDisc(match, 4, 4, Red, 0);
  DrawDisc(match, 5, 5, Red, 0);
  DrawDisc(match, 4, 5, Blue, 0);
  DrawDisc(match, 5, 4, Blue, 0);
  match.board.Reset();
  TakeKeys(match);
  match.userPassed = false;
  match.robotPassed = false;
  match.movesMade = 0;
  match.mirror = quib::WholeBelow(MirrorCount, screen.Random());
  match.idleFrame = 0;
}

void ShowColoured(Match& match, int colour, const shell::Text& message) {
  match.screen.SetTextColors(colour);
  shell::ShowMessage(match.program, message);
  match.screen.SetTextColors(screen::TextBlack);
}

// Once the press has chosen: a screen reader hears the text that decided, and may pass from now on.
void Chosen(Match& match) {
  shell::ReadMessageAsShown(match.program);
  match.screen.OfferButtons(keys::ReversiMatchButtons);
}

// The two texts take turns until the left button is found held: the one shown last decides.
Step ChooseFirstPlayer(Match& match) {
  screen::Services& screen = match.screen;
  // Every 50 ms is too fast to be heard: a reader hears the two once, and then the choice.
  screen.OfferButtons(keys::ReversiChoiceButtons);
  shell::ReadMessageAsEither(match.program, text::YouBegin, text::IBegin);
  for (;;) {
    ShowColoured(match, screen::TextRed, text::YouBegin);
    screen.Pause(ChoiceFlicker);
    if (screen.ButtonDown(0)) {
      Chosen(match);
      screen.Pause(ChoiceShown);
      return Step::UserTurn;
    }
    ShowColoured(match, screen::TextBlue, text::IBegin);
    screen.Pause(ChoiceFlicker);
    if (screen.ButtonDown(0)) {
      Chosen(match);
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
  screen.OfferButtons({});
  Say(match, art::FaceIdleA, text::MatchOver, OverHold);
  ShowFace(match, art::FaceGlasses);
  ShowTheCount(match);
  screen.Pause(10);
  ShowFace(match, art::FaceIdleA);
  shell::HoldMessage(program, ScoreHold);

  const DiscCounts counts = CountDiscs(match.board);
  switch (JudgeMatch(counts.red, counts.blue)) {
    case Verdict::UserCrushes:
      Say(match, art::FaceFromBehind, text::YouCrushedMe, VerdictHold);
      Say(match, art::FaceCollapsed, text::IGiveUp, VerdictHold);
      break;
    case Verdict::UserWins:
      Say(match, art::FaceFromBehind, text::YouWin, VerdictHold);
      break;
    case Verdict::RobotCrushes:
      Say(match, art::FaceCheering, text::ICrushedYou, VerdictHold);
      Say(match, art::FaceSunglasses, text::TryHarder, VerdictHold);
      break;
    case Verdict::RobotWins:
      Say(match, art::FaceCheering, text::IWin, VerdictHold);
      break;
    case Verdict::Draw:
      Say(match, art::FaceIdleB, text::Draw, VerdictHold);
      break;
  }
  Say(match, art::FaceWaving, text::PlayAgain, FarewellHold);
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
