// Reversi by mouse on the headless front end: the choice of who begins, the user's clicks, the
// turning discs, the robot's turn and the width toggle, as a person sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "art/regions.h"
#include "art/resources.h"
#include "reversi/messages.h"
#include "reversi/reversi_rules.h"
#include "tests/reversi/match_player.h"
#include "tests/scenario/harness.h"

namespace {

using reversi_test::SquareCentre;
using scenario::Replay;
using scenario::ReplayRun;
namespace text = reversi::text;

const std::string Blank(16, ' ');

// The game key, then a press on the left end of the reversi title (beside the board) held until
// 2 s: the choice finds it held at once, so the user begins, and it is up again when the user's
// turn first polls at about 2.5 s.
const std::string UserBegins = "500 click left 148 112\n1000 press left 210 52\n2000 release left\n";

struct Message {
  double ms;
  int colour;
  std::string text;
};

std::vector<Message> Messages(const ReplayRun& run) {
  std::vector<Message> messages;
  for (const scenario::TraceLine& line : run.Matching("text 23 6 ")) {
    const std::size_t quote = line.event.find('"');
    messages.push_back({line.time / 1000.0, std::stoi(line.event.substr(10, quote - 11)),
                        line.event.substr(quote + 1, line.event.size() - quote - 2)});
  }
  return messages;
}

// The first message with this text at or after a time; its index, or -1.
int FindMessage(const std::vector<Message>& messages, std::string_view text, double fromMs = 0) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (messages[i].text == text && messages[i].ms >= fromMs) return static_cast<int>(i);
  }
  return -1;
}

struct Drawn {
  double ms;
  int sx, sy;
};

// The faces drawn in the face box, in order.
std::vector<Drawn> Faces(const ReplayRun& run) {
  std::vector<Drawn> faces;
  for (const scenario::TraceLine& line : run.Matching("image sprite ")) {
    int sx, sy, w, h, x, y;
    if (std::sscanf(line.event.c_str(), "image sprite %d %d %d %d %d %d", &sx, &sy, &w, &h, &x, &y) == 6 &&
        x == art::FaceBox.x && y == art::FaceBox.y && w == 24 && h == 24) {
      faces.push_back({line.time / 1000.0, sx, sy});
    }
  }
  return faces;
}

bool IsFace(const Drawn& d, const art::Rect& face) { return d.sx == face.x && d.sy == face.y; }

// What was drawn on a square (disc pictures and blink fills), in order.
std::vector<scenario::TraceLine> OnSquare(const ReplayRun& run, const reversi::Square& s) {
  const art::Rect r = art::BoardSquare(s.column, s.row);
  const std::string image = " 12 12 " + std::to_string(r.x) + " " + std::to_string(r.y);
  const std::string fill = "fill " + std::to_string(r.x + 1) + " " + std::to_string(r.y + 1) + " " +
                           std::to_string(r.x + 11) + " " + std::to_string(r.y + 11) + " 15";
  std::vector<scenario::TraceLine> found;
  for (const scenario::TraceLine& line : run.lines) {
    if ((line.event.starts_with("image sprite ") && line.event.ends_with(image)) || line.event == fill) {
      found.push_back(line);
    }
  }
  return found;
}

double Ms(const scenario::TraceLine& line) { return line.time / 1000.0; }

std::string Click(double ms, const reversi::Square& s) {
  const scenario::Point p = SquareCentre(s);
  return std::to_string(static_cast<int>(ms)) + " click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// --- The choice of who begins

TEST(Choice, APressStillHeldFromTheMenuLetsTheUserBeginAndAsksForAPass) {
  const std::string shot = scenario::OutputPath("reversi-choice-held.png");
  const auto run = Replay("500 click left 148 112\n1000 press left 210 52\n2000 snapshot " + shot +
                          "\n5000 release left\n9000 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Message> messages = Messages(run);
  ASSERT_GE(messages.size(), 6U);
  // The first text is the user's, in red, and the button is tested right after it.
  EXPECT_EQ(messages[0].text, text::YouBegin.ja);
  EXPECT_EQ(messages[0].colour, 2);
  EXPECT_EQ(FindMessage(messages, text::IBegin.ja), -1);
  // It stays one second, then the prompt; the button still held beside the board asks for a
  // pass, and the user has four moves.
  EXPECT_EQ(messages[1].text, text::YourTurn.ja);
  EXPECT_NEAR(messages[1].ms - messages[0].ms, 1050, 2);
  EXPECT_EQ(messages[2].text, text::YouCanPlace.ja);
  EXPECT_LT(messages[2].ms - messages[1].ms, 15);
  EXPECT_EQ(messages[3].text, Blank);
  EXPECT_NEAR(messages[3].ms - messages[2].ms, 2000, 10);
  EXPECT_EQ(messages[4].text, text::YourTurn.ja);
  EXPECT_NEAR(messages[4].ms - messages[2].ms, 2050, 10);
  // Still held: asked again; released at 5 s, the prompt comes back and stays.
  EXPECT_EQ(messages[5].text, text::YouCanPlace.ja);
  EXPECT_EQ(messages.back().text, text::YourTurn.ja);
  EXPECT_LT(messages.back().ms, 7000);
  for (const Drawn& face : Faces(run)) {
    EXPECT_FALSE(IsFace(face, art::FaceRefusing)) << "at " << face.ms;
  }
  EXPECT_EQ(run.Count("image sprite 24 48 12 12 252 43"), 1) << "no move was made";
}

TEST(Choice, ALongPressOnTheTitlePlaysTheSquareUnderItWhereThatCaptures) {
  // The title (208..287, 40..63) lies over the left edge beside the board and over columns 1 to 6
  // of rows 3 to 5. Held into the user's first turn, a press there acts where it is: of the
  // user's four opening moves, (5,3), (3,5) and (6,4) lie under the title; (4,6) does not.
  const int rowY[] = {0, 0, 0, 41, 49, 59};  // a point of each row inside the title
  for (int column = 0; column <= 6; ++column) {
    for (int row = 3; row <= 5; ++row) {
      const int x = column == 0 ? 211 : 12 * column + 210;
      const auto run = Replay("500 click left 148 112\n1000 press left " + std::to_string(x) + " " +
                              std::to_string(rowY[row]) + "\n3000 release left\n3200 close\n");
      ASSERT_EQ(run.status, 0) << run.errors;
      std::string played;  // the squares the move blinked on
      for (int c = 1; c <= 8; ++c) {
        for (int r = 1; r <= 8; ++r) {
          for (const scenario::TraceLine& line : OnSquare(run, {c, r})) {
            if (line.event.starts_with("fill ")) {
              played += "(" + std::to_string(c) + "," + std::to_string(r) + ")";
              break;
            }
          }
        }
      }
      const bool opening = (column == 5 && row == 3) || (column == 3 && row == 5) || (column == 6 && row == 4);
      const std::string square = "(" + std::to_string(column) + "," + std::to_string(row) + ")";
      EXPECT_EQ(played, opening ? square : "")
          << "pressed at " << x << " " << rowY[row] << ", over " << square;
    }
  }
}

TEST(Choice, TheTwoTextsTakeTurnsEveryFiveHundredthsWithTheIdleFace) {
  const std::string shot = scenario::OutputPath("reversi-choice.png");
  const auto run = Replay("500 click left 148 112\n1000 click left 248 52\n1980 snapshot " + shot + "\n2500 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Message> messages = Messages(run);
  ASSERT_GE(messages.size(), 16U);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].text, i % 2 == 0 ? text::YouBegin.ja : text::IBegin.ja) << i;
    EXPECT_EQ(messages[i].colour, i % 2 == 0 ? 2 : 1) << i;
    if (i > 0) {
      EXPECT_NEAR(messages[i].ms - messages[i - 1].ms, 50, 0.5) << i;
    }
  }
  // One face per cycle, after the robot's text, the two idle faces in turn.
  const std::vector<Drawn> faces = Faces(run);
  ASSERT_GE(faces.size(), 8U);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    EXPECT_TRUE(IsFace(faces[i], i % 2 == 0 ? art::FaceIdleA : art::FaceIdleB)) << i;
    EXPECT_NEAR(faces[i].ms - messages[2 * i + 1].ms, 50, 0.5) << i;
  }
  EXPECT_EQ(run.Matching("text 23 6 0").size(), 0U) << "no prompt without a press";
}

// The robot begins: a press while its text shows. Stops at the robot's first disc.
ReplayRun RobotBegins(int clockSeconds) {
  bool clicked = false;
  std::int64_t now = 0;
  return scenario::Drive([&](const ReplayRun& run) -> std::string {
    if (now == 0) {
      now = 1200;
      return "clock 00:00:" + std::string(clockSeconds < 10 ? "0" : "") + std::to_string(clockSeconds) +
             "\n500 click left 148 112\n1000 click left 248 52\n1200 sync\n";
    }
    if (run.Find(std::string("text 23 6 0 \"") + std::string(text::PlacingHere.ja)) >= 0) {
      if (run.Find("fill ", run.Find(std::string("text 23 6 0 \"") + std::string(text::PlacingHere.ja))) >= 0) return "";
    }
    std::string script;
    const std::vector<scenario::TraceLine> shown = run.Matching("text 23 6 1 ");
    if (!clicked && !shown.empty()) {
      // Each text shows 5 hundredths: press in the middle of the next showing.
      std::int64_t at = shown.back().time + 100'100;
      while (at / 1000 + 25 <= now) at += 100'100;
      now = at / 1000 + 25;
      script += std::to_string(now) + " click left 190 20 40\n";
      clicked = true;
    }
    now += 100;
    return script + std::to_string(now) + " sync\n";
  });
}

TEST(Choice, APressWhileTheRobotsTextShowsLetsItBeginWithTheFirstMoveOfItsCopy) {
  const reversi::Square firstMoves[reversi::MirrorCount] = {{3, 4}, {6, 5}, {3, 4}, {6, 5}};
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    SCOPED_TRACE("copy " + std::to_string(mirror));
    const int clock = reversi_test::ClockForMirror(mirror);
    ASSERT_GE(clock, 0) << "no second of the minute gives this copy";
    const ReplayRun run = RobotBegins(clock);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<Message> messages = Messages(run);
    const int decided = FindMessage(messages, text::Thinking.ja) - 1;
    ASSERT_GE(decided, 0);
    EXPECT_EQ(messages[decided].text, text::IBegin.ja) << "the text shown last decides";
    // The robot's text stays a second; then it thinks, 120 + 5 hundredths, and points.
    EXPECT_NEAR(messages[decided + 1].ms - messages[decided].ms, 1050, 2);
    EXPECT_EQ(messages[decided + 2].text, Blank);
    EXPECT_NEAR(messages[decided + 2].ms - messages[decided + 1].ms, 1200, 5);
    ASSERT_GT(static_cast<int>(messages.size()), decided + 3);
    EXPECT_EQ(messages[decided + 3].text, text::PlacingHere.ja);
    EXPECT_NEAR(messages[decided + 3].ms - messages[decided + 1].ms, 1250, 5);
    const std::vector<Drawn> faces = Faces(run);
    ASSERT_GE(faces.size(), 2U);
    EXPECT_TRUE(IsFace(faces[faces.size() - 2], art::FaceThinking));
    EXPECT_TRUE(IsFace(faces.back(), art::FacePointing));
    // The move at once, on the square its copy of the list gives.
    const std::vector<scenario::TraceLine> blink = OnSquare(run, firstMoves[mirror]);
    ASSERT_FALSE(blink.empty());
    EXPECT_LT(Ms(blink[0]) - messages[decided + 3].ms, 1);
  }
}

// --- The user's turn

TEST(UserTurn, RefusalsOnAnOccupiedSquareAndOnASquareThatCapturesNothing) {
  const auto run =
      Replay(UserBegins + Click(3000, {4, 4}) + Click(6000, {3, 6}) + Click(9000, {5, 3}) + "10500 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Message> messages = Messages(run);
  // On the red disc at (4,4): the refusing face, the message for 200 + 5 hundredths, the prompt again.
  const int occupied = FindMessage(messages, text::CannotPlace.ja, 3000);
  ASSERT_GE(occupied, 1);
  EXPECT_LT(messages[occupied].ms - 3000, 15);
  EXPECT_EQ(messages[occupied + 1].text, Blank);
  EXPECT_NEAR(messages[occupied + 1].ms - messages[occupied].ms, 2000, 10);
  EXPECT_EQ(messages[occupied + 2].text, text::YourTurn.ja);
  EXPECT_NEAR(messages[occupied + 2].ms - messages[occupied].ms, 2050, 10);
  // On the empty (3,6), which turns nothing: the same refusal, but the line is left blank.
  const int empty = FindMessage(messages, text::CannotPlace.ja, 6000);
  ASSERT_EQ(empty, occupied + 3);
  EXPECT_EQ(messages[empty + 1].text, Blank);
  EXPECT_NEAR(messages[empty + 1].ms - messages[empty].ms, 2000, 10);
  ASSERT_GT(static_cast<int>(messages.size()), empty + 2);
  EXPECT_GT(messages[empty + 2].ms, 9000) << "nothing more on the line until the move";
  // Each refusal shows the refusing face; the idle face comes back after the hold.
  const std::vector<Drawn> faces = Faces(run);
  int refusals = 0;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (!IsFace(faces[i], art::FaceRefusing)) continue;
    ++refusals;
    ASSERT_LT(i + 1, faces.size());
    EXPECT_TRUE(IsFace(faces[i + 1], art::FaceIdleA) || IsFace(faces[i + 1], art::FaceIdleB));
    EXPECT_GT(faces[i + 1].ms - faces[i].ms, 2049);
  }
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(OnSquare(run, {3, 6}).size(), 0U);
  EXPECT_EQ(OnSquare(run, {4, 4}).size(), 1U) << "only the initial disc";
}

TEST(UserTurn, ALegalMoveBlinksSevenTimesThenTurnsTheCapturedDiscFrameByFrame) {
  const std::string midFlip = scenario::OutputPath("reversi-mid-flip.png");
  const auto run = Replay(UserBegins + Click(3000, {5, 3}) + "3670 snapshot " + midFlip + "\n3800 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The new disc at (5,3): seven times the square blanked white for 3 hundredths, then the disc for 5.
  const std::vector<scenario::TraceLine> blink = OnSquare(run, {5, 3});
  ASSERT_EQ(blink.size(), 14U);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(blink[2 * i].event, "fill 265 32 275 42 15") << i;
    EXPECT_EQ(blink[2 * i + 1].event, "image sprite 24 48 12 12 264 31") << i;
    EXPECT_NEAR(Ms(blink[2 * i + 1]) - Ms(blink[2 * i]), 30, 0.5) << i;
    if (i > 0) {
      EXPECT_NEAR(Ms(blink[2 * i]) - Ms(blink[2 * i - 1]), 50, 0.5) << i;
    }
  }
  EXPECT_LT(Ms(blink[0]) - 3000, 15);
  // The blue disc at (5,4) turns red through the frames at sprite rows 84, 72, 60 and 48.
  const std::vector<scenario::TraceLine> flip = OnSquare(run, {5, 4});
  ASSERT_EQ(flip.size(), 5U) << "the initial disc and four frames";
  const char* frames[] = {"image sprite 24 84 12 12 264 43", "image sprite 24 72 12 12 264 43",
                          "image sprite 24 60 12 12 264 43", "image sprite 24 48 12 12 264 43"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(flip[i + 1].event, frames[i]) << i;
    if (i > 0) {
      EXPECT_NEAR(Ms(flip[i + 1]) - Ms(flip[i]), 70, 0.5) << i;
    }
  }
  EXPECT_NEAR(Ms(flip[1]) - Ms(blink[13]), 50, 0.5);
  // The prompt goes with the first hold of the first frame.
  const std::vector<Message> messages = Messages(run);
  const int blanked = FindMessage(messages, Blank, Ms(flip[1]));
  ASSERT_GE(blanked, 0);
  EXPECT_NEAR(messages[blanked].ms - Ms(flip[1]), 20, 0.5);
  EXPECT_EQ(messages[blanked - 1].text, text::YourTurn.ja);
  // The snapshot caught the disc edge-on.
  ASSERT_LT(Ms(flip[2]), 3670);
  ASSERT_GT(Ms(flip[3]), 3670);
  const screen::Bitmap sprites = screen::DecodeBmp(art::Resource("sprites.bmp"));
  const scenario::Picture picture = scenario::LoadPng(midFlip);
  EXPECT_EQ(scenario::FirstDifference(picture, 264, 43, sprites, 24, 72, 12, 12), "");
  EXPECT_EQ(scenario::FirstDifference(picture, 264, 31, sprites, 24, 48, 12, 12), "");
}

TEST(RobotTurn, ThinksPointsAndRepliesWithItsCopysFirstCapturingSquare) {
  // After red's (5,3) blue captures at (4,3), (6,3) and (6,5), entries 28, 26 and 24 of copy 0:
  // each copy's reply, and the one disc it turns.
  struct Reply {
    reversi::Square square, turned;
  };
  const Reply Replies[reversi::MirrorCount] = {{{6, 5}, {5, 5}}, {{6, 3}, {5, 4}}, {{4, 3}, {4, 4}}, {{6, 5}, {5, 5}}};
  for (int mirror = 0; mirror < reversi::MirrorCount; ++mirror) {
    SCOPED_TRACE("copy " + std::to_string(mirror));
    const int clock = reversi_test::ClockForMirror(mirror);
    const std::string clockLine = "clock 00:00:" + std::string(clock < 10 ? "0" : "") + std::to_string(clock) + "\n";
    const auto run = Replay(clockLine + UserBegins + Click(3000, {5, 3}) + "8000 close\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Reply& reply = Replies[mirror];
    const std::vector<Message> messages = Messages(run);
    const int thinking = FindMessage(messages, text::Thinking.ja);
    ASSERT_GE(thinking, 0);
    const std::vector<scenario::TraceLine> flip = OnSquare(run, {5, 4});
    ASSERT_GE(flip.size(), 5U) << "the initial disc and four frames; the robot may turn it back";
    // 3 + 5 hundredths after the last frame of the user's move, the robot thinks.
    EXPECT_NEAR(messages[thinking].ms - Ms(flip[4]), 80, 0.5);
    EXPECT_EQ(messages[thinking + 1].text, Blank);
    EXPECT_EQ(messages[thinking + 2].text, text::PlacingHere.ja);
    EXPECT_NEAR(messages[thinking + 2].ms - messages[thinking].ms, 1250, 5);
    const std::vector<scenario::TraceLine> blink = OnSquare(run, reply.square);
    ASSERT_EQ(blink.size(), 14U);
    EXPECT_LT(Ms(blink[0]) - messages[thinking + 2].ms, 1) << "the move follows the announcement at once";
    EXPECT_EQ(blink[1].event.substr(0, 19), "image sprite 36 48 ") << "a blue disc";
    // Then the user's turn again, with the board as the rules have it.
    const int prompt = FindMessage(messages, text::YourTurn.ja, messages[thinking].ms);
    ASSERT_GE(prompt, 0);
    const std::vector<scenario::TraceLine> frames = OnSquare(run, reply.turned);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().event.substr(0, 19), "image sprite 36 48 ") << "the turned disc";
    EXPECT_LT(Ms(frames.back()), messages[prompt].ms);
  }
}

TEST(UserTurn, TheIdleFaceChangesAboutOnceASecondWhileTheUserThinks) {
  const auto run = Replay(UserBegins + "62600 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Drawn> faces = Faces(run);
  ASSERT_FALSE(faces.empty());
  EXPECT_TRUE(IsFace(faces[0], art::FaceIdleA));
  for (std::size_t i = 1; i < faces.size(); ++i) {
    EXPECT_TRUE(IsFace(faces[i], i % 2 == 0 ? art::FaceIdleA : art::FaceIdleB)) << "each drawing is a change";
  }
  // One pass in a hundred over 60 s: about 60 changes.
  const int changes = static_cast<int>(faces.size()) - 1;
  EXPECT_GE(changes, 35);
  EXPECT_LE(changes, 90);
  EXPECT_GT(faces.back().ms, 55'000) << "still changing at the end";
}

// --- The width toggle at each polling point

struct ToggleCase {
  std::string name;
  std::string script;  // up to the right press, which comes at 'at' and is held 500 ms
  int at;
  int within;              // ms from the press to the new size
  std::string then;        // after the release
  std::string_view after;  // a message that must still come after the release
  bool delayed;            // it comes later by the time the button was held
};

void PrintTo(const ToggleCase& c, std::ostream* out) { *out << c.name; }

const ToggleCase ToggleCases[] = {
    {"DuringTheChoice", "500 click left 148 112\n1000 click left 248 52\n", 1700, 110, "", text::YouBegin.ja, true},
    // Narrow, the board is out of reach until the window is widened again.
    {"InTheUsersPoll", UserBegins, 3000, 15, "4000 click right 100 60\n" + Click(4500, {5, 3}), text::Thinking.ja, false},
    {"DuringAHold", UserBegins + Click(3000, {4, 4}), 3500, 15, "", text::YourTurn.ja, true},
    {"DuringTheBlink", UserBegins + Click(3000, {5, 3}), 3200, 90, "", text::Thinking.ja, true},
    {"DuringTheRobotsThinking", UserBegins + Click(3000, {5, 3}), 4000, 15, "", text::PlacingHere.ja, true},
};

class Toggle : public testing::TestWithParam<ToggleCase> {};

TEST_P(Toggle, TheRightButtonNarrowsTheWindowAndTheMatchGoesOn) {
  const ToggleCase& c = GetParam();
  const std::string press = std::to_string(c.at) + " press right 100 60\n";
  const std::string release = std::to_string(c.at + 500) + " release right\n";
  const auto plain = Replay(c.script + c.then + "9000 close\n");
  const auto run = Replay(c.script + press + release + c.then + "9000 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<scenario::TraceLine> sizes = run.Matching("size ");
  ASSERT_GE(sizes.size(), 2U) << "widened by the menu, narrowed by the right button";
  EXPECT_EQ(sizes[1].event, "size 168 128");
  EXPECT_GE(Ms(sizes[1]), c.at);
  EXPECT_LE(Ms(sizes[1]), c.at + c.within);
  // Nothing is shown while the button is held; then the match goes on.
  const std::vector<Message> before = Messages(plain);
  const std::vector<Message> after = Messages(run);
  const int got = FindMessage(after, c.after, Ms(sizes[1]));
  ASSERT_GE(got, 0);
  EXPECT_GE(after[got].ms, c.at + 500);
  if (c.delayed) {
    // What the plain run showed next comes later by the time from the toggle to the release.
    const int expected = FindMessage(before, c.after, Ms(sizes[1]));
    ASSERT_GE(expected, 0);
    const double held = c.at + 500 - Ms(sizes[1]);
    EXPECT_NEAR(after[got].ms - before[expected].ms, held, 11);
  }
}

INSTANTIATE_TEST_SUITE_P(Reversi, Toggle, testing::ValuesIn(ToggleCases),
                         [](const testing::TestParamInfo<ToggleCase>& info) { return info.param.name; });

TEST(Toggle, ThinkingHeldByTheRightButtonEndsLaterByTheTimeHeld) {
  const std::string script = UserBegins + Click(3000, {5, 3});
  const auto plain = Replay(script + "9000 close\n");
  const auto run =
      Replay(script + "4000 press right 100 60\n4500 release right\n7000 click right 100 60\n9000 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Message> before = Messages(plain), after = Messages(run);
  const int thinking = FindMessage(after, text::Thinking.ja);
  ASSERT_GE(thinking, 0);
  ASSERT_EQ(FindMessage(before, text::Thinking.ja), thinking);
  // The press comes half-way through the hold; the rest of it waits until the release.
  EXPECT_NEAR(after[thinking + 1].ms - before[thinking + 1].ms, 500, 11);
  EXPECT_EQ(after[thinking + 2].text, text::PlacingHere.ja);
  const std::vector<scenario::TraceLine> sizes = run.Matching("size ");
  ASSERT_EQ(sizes.size(), 3U);
  EXPECT_EQ(sizes[2].event, "size 320 128") << "a second right click widens it again";
}

TEST(UserTurn, APressOnTheCalculatorWhileNarrowIsAPassRequest) {
  const auto run = Replay(UserBegins + "3000 click right 100 60\n3500 click left 52 64\n6000 close\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<Message> messages = Messages(run);
  const int asked = FindMessage(messages, text::YouCanPlace.ja, 3500);
  ASSERT_GE(asked, 0);
  EXPECT_LT(messages[asked].ms - 3500, 15);
}

}  // namespace
