// The random player and the checks it makes of every line the program traces.
#include "tests/robustness/random_player.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "art/regions.h"
#include "art/window.h"
#include "replay/replay.h"
#include "screen/fonts.h"
#include "platform/headless/headless_front_end.h"
#include "screen/text_layer.h"
#include "tests/support/trace_text.h"
#include "top/games.h"

namespace robustness {

namespace {

// Every wall-clock second must play at least this many virtual ones: three minutes. Taken over a
// session of five virtual minutes or more, since a press held on a gap between the calculator's
// keys redraws the calculator at every pass for as long as it is held, as it should, and a short
// session may be little else.
constexpr double SlowestPace = 180;
constexpr std::int64_t PacedSession = 300'000'000;  // microseconds

// The fields in which the games write their messages: whatever is written there stays inside.
// (That each message is exactly as wide as its field is checked where the games show them.)
constexpr art::TextField MessageFields[] = {
    {art::MessageColumn, art::MessageRow, art::MessageWidth},  // under the reversi board and the pairs table
    art::SlotMessageField,
    art::SlotBetField,
    art::SlotCreditField,
};

// The screen that is up: the calculator, the menu or one of the games.
struct Screen {
  std::string_view name;
  const shell::Game* game = nullptr;
  bool operator==(const Screen& other) const { return name == other.name; }
};
const Screen Unknown{"unknown"}, Calculator{"calculator"}, Menu{"menu"};

// The whole pictures that tell which screen is up: the calculator's, the menu's, and each game's
// panel over the game area.
struct ScreenPicture {
  std::string image;
  Screen screen;
};
std::string ImageLine(const art::Rect& source, int x, int y) {
  return "image artwork " + std::to_string(source.x) + ' ' + std::to_string(source.y) + ' ' + std::to_string(source.w) +
         ' ' + std::to_string(source.h) + ' ' + std::to_string(x) + ' ' + std::to_string(y);
}
const std::vector<ScreenPicture>& ScreenPictures() {
  static const std::vector<ScreenPicture> pictures = [] {
    std::vector<ScreenPicture> all = {{ImageLine(art::CalculatorPicture, 0, 0), Calculator},
                                      {ImageLine(art::MenuPicture, 0, 0), Menu}};
    for (const shell::Game* game : top::Games().All()) {
      all.push_back({ImageLine(game->panel.picture, game->panel.x, game->panel.y), {game->name, game}});
    }
    return all;
  }();
  return pictures;
}

// The texts that end each game.
struct Ending {
  std::string_view text;
  std::string_view name;
};
constexpr Ending Endings[] = {
    {"\"Game over.\"", "slot machine: game over"},
    {"\" Give up! \"", "slot machine: the bank broken"},
    {"\"またプレイしてね\"", "reversi: the farewell"},
    {"\" ゲーム終了です \"", "pairs: the end"},
};

std::vector<long long> Numbers(std::string_view words, int count) {
  std::istringstream in{std::string(words)};
  std::vector<long long> numbers(static_cast<std::size_t>(count));
  for (long long& n : numbers) {
    if (!(in >> n)) throw Failure("unreadable trace line: " + std::string(words));
  }
  return numbers;
}

// Watches the trace: checks each line, and keeps what the player needs to know.
class Checker final : public driver::TraceSink {
 public:
  void Line(std::int64_t time, std::string_view text) override {
    ++findings.traceLines;
    if (ended) Fail(time, "a line after the end", text);
    if (time < lastTime) Fail(time, "time went backwards", text);
    lastTime = time;
    if (text == "end") {
      ended = true;
    } else if (text.starts_with("image ")) {
      CheckImage(time, text);
    } else if (text.starts_with("box ") || text.starts_with("fill ")) {
      const std::vector<long long> n = Numbers(text.substr(text.find(' ') + 1), 5);
      if (std::min({n[0], n[2]}) < 0 || std::max({n[0], n[2]}) >= 640 || std::min({n[1], n[3]}) < 0 ||
          std::max({n[1], n[3]}) >= 432) {
        Fail(time, "a box outside the canvas", text);
      }
      if (n[4] < 0 || n[4] > 15) Fail(time, "a box colour outside the palette", text);
    } else if (text.starts_with("text ")) {
      CheckText(time, text);
    } else if (text.starts_with("size ")) {
      wide = text == "size 320 128";
    } else if (text.starts_with("display ")) {
      for (const screen::CellChar& c : screen::SplitCells(test_support::QuotedText(text))) {
        if (!Glyphs().HasDisplayGlyph(c.ch)) Fail(time, "a character the display has no glyph for", text);
      }
    }
  }
  void Flush() override {}

  void CheckImage(std::int64_t time, std::string_view text) {
    for (const ScreenPicture& picture : ScreenPictures()) {
      if (text == picture.image) {
        screen = picture.screen;
        findings.screens.insert(std::string(screen.name));
        occupied = {};  // a new game
      }
    }
    const std::size_t nameEnd = text.find(' ', 6);
    const std::string_view bitmap = text.substr(6, nameEnd - 6);
    const std::vector<long long> n = Numbers(text.substr(nameEnd + 1), 6);
    // A disc drawn on a square of the board: the player aims next to the discs.
    const art::Rect firstDisc = art::DiscSprite(1, 0);
    if (screen.name == "reversi" && bitmap == "sprite" && n[0] >= firstDisc.x && n[0] < firstDisc.x + 24 &&
        n[1] >= firstDisc.y && n[1] < firstDisc.y + 48 && n[2] == art::SquareSize) {
      const long long column = (n[4] - 204) / 12, row = (n[5] + 5) / 12;
      if (column >= 1 && column <= 8 && row >= 1 && row <= 8) occupied[column][row] = true;
    }
    const art::BitmapInfo* info = nullptr;
    for (const art::BitmapInfo& candidate : art::Bitmaps) {
      if (candidate.traceName == bitmap) info = &candidate;
    }
    if (info == nullptr) Fail(time, "an image of an unknown bitmap", text);
    if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0 || n[0] + n[2] > info->width || n[1] + n[3] > info->height) {
      Fail(time, "an image copied from outside its bitmap", text);
    }
    if (n[4] < 0 || n[5] < 0 || n[4] + n[2] > 640 || n[5] + n[3] > 432) {
      Fail(time, "an image drawn outside the canvas", text);
    }
  }

  void CheckText(std::int64_t time, std::string_view text) {
    const std::size_t quote = text.find('"');
    const std::vector<long long> n = Numbers(text.substr(5, quote - 5), 3);
    const std::string written = test_support::QuotedText(text);
    const int cells = screen::CellCount(written);
    for (const screen::CellChar& c : screen::SplitCells(written)) {
      if (!Glyphs().HasGlyph(c.ch)) Fail(time, "a character the text cells have no glyph for", text);
    }
    if (n[0] < 0 || n[1] < 0 || n[1] >= screen::TextRows || n[0] + cells > screen::TextColumns) {
      Fail(time, "a text outside the 80 x 24 cells", text);
    }
    // A message fills its field; a line written in pieces (a count, then its words) stays inside it.
    for (const art::TextField& field : MessageFields) {
      if (n[1] != field.row || n[0] < field.column || n[0] >= field.column + field.width) continue;
      if (n[0] + cells > field.column + field.width) {
        Fail(time, "a message running past its field of " + std::to_string(field.width) + " cells", text);
      }
    }
    for (const Ending& ending : Endings) {
      if (text.substr(quote) == ending.text) ++findings.endings[std::string(ending.name)];
    }
  }

  static const screen::Fonts& Glyphs() {
    static const screen::Fonts fonts;
    return fonts;
  }

  [[noreturn]] void Fail(std::int64_t time, const std::string& what, std::string_view line) const {
    throw Failure(driver::FormatTime(time) + ": " + what + ": " + std::string(line));
  }

  Findings findings;
  Screen screen = Unknown;
  std::array<std::array<bool, 10>, 10> occupied{};  // the reversi squares with a disc, as the trace shows them
  bool wide = false;
  bool ended = false;
  std::int64_t lastTime = 0;
};

struct Box {
  int x, y, w, h;
};
constexpr Box FromRect(const art::Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Writes the session a few actions at a time, each time the run has used up the last ones.
class Player {
 public:
  Player(std::uint64_t seed, std::int64_t length, const Checker& seen, std::ostream& record)
      : random_(seed),
        favourite_(static_cast<int>(seed % top::Games().All().size())),
        length_(length),
        seen_(seen),
        record_(record) {}

  // The next lines, ending with a sync; "" once the session is long enough.
  std::string Next() {
    if (closed_) return "";
    std::ostringstream out;
    if (time_ >= length_) {
      out << time_ << " close\n";
      closed_ = true;
    } else {
      const int actions = Uniform(1, 4);
      for (int i = 0; i < actions; ++i) Act(out);
      out << time_ << " sync\n";
    }
    record_ << out.str();
    record_.flush();
    return out.str();
  }

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

  std::pair<int, int> PointIn(const Box& box) {
    return {box.x + Uniform(0, box.w - 1), box.y + Uniform(0, box.h - 1)};
  }

  // Somewhere worth pressing on the screen that is up.
  Box Target() {
    const int width = seen_.wide ? art::WideClientWidth : art::NarrowClientWidth;
    const Box anywhere{0, 0, width, art::ClientHeight};
    if (seen_.screen == Calculator) {
      if (Chance(0.35)) return {136, 104, 24, 16};  // the game key
      const int column = Uniform(0, 4), row = Uniform(0, 3);
      if (Chance(0.05)) return anywhere;
      return {art::KeyColumnX[column], art::KeyRowY[row], art::KeyWidth, art::KeyHeight};
    }
    const auto games = top::Games().All();
    if (seen_.screen == Menu) {
      const int pick = Uniform(0, 99);
      // Each seed has a game it goes to most, so that a few short sessions reach every game.
      if (pick < 60) return FromRect(games[static_cast<std::size_t>(favourite_)]->title);
      if (pick < 85) return FromRect(games[static_cast<std::size_t>(Uniform(0, static_cast<int>(games.size()) - 1))]->title);
      if (pick < 92) return FromRect(art::BackButton);
      return anywhere;
    }
    if (seen_.screen.game == nullptr) return anywhere;
    // Where a game is known better than by its places: the slot machine mostly raising the bet and
    // spinning, so that a session loses its credits; reversi mostly an empty square beside a disc,
    // where a move may capture.
    if (seen_.screen.name == "slot machine") {
      const int pick = Uniform(0, 99);
      if (pick < 30) return FromRect(art::BetUpArrow);
      if (pick < 35) return FromRect(art::BetDownArrow);
      if (pick < 65) return FromRect(art::StartButton);
      if (pick < 95) return FromRect(art::StopButton(Uniform(0, 2)));
      return anywhere;
    }
    if (seen_.screen.name == "reversi" && Chance(0.75)) {
      std::vector<art::Rect> beside;
      for (int c = 1; c <= 8; ++c) {
        for (int r = 1; r <= 8; ++r) {
          bool near = false;
          for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) near = near || seen_.occupied[c + dc][r + dr];
          }
          if (!seen_.occupied[c][r] && near) beside.push_back(art::BoardSquare(c, r));
        }
      }
      if (!beside.empty()) return FromRect(beside[static_cast<std::size_t>(Uniform(0, static_cast<int>(beside.size()) - 1))]);
    }
    // Else one of the game's buttons or one of the cells its keys' cursor moves over.
    const std::vector<art::Rect>& places = Places(*seen_.screen.game);
    if (!places.empty() && Chance(0.92)) {
      return FromRect(places[static_cast<std::size_t>(Uniform(0, static_cast<int>(places.size()) - 1))]);
    }
    return anywhere;
  }

  // The places of a game worth pressing: its buttons, and the cells of its keys' cursor (the squares,
  // the cards).
  static const std::vector<art::Rect>& Places(const shell::Game& game) {
    static std::map<const shell::Game*, std::vector<art::Rect>> known;
    auto [at, added] = known.try_emplace(&game);
    if (!added) return at->second;
    for (const art::Button& button : game.panel.buttons) at->second.push_back(button.place);
    for (const art::Button& button : game.offeredButtons) at->second.push_back(button.place);
    std::set<std::pair<int, int>> cells;
    for (const screen::KeyTable* table : game.keys) {
      const screen::KeyGrid& grid = table->grid;
      for (int row = 0; row < grid.rows; ++row) {
        for (int column = 0; column < grid.columns; ++column) {
          const int x = grid.left + column * grid.pitchX, y = grid.top + row * grid.pitchY;
          if (cells.insert({x, y}).second) at->second.push_back({x, y, grid.width, grid.height});
        }
      }
    }
    return at->second;
  }

  void Click(std::ostream& out, const char* button, std::pair<int, int> at, int hold) {
    out << time_ << " click " << button << ' ' << at.first << ' ' << at.second << ' ' << hold << '\n';
    time_ += hold + 1;
  }

  // The keyboard: a key, at times with a text put into the clipboard first, or held while
  // another goes down and up. Keys that press no cap and Ctrl with a digit are among them.
  void Type(std::ostream& out) {
    static constexpr const char* Keys[] = {"7",      "KP_3",   "period", "comma",     "plus",   "KP_Subtract",
                                           "asterisk", "x",    "slash",  "Return",    "equal",  "Escape",
                                           "Delete", "BackSpace", "ctrl+c", "ctrl+v", "q",      "ctrl+8"};
    static constexpr const char* Clipboards[] = {"42", " -1,234.5 ", "1e5", "hello", "", "-.",
                                                 "9999999999999999999999999999999999999999999"};
    const auto key = [&] { return Keys[Uniform(0, std::size(Keys) - 1)]; };
    if (Chance(0.2)) out << time_ << " clipboard \"" << Clipboards[Uniform(0, std::size(Clipboards) - 1)] << "\"\n";
    if (Chance(0.2)) {
      const char* held = key();
      out << time_ << " keydown " << held << '\n';
      time_ += Uniform(1, 500);
      out << time_ << " key " << key() << ' ' << Uniform(1, 100) << '\n';
      time_ += Uniform(1, 500);
      out << time_ << " keyup " << held << '\n';
    } else {
      const int hold = Uniform(1, 150);
      out << time_ << " key " << key() << ' ' << hold << '\n';
      time_ += hold + 1;
    }
  }

  void Act(std::ostream& out) {
    const int pick = Uniform(0, 999);
    const bool gameHidden = !seen_.wide && seen_.screen != Calculator && seen_.screen != Unknown;
    if ((gameHidden && pick < 400) || pick < 40) {
      // The right button, mostly to bring a hidden game back.
      Click(out, "right", PointIn({0, 0, art::NarrowClientWidth, art::ClientHeight}), Uniform(1, 300));
    } else if (pick < 600) {
      const int kind = Uniform(0, 99);
      const int hold = kind < 15 ? 1 : kind < 85 ? Uniform(20, 150) : Uniform(300, 3000);
      Click(out, "left", PointIn(Target()), hold);
    } else if (pick < 680) {
      // A drag: pressed on one target, moved, released over another.
      const auto from = PointIn(Target());
      out << time_ << " press left " << from.first << ' ' << from.second << '\n';
      for (int steps = Uniform(1, 5); steps > 0; --steps) {
        time_ += Uniform(5, 300);
        const auto to = PointIn(Target());
        out << time_ << " move " << to.first << ' ' << to.second << '\n';
      }
      time_ += Uniform(5, 300);
      out << time_ << " release left\n";
    } else if (pick < 720) {
      // A press held across whatever the press starts, released much later.
      const auto at = PointIn(Target());
      out << time_ << " press left " << at.first << ' ' << at.second << '\n';
      time_ += Uniform(1000, 8000);
      out << time_ << " release left\n";
    } else if (pick < 750) {
      // Outside the window: a press there, or a press inside released there.
      const int x = Chance(0.5) ? Uniform(-50, -1) : Uniform(330, 400), y = Uniform(-20, 150);
      if (Chance(0.5)) {
        out << time_ << " press left " << x << ' ' << y << '\n';
      } else {
        const auto at = PointIn(Target());
        out << time_ << " press " << (Chance(0.8) ? "left" : "right") << ' ' << at.first << ' ' << at.second << '\n';
        time_ += Uniform(20, 500);
      }
      out << time_ << " release left " << x << ' ' << y << '\n';
      time_ += Uniform(1, 200);
      if (Chance(0.7)) out << time_ << " release right 10 10\n" << time_ << " release left 10 10\n";
    } else if (pick < 790) {
      // A burst of taps.
      for (int taps = Uniform(3, 8); taps > 0; --taps) {
        Click(out, "left", PointIn(Target()), Uniform(1, 10));
        time_ += Uniform(5, 30);
      }
    } else if (pick < 830) {
      const auto at = PointIn(Target());
      out << time_ << " move " << at.first << ' ' << at.second << '\n';
    } else if (pick < 870) {
      Type(out);
    } else if (pick < 990) {
      time_ += Uniform(50, 4000);
    } else {
      time_ += Uniform(20'000, 120'000);  // a long idle stretch
    }
    time_ += Uniform(0, 400);
  }

  std::mt19937_64 random_;
  int favourite_;
  std::int64_t time_ = 100;  // milliseconds
  std::int64_t length_;
  const Checker& seen_;
  std::ostream& record_;
  bool closed_ = false;
};

// The script as the player writes it, read only when the run needs the next line.
class PlayerBuffer final : public std::streambuf {
 public:
  explicit PlayerBuffer(Player& player) : player_(player) {}

 protected:
  int_type underflow() override {
    if (gptr() == egptr()) {
      text_ = player_.Next();
      setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  Player& player_;
  std::string text_;
};

Findings Run(std::istream& in, Checker& checker) {
  const auto start = std::chrono::steady_clock::now();
  const replay::Ending ending = replay::Play(in, checker);
  if (ending.status == 2) throw Failure("the script is malformed: " + ending.error);
  if (ending.status != 0) throw Failure("the start-up failed: " + ending.error);
  Findings findings = checker.findings;
  findings.virtualTime = ending.time;
  findings.wallTime = std::max<std::int64_t>(
      1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  if (findings.virtualTime >= PacedSession &&
      static_cast<double>(findings.virtualTime) / static_cast<double>(findings.wallTime) < SlowestPace) {
    throw Failure("the run played " + std::to_string(findings.virtualTime / 1000) + " virtual ms in " +
                  std::to_string(findings.wallTime / 1000) + " wall ms, slower than 3 virtual minutes a second");
  }
  return findings;
}

}  // namespace

Findings PlaySession(std::uint64_t seed, std::int64_t virtualMilliseconds, std::ostream& script) {
  Checker checker;
  Player player(seed, virtualMilliseconds, checker, script);
  PlayerBuffer buffer(player);
  std::istream in(&buffer);
  return Run(in, checker);
}

Findings ReplaySession(std::istream& script) {
  Checker checker;
  return Run(script, checker);
}

}  // namespace robustness
