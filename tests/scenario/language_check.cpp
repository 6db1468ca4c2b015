// A run in English beside the same run in Japanese.
#include "tests/scenario/language_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "art/regions.h"
#include "driver/scripted_input.h"
#include "pairs/opening.h"
#include "pairs/turns.h"
#include "reversi/messages.h"
#include "screen/text_layer.h"
#include "tests/support/trace_text.h"

namespace scenario {

namespace {

// Replays a script in two languages and reports the first place where the runs differ by more than
// translation. CompareLanguages drives it: a plain replay finds when new texts reach the message
// row, WithSnapshots writes pictures at those moments into the script, and that script is replayed
// once per language. The traces are then compared line by line through the table built from
// EveryText, and the pictures pixel by pixel. ParseText reads the trace lines for all these steps,
// and both comparisons return an empty string when they find no difference.
struct TextLine {
  std::string cell;  // "text COL ROW COLOUR"
  int row = -1;
  std::string text;
};

// An event that is not a text line comes back with an empty cell, which callers use as the test.
// For an event such as text 23 6 1 "PAIRS", the cell is text 23 6 1, the row 6 and the text PAIRS.
TextLine ParseText(const std::string& event) {
  TextLine line;
  if (!event.starts_with("text ")) return line;
  int column = 0, colour = 0;
  if (std::sscanf(event.c_str(), "text %d %d %d", &column, &line.row, &colour) != 3) return line;
  line.cell = event.substr(0, event.find('"') - 1);
  line.text = test_support::QuotedText(event);
  return line;
}

// The message line's cells in pixels: the English may differ from the Japanese there alone.
bool OnMessageLine(int x, int y) {
  const int left = art::MessageColumn * screen::CellWidth, top = art::MessageRow * screen::CellHeight;
  return x >= left && x < left + art::MessageWidth * screen::CellWidth && y >= top && y < top + screen::CellHeight;
}

std::string DifferenceOffTheMessageLine(const Picture& english, const Picture& japanese) {
  // Sizes must match first, because the loops use the English picture's bounds to read both.
  if (english.width != japanese.width || english.height != japanese.height) return "the sizes differ";
  for (int y = 0; y < english.height; ++y) {
    for (int x = 0; x < english.width; ++x) {
      if (!OnMessageLine(x, y) && english.At(x, y) != japanese.At(x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
      }
    }
  }
  return "";
}

// A text worth a look: words, not a blank line or a score's digits alone.
bool Wordy(const std::string& text) { return text.find_first_not_of(" 0123456789") != std::string::npos; }

}  // namespace

const std::vector<shell::Text>& EveryText() {
  using namespace reversi::text;
  // Built once, on the first call, so the returned reference stays good for later callers.
  static const std::vector<shell::Text> texts = [] {
    std::vector<shell::Text> all = {
        YouBegin,  IBegin,       YourTurn, CannotPlace, YouCanPlace, YouPass,   Thinking, PlacingHere, IPass,
        MatchOver, YouCrushedMe, IGiveUp,  YouWin,      ICrushedYou, TryHarder, IWin,     Draw,        PlayAgain,
        RedScore,  BlueScore,
    };
    using namespace pairs::text;
    all.insert(all.end(), {EightKinds, Shuffling, LetsBegin, PickTwo, Missed, Matched, GameOver, EndWords});
    all.insert(all.end(), Verdicts.begin(), Verdicts.end());
    return all;
  }();
  return texts;
}

std::string FirstLanguageDifference(const ReplayRun& japanese, const ReplayRun& english, const TextPairs& more) {
  // Keyed by the whole Japanese text. emplace keeps the first English when two texts share their
  // Japanese, while the caller's pairs overwrite what is there.
  std::map<std::string, std::string> inEnglish;
  for (const shell::Text& text : EveryText()) inEnglish.emplace(text.ja, text.en);
  for (const auto& [ja, en] : more) inEnglish[ja] = en;
  // Runs to the longer trace's length, so a run that stops early is reported instead of passing on
  // its common part.
  for (std::size_t i = 0; i < std::max(japanese.lines.size(), english.lines.size()); ++i) {
    if (i >= japanese.lines.size() || i >= english.lines.size()) {
      return "line " + std::to_string(i + 1) + ": one trace ends, the other goes on";
    }
    const TraceLine& ja = japanese.lines[i];
    const TraceLine& en = english.lines[i];
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (ja.time != en.time) return where + "at " + std::to_string(en.time) + " us, not " + std::to_string(ja.time);
    if (ja.event == en.event) {
      const std::string text = ParseText(en.event).text;
      // Japanese characters in UTF-8 consist of bytes from 0x80 up, so an identical text line
      // passes only if it is pure ASCII. Events other than text lines have no parsed text here and
      // pass when equal.
      const auto wide = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
      if (std::any_of(text.begin(), text.end(), wide)) return where + "left in Japanese: " + en.event;
      continue;
    }
    const TextLine jaText = ParseText(ja.event), enText = ParseText(en.event);
    // Differing events are allowed only for text lines, and the cell comparison holds column, row
    // and colour equal.
    if (jaText.cell.empty() || enText.cell != jaText.cell) return where + "\"" + en.event + "\", not \"" + ja.event + "\"";
    const auto found = inEnglish.find(jaText.text);
    if (found == inEnglish.end()) return where + "no English known for \"" + jaText.text + "\"";
    if (enText.text != found->second) return where + "\"" + enText.text + "\", not \"" + found->second + "\"";
  }
  return "";
}

// The shots must be in ascending time, since one index walks them alongside the script. Times
// become absolute because a snapshot put before a relative line would otherwise shift it: with
// lines at 500 and +200 and a shot at 600, the second line is written at 700, not counted from the
// snapshot.
std::string WithSnapshots(const std::string& script, const std::vector<std::pair<std::int64_t, std::string>>& shots) {
  std::istringstream in(script);
  std::ostringstream out;
  std::int64_t last = 0;  // microseconds
  std::size_t next = 0;
  for (std::string line; std::getline(in, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    // Blank lines, comments and clock lines carry no event time, so they are copied as they are
    // and leave the base for relative times alone.
    if (start == std::string::npos || line[start] == '#' || line.compare(start, 6, "clock ") == 0) {
      out << line << "\n";
      continue;
    }
    const std::size_t end = line.find_first_of(" \t", start);
    const std::string time = line.substr(start, end - start);
    const std::int64_t at = time[0] == '+' ? last + driver::ParseMilliseconds(time.substr(1)).value()
                                          : driver::ParseMilliseconds(time).value();
    // Shots are in milliseconds and the line's time in microseconds. The strict comparison puts a
    // shot due at the same instant as a script line after that line.
    for (; next < shots.size() && shots[next].first * 1000 < at; ++next) {
      out << shots[next].first << " snapshot " << shots[next].second << "\n";
    }
    out << driver::FormatTime(at) << line.substr(end) << "\n";
    last = at;
  }
  for (; next < shots.size(); ++next) out << shots[next].first << " snapshot " << shots[next].second << "\n";
  return out.str();
}

LanguageRuns CompareLanguages(const std::string& script, const std::string& name, const TextPairs& more,
                              const shell::StartingState& starting) {
  LanguageRuns runs;
  const ReplayRun plain = Replay(script, starting);
  // A moment just after each text first comes to the message row, once each.
  std::vector<std::int64_t> moments;
  std::set<std::string> seen;
  for (const TraceLine& line : plain.lines) {
    const TextLine text = ParseText(line.event);
    // The insertion comes last in the condition, so a text drawn on another row is not marked as
    // seen before it reaches the message row.
    if (text.row != art::MessageRow || !Wordy(text.text) || !seen.insert(text.text).second) continue;
    // Whole milliseconds plus 3: a text at 1234567 us gives 1237 ms, after the drawing even though
    // the division rounds down.
    const std::int64_t ms = line.time / 1000 + 3;
    // New texts that fall on the same moment share one picture, so there can be fewer pictures
    // than texts.
    if (moments.empty() || moments.back() != ms) moments.push_back(ms);
  }
  std::vector<std::pair<std::int64_t, std::string>> jaShots, enShots;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    jaShots.push_back({moments[i], OutputPath(name + "-ja-" + std::to_string(i) + ".png")});
    enShots.push_back({moments[i], OutputPath(name + "-en-" + std::to_string(i) + ".png")});
    runs.englishShots.push_back(enShots.back().second);
  }
  shell::StartingState japanese = starting, english = starting;
  japanese.language = shell::Language::Japanese;
  english.language = shell::Language::English;
  runs.japanese = Replay(WithSnapshots(script, jaShots), japanese);
  runs.english = Replay(WithSnapshots(script, enShots), english);
  // These checks do not stop the function, so a failed run still goes on to the comparisons below
  // and the results are still returned.
  EXPECT_EQ(runs.japanese.status, 0) << runs.japanese.errors;
  EXPECT_EQ(runs.english.status, 0) << runs.english.errors;
  EXPECT_EQ(FirstLanguageDifference(runs.japanese, runs.english, more), "") << name;
  for (std::size_t i = 0; i < moments.size(); ++i) {
    EXPECT_EQ(DifferenceOffTheMessageLine(LoadPng(enShots[i].second), LoadPng(jaShots[i].second)), "")
        << enShots[i].second;
  }
  // Collected from the English trace itself, in the order first written, so the caller sees what
  // was really shown rather than what the table predicts.
  std::set<std::string> shown;
  for (const TraceLine& line : runs.english.lines) {
    const TextLine text = ParseText(line.event);
    if (text.row == art::MessageRow && Wordy(text.text) && shown.insert(text.text).second) {
      runs.englishTexts.push_back(text.text);
    }
  }
  return runs;
}

}  // namespace scenario
