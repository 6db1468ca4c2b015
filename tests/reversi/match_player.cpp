// A player that follows a reversi match in the trace and answers its prompts.
#include "tests/reversi/match_player.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "art/regions.h"
#include "art/resources.h"
#include "reversi/messages.h"
#include "tests/screen/fixture.h"
#include "tests/support/trace_text.h"

namespace reversi_test {

namespace {

// The quoted text of a trace `text` line at the message line, or none for another line.
std::optional<std::string> MessageText(const std::string& event) {
  static const std::string Prefix = "text 23 6 ";
  if (!event.starts_with(Prefix)) return std::nullopt;
  return test_support::QuotedText(event);
}

// A click beside the board, inside the game area: a pass request.
constexpr scenario::Point BesideTheBoard{190, 20};

}  // namespace

std::optional<Square> Greedy(const ReversiBoard& board) {
  std::optional<Square> best;
  int most = 0;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      if (board.At(column, row) != reversi::Empty) continue;
      const int turned = reversi::DiscsTurned(board, column, row, reversi::Red).count;
      if (turned > most) {
        most = turned;
        best = Square{column, row};
      }
    }
  }
  return best;
}

int ClockForMirror(int mirror) {
  // Start-up seeds the generator with the clock's seconds and the match draws its copy first.
  for (int seconds = 0; seconds < 60; ++seconds) {
    testing_support::Headless headless;
    headless.services.SeedRandom(static_cast<std::uint32_t>(seconds));
    if (static_cast<int>(std::floor(headless.services.Random() * reversi::MirrorCount)) == mirror) return seconds;
  }
  return -1;
}

scenario::Point SquareCentre(const Square& s) { return {12 * s.column + 204 + 6, 12 * s.row - 5 + 6}; }

void MatchPlayer::Follow(const scenario::TraceLine& line) {
  const std::string& event = line.event;
  if (event == "image artwork 320 128 144 128 176 0") {
    started_ = true;
    drawn = ReversiBoard{};
    played.Reset();
    return;
  }
  if (!started_) return;
  if (event == "image artwork 0 128 320 128 0 0") {
    menuBack = true;
    return;
  }
  int sx = 0, sy = 0, w = 0, h = 0, x = 0, y = 0;
  if (std::sscanf(event.c_str(), "image sprite %d %d %d %d %d %d", &sx, &sy, &w, &h, &x, &y) == 6 && w == 24 &&
      x == art::FaceBox.x && y == art::FaceBox.y && !snapshotPrefix.empty()) {
    const bool glasses = sx == art::FaceGlasses.x && sy == art::FaceGlasses.y;
    counting_ = counting_ || glasses;
    if (counting_) {
      // The sweep takes 64 x 6 hundredths: half-way is 2 s on; a face is looked at just after it comes.
      const std::string file = snapshotPrefix + "-face-" + std::to_string(sx) + "-" + std::to_string(sy) + ".png";
      pendingShots_.push_back({line.time / 1000 + 100, file});
      if (glasses) pendingShots_.push_back({line.time / 1000 + 2000, snapshotPrefix + "-count.png"});
    }
    return;
  }
  if (std::sscanf(event.c_str(), "image sprite %d %d %d %d %d %d", &sx, &sy, &w, &h, &x, &y) == 6 && w == 12 &&
      h == 12 && (x - 204) % 12 == 0 && (y + 5) % 12 == 0) {
    const Square s{(x - 204) / 12, (y + 5) / 12};
    const int player = sx == 24 ? reversi::Red : reversi::Blue;
    drawn.Set(s.column, s.row, player);
    if (sy == 48 && played.At(s) == reversi::Empty) {
      // The first picture of a disc on an empty square: a move.
      if (player == reversi::Blue) {
        robotMoves.push_back({played, s});
      } else {
        userMoves.push_back(s);
      }
      reversi::PlayMove(played, s.column, s.row, player);
    }
    return;
  }
  const std::optional<std::string> message = MessageText(event);
  if (!message) return;
  if (*message == reversi::text::YourTurn.ja) {
    promptPending_ = true;
    if (drawn.cells != played.cells) {
      std::ostringstream where;
      where << "at " << line.time / 1000 << " ms the board drawn differs from the moves played";
      mismatches.push_back(where.str());
    }
  } else if (*message == reversi::text::YouBegin.ja || *message == reversi::text::IBegin.ja) {
    lastChoice_ = *message;
    lastChoiceTime_ = line.time;
  }
}

std::string MatchPlayer::Next(const scenario::ReplayRun& run) {
  std::ostringstream script;
  if (now_ == 0) {
    // The game key, then a short click on the reversi title: released before the choice looks.
    now_ = 1200;
    script << "clock 00:00:" << (clockSeconds_ < 10 ? "0" : "") << clockSeconds_ << "\n"
           << "500 click left 148 112\n1000 click left 248 52\n"
           << now_ << " sync\n";
    return script.str();
  }
  for (; read_ < run.lines.size(); ++read_) Follow(run.lines[read_]);
  if (menuBack) return "";
  if (started_ && !chosen_ && !lastChoice_.empty()) {
    // Each text stays 5 hundredths; press in the middle of the next showing of the wanted one.
    const std::string_view wanted = begin_ == Begin::User ? reversi::text::YouBegin.ja : reversi::text::IBegin.ja;
    std::int64_t shown = lastChoiceTime_ + (lastChoice_ == wanted ? 100'100 : 50'050);
    while (shown / 1000 + 25 <= now_) shown += 100'100;
    now_ = shown / 1000 + 25;
    script << now_ << " click left " << BesideTheBoard.x << ' ' << BesideTheBoard.y << " 40\n";
    chosen_ = true;
  } else if (promptPending_) {
    promptPending_ = false;
    const std::optional<Square> move = strategy_(played);
    const scenario::Point p = move ? SquareCentre(*move) : BesideTheBoard;
    if (!move) ++passRequests;
    now_ += 50;
    script << now_ << " click left " << p.x << ' ' << p.y << "\n";
  }
  now_ += 100;
  std::sort(pendingShots_.begin(), pendingShots_.end());
  while (!pendingShots_.empty() && pendingShots_.front().first <= now_) {
    const std::int64_t at = std::max(pendingShots_.front().first, now_ - 99);
    script << at << " snapshot " << pendingShots_.front().second << "\n";
    snapshots.push_back(pendingShots_.front().second);
    pendingShots_.erase(pendingShots_.begin());
  }
  script << now_ << " sync\n";
  return script.str();
}

std::vector<Square> Squares(std::string_view written) {
  std::vector<Square> squares;
  for (std::size_t i = 0; i + 1 < written.size(); i += 3) squares.push_back({written[i] - '0', written[i + 1] - '0'});
  return squares;
}

std::string Written(const std::vector<Square>& squares) {
  std::string written;
  for (const Square& s : squares) {
    if (!written.empty()) written += ' ';
    written += {static_cast<char>('0' + s.column), static_cast<char>('0' + s.row)};
  }
  return written;
}

Strategy Line(std::string_view squares) {
  return [line = Squares(squares), next = std::size_t{0}](const ReversiBoard&) mutable -> std::optional<Square> {
    if (next == line.size()) return std::nullopt;
    return line[next++];
  };
}

}  // namespace reversi_test
