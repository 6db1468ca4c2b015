// Replay runs and picture checks for the scenario tests.
#include "tests/scenario/harness.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "art/window.h"
#include "replay/replay.h"

namespace scenario {

ReplayRun Replay(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out, err;
  ReplayRun run;
  run.status = replay::RunReplay(in, out, err);
  run.trace = out.str();
  run.errors = err.str();
  std::istringstream lines(run.trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    const std::string time = line.substr(0, space);
    const std::size_t point = time.find('.');
    const std::int64_t micros = std::stoll(time.substr(0, point)) * 1000 + std::stoll(time.substr(point + 1)) * 10;
    run.lines.push_back({micros, line.substr(space + 1)});
  }
  return run;
}

std::vector<std::string> ReplayRun::Displays() const {
  std::vector<std::string> texts;
  for (const TraceLine& line : Matching("display ")) {
    texts.push_back(line.event.substr(9, line.event.size() - 10));
  }
  return texts;
}

std::string ReplayRun::DisplayBefore(std::int64_t time) const {
  std::string text;
  for (const TraceLine& line : lines) {
    if (line.time >= time) break;
    if (line.event.starts_with("display ")) text = line.event.substr(9, line.event.size() - 10);
  }
  return text;
}

int ReplayRun::Count(std::string_view event) const {
  int count = 0;
  for (const TraceLine& line : lines) count += line.event == event;
  return count;
}

std::vector<TraceLine> ReplayRun::Matching(std::string_view prefix) const {
  std::vector<TraceLine> found;
  for (const TraceLine& line : lines) {
    if (line.event.starts_with(prefix)) found.push_back(line);
  }
  return found;
}

int ReplayRun::Find(std::string_view prefix, std::size_t from) const {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].event.starts_with(prefix)) return static_cast<int>(i);
  }
  return -1;
}

Point KeyCentre(char key) {
  static constexpr std::string_view Layout[4] = {"789/A", "456*C", "123- ", "0.=+G"};
  if (key == ' ') {
    return {36, 40};  // the cell column between 7 and 8
  }
  for (int row = 0; row < 4; ++row) {
    const std::size_t column = Layout[row].find(key);
    if (column != std::string_view::npos) {
      return {8 + 32 * static_cast<int>(column) + 12, 32 + 24 * row + 8};
    }
  }
  throw std::invalid_argument(std::string("no key ") + key);
}

std::string ClickKeys(std::string_view keys, int start, int gap, std::vector<int>* pressTimes) {
  std::string script;
  int time = start;
  for (const char key : keys) {
    const Point p = KeyCentre(key);
    script += std::to_string(time) + " click left " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    if (pressTimes != nullptr) pressTimes->push_back(time);
    time += gap;
  }
  return script;
}

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories(QUIB_TEST_OUTPUT);
  return std::string(QUIB_TEST_OUTPUT) + "/" + name;
}

std::string FirstDifference(const Picture& actual, int ax, int ay, const screen::Bitmap& expected, int ex, int ey,
                            int w, int h, bool skipDisplayBox) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (skipDisplayBox && art::DisplayBox.Contains(ax + x, ay + y)) continue;
      const screen::Rgb got = actual.At(ax + x, ay + y);
      const screen::Rgb want = expected.At(ex + x, ey + y);
      if (got != want) {
        std::ostringstream where;
        where << std::hex << "first difference at (" << std::dec << ax + x << "," << ay + y << "): got #" << std::hex
              << got << ", want #" << want;
        return where.str();
      }
    }
  }
  return "";
}

}  // namespace scenario
