// What a screen reader is told while the whole program runs headless: each change once, as it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "screen/reader.h"
#include "tests/scenario/harness.h"
#include "tests/screen/fixture.h"
#include "tests/support/trace_text.h"

namespace {

// What one change told: the display (row -1) or a row of text, and how many lines the trace had then.
struct Told {
  int row;
  std::string text;
  std::size_t traced;
};

struct Heard final : screen::Reader {
  void DisplayChanged(std::string_view text) override { told.push_back({-1, std::string(text), trace.lines.size()}); }
  void RowChanged(int row, std::string_view text) override {
    told.push_back({row, std::string(text), trace.lines.size()});
  }
  void TableChanged(const Table* table) override { tables.push_back(table == nullptr ? "" : table->name); }
  void PieceChanged(const art::PieceState& piece, std::string_view text) override {
    const std::string& name = piece.name;
    pieces.push_back({name, std::string(text), trace.lines.size()});
    places[name] = {piece.place, piece.row, piece.column};
    if (text.empty()) {
      shown.erase(std::string(name));
    } else {
      shown[std::string(name)] = std::string(text);
    }
  }
  void FocusChanged(std::string_view name) override { focus.emplace_back(name); }
  void Announce(std::string_view text) override { announced.push_back({std::string(text), trace.lines.size()}); }
  void ButtonChanged(std::string_view label, std::string_view name, const art::Rect* place, bool usable) override {
    names[std::string(label)] = std::string(name);
    if (place == nullptr) {
      buttons.erase(std::string(label));
      usableButtons.erase(std::string(label));
    } else {
      buttons[std::string(label)] = *place;
      if (usable) {
        usableButtons.insert(std::string(label));
      } else {
        usableButtons.erase(std::string(label));
      }
    }
  }
  std::vector<std::string> Texts(int row) const {
    std::vector<std::string> texts;
    for (const Told& t : told) {
      if (t.row == row) texts.push_back(t.text);
    }
    return texts;
  }

  testing_support::RecordedTrace trace;
  std::vector<Told> told;
  struct Piece {
    std::string name, text;
    std::size_t traced;
  };
  std::vector<Piece> pieces;
  std::map<std::string, std::string> shown;  // each piece as a reader finds it now
  std::vector<std::string> focus;
  struct Said {
    std::string text;
    std::size_t traced;
  };
  std::vector<Said> announced;
  std::map<std::string, art::Rect> buttons;  // on screen now
  std::set<std::string> usableButtons;        // of those, the ones a press works on now
  std::map<std::string, std::string> names;   // each button's name as it is said, by its label
  struct Place {
    art::Rect place;
    int row, column;
  };
  std::map<std::string, Place> places;  // each piece's place, as last told
  std::vector<std::string> tables;      // each table the pieces came to stand in, "" for none
};

std::unique_ptr<Heard> Play(const std::string& script, shell::Language language = shell::Language::Japanese) {
  auto heard = std::make_unique<Heard>();
  std::istringstream in(script);
  replay::Play(in, heard->trace, {.language = language}, nullptr, heard.get());
  return heard;
}
// The same with the program's texts, and so the reader's words, in English.
std::unique_ptr<Heard> PlayInEnglish(const std::string& script) { return Play(script, shell::Language::English); }

constexpr const char* Games = "1000 click left 148 112\n";

TEST(ScreenReader, HearsEachNewValueOfTheDisplayOnce) {
  const struct {
    const char* keys;
    std::vector<std::string> told;
  } cases[] = {
      // An operator leaves the number as it was, but for the place of its sign: nothing is told.
      {"7*8=", {"0", "7", "8", "56"}},
      {"5/0==", {"0", "5", "0", "ERR"}},
      {"-5==", {"0", "-5", "-10"}},
      {"12+C4=", {"0", "1", "12", "0", "4"}},
  };
  for (const auto& c : cases) {
    const auto run = Play(scenario::ClickKeys(c.keys, 500, 200) + "5000 close\n");
    EXPECT_EQ(run->Texts(-1), c.told) << c.keys;
  }
}

TEST(ScreenReader, HearsTheSlotMachinesBetAndCreditsByTheirNames) {
  const auto run = PlayInEnglish(std::string(Games) + "1500 click left 248 20\n3000 click left 271 75\n5000 close\n");
  EXPECT_EQ(run->Texts(4), (std::vector<std::string>{"bet 0", "bet 1"}));
  EXPECT_EQ(run->Texts(5), (std::vector<std::string>{"credits 100"}));
}

// No piece is told what it already showed.
void ExpectEachChangeOnce(const Heard& heard) {
  std::map<std::string, std::string> last;
  for (const Heard::Piece& piece : heard.pieces) {
    auto [at, added] = last.try_emplace(piece.name, piece.text);
    if (!added) {
      EXPECT_NE(at->second, piece.text) << piece.name << " told twice at trace line " << piece.traced;
      at->second = piece.text;
    }
  }
}

TEST(ScreenReader, ReadsEachReelAtRestAndNotTheSymbolsItPasses) {
  const auto run = PlayInEnglish(std::string(Games) +
                        "1500 click left 248 20\n3000 click left 271 75\n3500 key space\n5000 key 1\n5500 key 2\n"
                        "6000 key 3\n12000 close\n");
  ExpectEachChangeOnce(*run);
  EXPECT_EQ(run->Texts(5), (std::vector<std::string>{"credits 100", "credits 99"}));
  // Each reel: its symbol on entry, spinning once, and the symbol it stopped on, which is the
  // one the trace's last copy of its window shows whole.
  for (int reel = 0; reel < 3; ++reel) {
    const std::string name = "reel " + std::to_string(reel + 1);
    std::vector<std::string> told;
    for (const Heard::Piece& piece : run->pieces) {
      if (piece.name == name) told.push_back(piece.text);
    }
    ASSERT_EQ(told.size(), 3U) << name;
    EXPECT_EQ(told[1], name + ", spinning");
    std::string last;
    for (const std::string& line : run->trace.texts) {
      if (line.starts_with("image reel 0 ") &&
          line.ends_with(" 24 32 " + std::to_string(236 + 28 * reel) + " 4")) {
        last = line;
      }
    }
    ASSERT_FALSE(last.empty());
    const int top = std::stoi(last.substr(13));
    ASSERT_EQ(top % 28, 0) << last;
    static const char* const symbols[16] = {"seven", "BAR",  "apple",    "watermelon", "plum",  "lemon",
                                            "cherries", "apple", "watermelon", "plum", "lemon", "cherries",
                                            "plum",  "lemon", "cherries", "cherries"};
    EXPECT_EQ(told[2], name + ", " + symbols[top / 28]) << last;
    EXPECT_EQ(run->shown.at(name), told[2]);
  }
  // Each stop is announced once, in the order the keys stopped them, as the piece is told: the
  // entry's symbols and the spin are not.
  std::vector<std::string> stops;
  std::size_t entry = 0;  // when the third reel was told on entry
  for (int told = 0; const Heard::Piece& piece : run->pieces) {
    if (piece.text.starts_with("reel ") && ++told == 3) entry = piece.traced;
  }
  for (const Heard::Piece& piece : run->pieces) {
    if (piece.text.starts_with("reel ") && !piece.text.ends_with("spinning") && piece.traced > entry) {
      stops.push_back(piece.text);
      ASSERT_LE(stops.size(), run->announced.size());
      EXPECT_EQ(run->announced[stops.size() - 1].traced, piece.traced) << piece.text;
    }
  }
  ASSERT_EQ(stops.size(), 3U);
  ASSERT_EQ(run->announced.size(), 3U);
  for (int reel = 0; reel < 3; ++reel) {
    EXPECT_TRUE(stops[reel].starts_with("reel " + std::to_string(reel + 1) + ", ")) << stops[reel];
    EXPECT_EQ(run->announced[reel].text, stops[reel]);
  }
}

TEST(ScreenReader, ReadsEverySquareOfTheBoardAndTheOneTheCursorIsOn) {
  // Red begins (the press lands while its text shows) and plays e3 by its coordinates; the robot
  // answers f5.
  const auto run = PlayInEnglish(std::string(Games) +
                        "1500 click left 248 52\n2980 keydown space\n4500 keyup space\n6000 key e\n6200 key 3\n"
                        "12000 close\n");
  ExpectEachChangeOnce(*run);
  std::map<std::string, std::string> expected;
  for (char column = 'a'; column <= 'h'; ++column) {
    for (char row = '1'; row <= '8'; ++row) expected[{column, row}] = std::string{column, row} + ", empty";
  }
  for (const char* disc : {"d4, red", "e3, red", "e4, red", "e5, blue", "d5, blue", "f5, blue"}) {
    expected[std::string(disc, 2)] = disc;
  }
  EXPECT_EQ(run->shown, expected);
  EXPECT_EQ(run->focus, (std::vector<std::string>{"e3"}));
  // Every disc laid or turned is announced as it lands, once: the start's four, then e3 (played
  // by the Space still held after the choice, before any key showed the cursor) and the disc it
  // turns, the robot's move and the disc it turns.
  std::vector<std::string> announced;
  for (const Heard::Said& said : run->announced) announced.push_back(said.text);
  EXPECT_EQ(announced, (std::vector<std::string>{"d4, red", "e5, red", "d5, blue", "e4, blue", "e3, red", "e4, red",
                                                 "f5, blue", "e5, blue"}));
  for (const Heard::Said& said : run->announced) {
    const auto piece = std::find_if(run->pieces.begin(), run->pieces.end(), [&](const Heard::Piece& p) {
      return p.text == said.text && p.traced == said.traced;
    });
    EXPECT_NE(piece, run->pieces.end()) << said.text << " announced as it is told";
  }
  // A disc is told as it is first drawn whole on its square, not while it blinks or turns.
  for (const Heard::Piece& piece : run->pieces) {
    if (piece.name.size() != 2 || piece.text.ends_with(", empty") || piece.text.empty()) continue;
    const int column = piece.name[0] - 'a' + 1, row = piece.name[1] - '0';
    const std::string disc = piece.text.ends_with("red") ? "24 48" : "36 48";
    ASSERT_GT(piece.traced, 0U);
    EXPECT_NE(run->trace.texts[piece.traced - 1].find("image sprite " + disc + " 12 12 " +
                                                      std::to_string(12 * column + 204) + ' ' +
                                                      std::to_string(12 * row - 5)),
              std::string::npos)
        << piece.text;
  }
}

TEST(ScreenReader, ReadsEveryCardFaceDownAndTheOnePickedByItsKind) {
  const auto run = PlayInEnglish(std::string(Games) + "1500 click left 248 84\n20000 key Right\n20500 key space\n22000 close\n");
  ExpectEachChangeOnce(*run);
  ASSERT_EQ(run->shown.size(), 32U);
  const std::set<std::string> kinds{"STAR", "MOON", "SUN", "EARTH", "PLANT", "ANIMAL", "HUMAN", "LOVE"};
  for (const auto& [name, text] : run->shown) {
    ASSERT_TRUE(text.starts_with(name + ", ")) << text;
    const std::string shows = text.substr(name.size() + 2);
    if (name == "row 1, card 1") {
      EXPECT_TRUE(kinds.contains(shows)) << text;
    } else {
      EXPECT_EQ(shows, "face down") << text;
    }
  }
  // The first arrow shows the cursor where it waits; Space turns that card.
  EXPECT_EQ(run->focus, (std::vector<std::string>{"row 1, card 1"}));
}

TEST(ScreenReader, HearsEachMessageOfThePairsOpeningOnceAndWhenItIsDrawn) {
  const auto run = Play(std::string(Games) + "1500 click left 248 84\n20000 close\n");
  std::vector<std::string> messages;
  for (const std::string& text : run->Texts(screen::StatusRow)) {
    if (!text.empty()) messages.push_back(text);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"８種類のカード", "シャフル中です", "では始めましょう", "２枚選んで下さい"}));
  // Each is told right after its last piece is written on the message row, before anything else
  // is drawn: it never lags the picture.
  for (const Told& told : run->told) {
    if (told.row != screen::StatusRow || told.text.empty()) continue;
    ASSERT_GT(told.traced, 0U);
    EXPECT_NE(run->trace.texts[told.traced - 1].find("text 23 6 "), std::string::npos) << told.text;
    EXPECT_NE(run->trace.texts[told.traced - 1].find(told.text), std::string::npos) << told.text;
  }
}

}  // namespace


namespace {

// A button's press through a reader is a click at the middle of its place: that click, given as
// a script, presses it.
std::string ClickOn(const art::Rect& place, int at) {
  return std::to_string(at) + " click left " + std::to_string(place.x + place.w / 2) + ' ' +
         std::to_string(place.y + place.h / 2) + '\n';
}

TEST(ScreenReader, EveryCapIsAButtonWhoseMiddlePressesIt) {
  const auto shown = Play("500 close\n");
  ASSERT_EQ(shown->buttons.size(), 19U);
  const struct {
    const char* caps;
    const char* display;
  } cases[] = {{"7×8=", "56"}, {"9÷4=", "2.25"}, {"5−7=", "-2"}, {"1.5+1=", "2.5"}, {"12C3", "3"}, {"4AC", "0"}};
  for (const auto& c : cases) {
    std::string script;
    int at = 500;
    const std::string caps = c.caps;
    for (std::size_t i = 0; i < caps.size();) {
      // The labels, longest first, as they stand in the case.
      std::string label;
      for (const auto& [name, place] : shown->buttons) {
        if (caps.compare(i, name.size(), name) == 0 && name.size() > label.size()) label = name;
      }
      ASSERT_FALSE(label.empty()) << caps.substr(i);
      script += ClickOn(shown->buttons.at(label), at);
      at += 300;
      i += label.size();
    }
    const auto run = Play(script + std::to_string(at + 500) + " close\n");
    ASSERT_FALSE(run->Texts(-1).empty());
    EXPECT_EQ(run->Texts(-1).back(), c.display) << c.caps;
  }
}

TEST(ScreenReader, TheSlotMachinesButtonsComeAndGoWithIt) {
  const auto shown = PlayInEnglish("500 close\n");
  const art::Rect game = shown->buttons.at("D⇔G");
  const auto run = PlayInEnglish(ClickOn(game, 1000) + "1500 click left 248 20\n3000 close\n");
  for (const char* label : {"bet up", "bet down", "START", "STOP 1", "STOP 2", "STOP 3"}) {
    EXPECT_TRUE(run->buttons.contains(label)) << label;
  }
  // The bet's up arrow, pressed where its button says, raises the bet.
  const auto raised = PlayInEnglish(ClickOn(game, 1000) + "1500 click left 248 20\n" + ClickOn(run->buttons.at("bet up"), 3000) +
                           "3500 click left 1 120\n5000 close\n");
  EXPECT_EQ(raised->Texts(4), (std::vector<std::string>{"bet 0", "bet 1"}));
  // The right button ends the game: its buttons leave, the caps stay.
  const auto left = PlayInEnglish(ClickOn(game, 1000) + "1500 click left 248 20\n3000 click right 200 60\n5000 close\n");
  EXPECT_FALSE(left->buttons.contains("START"));
  EXPECT_EQ(left->buttons.size(), 19U);
}

}  // namespace

namespace {

TEST(ScreenReader, TheMenusTitlesAreButtonsThatOpenTheirGames) {
  // The cursor over the titles, then the calculator again: no title is left, only the caps.
  const auto back = Play(std::string(Games) + "1500 key Down\n2000 key Down\n2500 key g\n4000 close\n");
  EXPECT_EQ(back->focus, (std::vector<std::string>{"SLOT", "R vs B", ""}));
  EXPECT_TRUE(back->shown.empty());
  EXPECT_EQ(back->buttons.size(), 19U);
  const auto menu = Play(std::string(Games) + "1500 close\n");
  ASSERT_EQ(menu->buttons.size(), 22U);
  // Each title's middle, pressed as a reader presses it, opens its game, and the titles go.
  const struct {
    const char* title;
    const char* shows;  // a piece or a button of the game
  } cases[] = {{"SLOT", "START"}, {"R vs B", "d4"}, {"PAIRS", "row 4, card 8"}};
  for (const auto& c : cases) {
    const auto run = Play(std::string(Games) + ClickOn(menu->buttons.at(c.title), 1500) + "4000 close\n");
    EXPECT_TRUE(run->buttons.contains(c.shows) || run->shown.contains(c.shows)) << c.title;
    for (const char* title : {"SLOT", "R vs B", "PAIRS"}) EXPECT_FALSE(run->buttons.contains(title)) << c.title;
  }
  // Narrowed, the menu takes its titles out of sight; widened, they come back.
  const auto narrowed = Play(std::string(Games) + "1500 click right 100 60\n3000 close\n");
  EXPECT_EQ(narrowed->buttons.size(), 19U);
}

// The message line's texts as the trace draws them, and the last one drawn before a trace line.
std::string LastMessageBefore(const Heard& heard, std::size_t traced) {
  std::string last;
  for (std::size_t i = 0; i < traced && i < heard.trace.texts.size(); ++i) {
    if (heard.trace.texts[i].starts_with("text 23 6 ")) last = test_support::QuotedText(heard.trace.texts[i]);
  }
  return last;
}

TEST(ScreenReader, TheWhoBeginsPromptIsHeardOnceThenTheChoiceThatItsButtonMade) {
  const std::string reversi = std::string(Games) + "1500 click left 248 52\n";
  const auto offered = Play(reversi + "2500 close\n");
  ASSERT_TRUE(offered->buttons.contains("who begins"));
  EXPECT_FALSE(offered->buttons.contains("pass"));
  std::set<std::string> chosen;
  // Pressed at moments 50 ms apart, the button lands on each of the two texts.
  for (int at : {2980, 3030, 3080}) {
    const auto run = Play(reversi + ClickOn(offered->buttons.at("who begins"), at) + "5000 close\n");
    std::vector<Told> said;
    for (const Told& told : run->told) {
      if (told.row == screen::StatusRow && !told.text.empty()) said.push_back(told);
    }
    // The two texts once, together, as the flicker starts; then the one that decided, once, as
    // the press is found, though the picture had drawn it already; then the match's first message.
    ASSERT_GE(said.size(), 3U) << at;
    EXPECT_EQ(said[0].text, "［あなたが先攻］ ［ ボクが先攻 ］") << at;
    EXPECT_EQ(LastMessageBefore(*run, said[0].traced), "［あなたが先攻］") << at;
    const std::string flips = LastMessageBefore(*run, said[1].traced);
    EXPECT_TRUE(flips == "［あなたが先攻］" || flips == "［ ボクが先攻 ］") << flips;
    EXPECT_EQ(said[1].text, flips) << at;
    EXPECT_NE(said[2].text, said[1].text) << at;
    EXPECT_NE(run->trace.texts.size(), said[1].traced);
    chosen.insert(said[1].text);
    // The prompt's button gives way to the match's.
    EXPECT_FALSE(run->buttons.contains("who begins")) << at;
    EXPECT_TRUE(run->buttons.contains("pass")) << at;
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"［あなたが先攻］", "［ ボクが先攻 ］"}));
  // In English, the English texts.
  auto english = std::make_unique<Heard>();
  std::istringstream in(reversi + "2500 close\n");
  replay::Play(in, english->trace, {.language = shell::Language::English}, nullptr, english.get());
  const std::vector<std::string> texts = english->Texts(screen::StatusRow);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "[ You go first ] [  I go first  ]"), texts.end());
}

TEST(ScreenReader, ThePassButtonIsThePressThatPDoes) {
  // Red begins; with a move to play, asking to pass is refused. Through the reader's button or by
  // the key, it is one press at one place: the same trace.
  const std::string begun = std::string(Games) + "1500 click left 248 52\n2980 keydown space\n3100 keyup space\n";
  const auto offered = Play(begun + "4500 close\n");
  ASSERT_TRUE(offered->buttons.contains("pass"));
  const auto pressed = Play(begun + ClickOn(offered->buttons.at("pass"), 5000) + "8000 close\n");
  const auto typed = Play(begun + "5000 key p\n8000 close\n");
  const std::vector<std::string> texts = pressed->Texts(screen::StatusRow);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "置けるよ"), texts.end());
  EXPECT_EQ(pressed->trace.lines, typed->trace.lines);
  EXPECT_EQ(pressed->Texts(screen::StatusRow), typed->Texts(screen::StatusRow));
}

}  // namespace

namespace {

// Readers say nothing of a focused cell whose name changes: the disc under the cursor is
// announced as every other is.
TEST(ScreenReader, ADiscLaidUnderTheCursorIsAnnouncedOnceAsAnyOther) {
  const auto run = PlayInEnglish(std::string(Games) +
                        "1500 click left 248 52\n2980 keydown space\n3100 keyup space\n4500 key e\n4700 key 3\n"
                        "9000 close\n");
  ASSERT_EQ(run->focus, (std::vector<std::string>{"e3"}));
  EXPECT_EQ(run->shown.at("e3"), "e3, red");
  std::vector<std::string> announced;
  for (const Heard::Said& said : run->announced) announced.push_back(said.text);
  EXPECT_EQ(std::count(announced.begin(), announced.end(), "e3, red"), 1);
  EXPECT_EQ(std::count(announced.begin(), announced.end(), "e4, red"), 1);
}

// s says the state of the game as the screen shows it, for the reader alone: the trace is the
// trace without it.
TEST(ScreenReader, TheStateKeySaysTheScoreOfTheBoardAndLeavesTheTraceAsItWas) {
  const std::string start = std::string(Games) + "1500 click left 248 52\n2980 keydown space\n3100 keyup space\n";
  const auto asked = PlayInEnglish(start + "4500 key s\n9000 close\n");
  const auto plain = PlayInEnglish(start + "9000 close\n");
  std::vector<std::string> announced;
  for (const Heard::Said& said : asked->announced) announced.push_back(said.text);
  const auto states = std::count_if(announced.begin(), announced.end(),
                                    [](const std::string& text) { return text.starts_with("red "); });
  EXPECT_EQ(states, 1);
  EXPECT_EQ(std::count(announced.begin(), announced.end(), "red 2, blue 2") +
                std::count(announced.begin(), announced.end(), "red 1, blue 4"),
            1)
      << "the score before or after the robot's first move";
  EXPECT_EQ(asked->trace.lines.size(), plain->trace.lines.size());
}

// The caps work on the calculator alone; the pieces of a game stand in its table, each at its
// square's place.
TEST(ScreenReader, TheCapsAreUsableOnTheCalculatorAloneAndTheSquaresStandInTheirTable) {
  const auto calculator = Play("500 close\n");
  EXPECT_EQ(calculator->usableButtons.size(), 19U);
  const auto board = PlayInEnglish(std::string(Games) + "1500 click left 248 52\n2800 close\n");
  EXPECT_FALSE(board->usableButtons.contains("7"));
  EXPECT_FALSE(board->usableButtons.contains("D⇔G"));
  ASSERT_FALSE(board->tables.empty());
  EXPECT_EQ(board->tables.back(), "board");
  ASSERT_TRUE(board->places.contains("d3"));
  const Heard::Place& d3 = board->places.at("d3");
  EXPECT_EQ(d3.row, 2);
  EXPECT_EQ(d3.column, 3);
  EXPECT_EQ(d3.place.x, art::BoardSquare(4, 3).x);
  EXPECT_EQ(d3.place.y, art::BoardSquare(4, 3).y);
}

}  // namespace

namespace {

// Japanese, the program's own language, is the reader's too: the pieces, the buttons (named for
// what they do), the rows and the state of a game.
TEST(ScreenReader, SaysThePiecesAndTheButtonsInJapaneseByDefault) {
  const auto board = Play(std::string(Games) + "1500 click left 248 52\n2980 keydown space\n3100 keyup space\n"
                          "4500 key s\n5000 close\n");
  EXPECT_EQ(board->shown.at("d4"), "d4、赤");
  EXPECT_EQ(board->shown.at("a1"), "a1、空き");
  EXPECT_EQ(board->names.at("D⇔G"), "ゲームキー");
  EXPECT_EQ(board->names.at("×"), "掛ける");
  EXPECT_EQ(board->names.at("R vs B"), "リバーシ");
  EXPECT_EQ(board->names.at("pass"), "パス");
  ASSERT_FALSE(board->tables.empty());
  EXPECT_EQ(board->tables.back(), "盤");
  const auto slots = Play(std::string(Games) + "1500 click left 248 20\n3000 key Up\n3500 key s\n4500 close\n");
  EXPECT_EQ(slots->shown.at("reel 1").rfind("リール1、", 0), 0U) << slots->shown.at("reel 1");
  EXPECT_EQ(slots->shown.at("three sevens"), "セブン3つ、ベットの100倍");
  EXPECT_EQ(slots->names.at("bet up"), "ベットを上げる");
  EXPECT_EQ(slots->Texts(4).back(), "ベット 1");
  ASSERT_FALSE(slots->announced.empty());
  EXPECT_EQ(slots->announced.back().text, "クレジット 100、ベット 1");
  const auto cards = Play(std::string(Games) + "1500 click left 248 84\n3000 close\n");
  EXPECT_EQ(cards->shown.at("row 2, card 3").rfind("2行3列、", 0), 0U) << cards->shown.at("row 2, card 3");
  EXPECT_EQ(cards->tables.back(), "カード");
  // In English, the same names say what the controls do.
  const auto english = PlayInEnglish(std::string(Games) + "1500 close\n");
  EXPECT_EQ(english->names.at("D⇔G"), "game key");
  EXPECT_EQ(english->names.at("SLOT"), "slot machine");
  EXPECT_EQ(english->names.at("7"), "7");
}

}  // namespace
