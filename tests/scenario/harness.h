// Runs replay scripts in process and reads back what a person would have seen and heard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/bitmap.h"
#include "shell/program.h"
#include "tests/support/pictures.h"

namespace scenario {

struct TraceLine {
  std::int64_t time;  // microseconds
  std::string event;  // the line without its time
};

struct ReplayRun {
  int status = 0;
  std::string trace;
  std::string errors;
  std::string script;  // every line the run was given
  std::vector<TraceLine> lines;

  // The texts given to the display box, in order, without quotes.
  std::vector<std::string> Displays() const;
  // The display text as it stood just before the given time.
  std::string DisplayBefore(std::int64_t time) const;
  int Count(std::string_view event) const;
  // Lines whose event starts with the prefix.
  std::vector<TraceLine> Matching(std::string_view prefix) const;
  // Index of the first line at or after `from` whose event starts with the prefix; -1 if none.
  int Find(std::string_view prefix, std::size_t from = 0) const;
};

ReplayRun Replay(const std::string& script, const shell::StartingState& starting = {});

// A player that answers what it sees. It is asked for script lines first with an empty run and
// then each time the run has used up what it was given, with the trace up to that point; a
// `sync` line at the end of what it gives makes the trace reach that moment before it is asked
// again. Returning "" ends the script, which closes the window at the time of its last line.
using Driver = std::function<std::string(const ReplayRun& soFar)>;
// The run begins from `starting`, the usual start unless a test asks for another.
ReplayRun Drive(const Driver& driver, const shell::StartingState& starting = {});

// Where a key of the calculator is, for a click: '0'-'9', '.', '+', '-', '*', '/', '=', 'A', 'C', 'G';
// ' ' is a gap between keys.
struct Point {
  int x, y;
};
Point KeyCentre(char key);

// Clicks on each key in turn, one every `gap` ms from `start`; returns the script lines and
// fills in the time of each press.
std::string ClickKeys(std::string_view keys, int start, int gap, std::vector<int>* pressTimes = nullptr);

// The directory where tests write their pictures.
std::string OutputPath(const std::string& name);

using test_support::LoadPng;
using test_support::Picture;

// Compares a region of a picture with one of a bitmap; empty when equal, else where the first
// difference is.
std::string FirstDifference(const Picture& actual, int ax, int ay, const screen::Bitmap& expected, int ex, int ey,
                            int w, int h, bool skipDisplayBox = false);

}  // namespace scenario
