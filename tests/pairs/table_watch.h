// Playing pairs by mouse on the headless front end: what the trace shows of the table, and players
// that answer it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pairs/pairs_rules.h"
#include "tests/scenario/harness.h"

namespace pairs_test {

using pairs::Place;
using scenario::ReplayRun;

inline const std::string Prompt = "２枚選んで下さい";
inline const std::string MissText = "    外れです    ";
inline const std::string MatchText = "    当たり！    ";
inline const std::string GameOverText = " ゲーム終了です ";
inline const std::string Blank16 = "                ";
// The menu picture, drawn when the game has gone back to the menu.
inline const std::string MenuPictureLine = "image artwork 0 128 320 128 0 0";

// From start-up: the game key at 500 ms, the pairs title at 1000 ms.
std::string EnterPairs(const std::string& clock = "12:00:07");

// Where a person clicks a card: the middle of its cell.
std::string ClickOn(Place cell, int afterMs = 100, int holdMs = 60);
Place PlaceOf(int index);

// A text line's parts.
struct TextLine {
  int column = 0, row = 0, colour = 0;
  std::string text;
  std::int64_t time = 0;  // microseconds, filled in by TableWatch
};
std::optional<TextLine> ParseText(const std::string& event);

// What the trace has shown so far, read line by line.
struct TableWatch {
  std::size_t cursor = 0;
  bool dealt = false;                         // the first prompt has shown: faces from now on are the deal's
  std::array<int, pairs::CardCount> kinds{};  // the face last seen in each cell, 0 unseen
  std::array<int, pairs::CardCount> faceDraws{};
  std::array<bool, pairs::CardCount> removed{};
  std::string message;             // the message line's latest text
  std::vector<TextLine> messages;  // every text written on the message line
  int prompts = 0;
  int misses = 0;
  int matches = 0;
  int sizes = 0;                   // window size changes
  bool backAtMenu = false;         // the menu picture has been drawn after the game's end
  std::int64_t now = 0;            // the time of the latest line read, microseconds
  const ReplayRun* run = nullptr;  // the trace read so far

  void Update(const ReplayRun& run);
  bool Known(int index) const { return kinds[index] != 0; }
};

// Asked after every step of `stepMs` ms of virtual time with what the trace shows: script lines
// with times relative to now ("+D ..."), "" to go on watching, or nullopt to end the run.
using Decide = std::function<std::optional<std::string>(const TableWatch& watch)>;
// When set, every script line Play gives goes through it first (the keys test turns the clicks
// into keys).
inline std::function<std::string(const std::string&)> ScriptFilter;
ReplayRun Play(const std::string& start, const Decide& decide, int stepMs = 50, std::int64_t limitMs = 600'000);

// Waits for a condition, then gives its lines.
struct Step {
  std::function<bool(const TableWatch&)> ready;
  std::function<std::string(const TableWatch&)> lines;
};
// Conditions and lines for steps.
std::function<bool(const TableWatch&)> MessageIs(const std::string& text);
std::function<bool(const TableWatch&)> PromptNumber(int n);
std::function<bool(const TableWatch&)> FaceShown(int index, int times = 1);
std::function<std::string(const TableWatch&)> Lines(const std::string& lines);
ReplayRun PlaySteps(const std::string& start, const std::vector<Step>& steps);

// Plays whole turns: at each prompt the first choice, once its face shows the second.
struct TurnChooser {
  std::function<int(const TableWatch&)> first;
  std::function<int(const TableWatch&, int first)> second;
};
struct TurnsPlayed {
  ReplayRun run;
  int turns = 0;
  std::array<int, pairs::CardCount> deal{};  // every card's kind as the faces showed it
};
// `aside` may add lines of its own (snapshots) at any step.
TurnsPlayed PlayTurns(const std::string& start, const TurnChooser& chooser, const Decide& aside = nullptr);

// A player that forgets nothing: it turns a known pair when it has one, else a card it has not
// seen, and as its second card the partner of the first when it has seen one.
TurnChooser PerfectMemory();

}  // namespace pairs_test
