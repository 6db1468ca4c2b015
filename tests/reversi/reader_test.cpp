// A whole reversi match as a screen reader hears it: every disc announced as it lands, so that
// the announcements alone give the board; the count heard once, as its last score.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "screen/reader.h"
#include "tests/reversi/match_player.h"
#include "tests/screen/fixture.h"
#include "tests/support/trace_text.h"

namespace {

using reversi_test::MatchPlayer;

struct Listener final : screen::Reader {
  void DisplayChanged(std::string_view) override {}
  void RowChanged(int row, std::string_view text) override {
    if (row == screen::StatusRow) status.push_back({std::string(text), trace.texts.size()});
  }
  void TableChanged(const Table*) override {}
  void PieceChanged(const art::PieceState&, std::string_view) override {}
  void ButtonChanged(std::string_view, std::string_view, const art::Rect*, bool) override {}
  void FocusChanged(std::string_view) override {}
  void Announce(std::string_view text) override { announced.emplace_back(text); }

  testing_support::RecordedTrace trace;
  struct Said {
    std::string text;
    std::size_t traced;
  };
  std::vector<Said> status;
  std::vector<std::string> announced;
};

TEST(ScreenReader, AWholeMatchIsHeardDiscByDiscAndItsCountOnce) {
  MatchPlayer player(reversi_test::ClockForMirror(0), MatchPlayer::Begin::User, reversi_test::Greedy);
  const scenario::ReplayRun run = scenario::Drive(player.AsDriver());
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(player.menuBack);
  Listener heard;
  std::istringstream script(run.script);
  replay::Play(script, heard.trace, {}, nullptr, &heard);

  // The board as the announcements alone give it is the board as it was drawn.
  std::map<std::string, std::string> board;
  for (const std::string& said : heard.announced) {
    // "d3、赤": the square, then its disc, in the program's Japanese.
    const std::size_t comma = said.find("、");
    ASSERT_NE(comma, std::string::npos) << said;
    const std::string square = said.substr(0, comma);
    EXPECT_NE(board[square], said.substr(comma + 3)) << said << " announced again";
    board[square] = said.substr(comma + 3);
  }
  for (int column = 1; column <= 8; ++column) {
    for (int row = 1; row <= 8; ++row) {
      const std::string square = std::string(1, static_cast<char>('a' + column - 1)) + std::to_string(row);
      const int disc = player.drawn.At(column, row);
      EXPECT_EQ(board.contains(square) ? board[square] : "空き",
                disc == reversi::Red ? "赤" : disc == reversi::Blue ? "青" : "空き")
          << square;
    }
  }
  // Each announcement is one disc landing: the start's four, every move and every disc turned.
  int moves = static_cast<int>(player.userMoves.size() + player.robotMoves.size()), turned = 0;
  for (const std::string& line : heard.trace.texts) {
    // The first frame of a turn: the disc seen edge-on (DiscSprite's frame 3).
    if (line.starts_with("image sprite 24 84 12 12 ") || line.starts_with("image sprite 36 84 12 12 ")) ++turned;
  }
  EXPECT_EQ(static_cast<int>(heard.announced.size()), 4 + moves + turned);

  // The count: between "終了です" and the verdict the reader hears one text, the score line as the
  // count leaves it, as it is drawn.
  std::size_t over = 0;
  while (over < heard.status.size() && heard.status[over].text != "終了です") ++over;
  ASSERT_LT(over, heard.status.size());
  std::vector<Listener::Said> counted;
  for (std::size_t i = over + 1; i < heard.status.size(); ++i) {
    if (heard.status[i].text.empty()) continue;
    counted.push_back(heard.status[i]);
  }
  ASSERT_GE(counted.size(), 2U);
  std::string drawn;
  std::size_t last = 0;
  for (std::size_t i = 0; i < heard.trace.texts.size(); ++i) {
    // Any piece written on the message row: "text COLUMN 6 ...".
    const std::string& line = heard.trace.texts[i];
    const std::size_t column = line.find(' ', 5);
    if (line.starts_with("text ") && line.compare(column, 3, " 6 ") == 0 && i < counted[0].traced) last = i;
  }
  ASSERT_GT(last, 0U);
  EXPECT_NE(counted[0].text.find("Ｒ:"), std::string::npos) << counted[0].text;
  const reversi::DiscCounts counts = reversi::CountDiscs(player.drawn);
  EXPECT_NE(counted[0].text.find(std::to_string(counts.red)), std::string::npos) << counted[0].text;
  EXPECT_NE(counted[0].text.find(std::to_string(counts.blue)), std::string::npos) << counted[0].text;
  EXPECT_EQ(counted[1].text.find("Ｒ:"), std::string::npos) << "one score, not the count's every step: " << counted[1].text;
  // Told right after the score's last piece, before anything else is drawn.
  EXPECT_EQ(last + 1, counted[0].traced) << heard.trace.texts[last];
}

}  // namespace
