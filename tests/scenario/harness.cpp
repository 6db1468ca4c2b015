// Replay runs and picture checks for the scenario tests.
#include "tests/scenario/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <streambuf>
#include <sstream>
#include <stdexcept>

#include "art/window.h"
#include "driver/scripted_input.h"
#include "replay/replay.h"
#include "screen/fonts.h"
#include "screen/text_layer.h"
#include "tests/support/trace_text.h"

namespace scenario {

namespace {

// The first space splits the time from the event. ParseMilliseconds yields microseconds, so a line
// stamped 2500 ms has time 2'500'000, the unit the tests compare with.
TraceLine ParseTraceLine(const std::string& line) {
  const std::size_t space = line.find(' ');
  return {driver::ParseMilliseconds(std::string_view(line).substr(0, space)).value(), line.substr(space + 1)};
}

// The trace as it is printed: kept whole, and read into lines as they come.
class TraceBuffer final : public std::streambuf {
 public:
  // Holds a reference, so the run must outlive the buffer and any stream writing through it.
  explicit TraceBuffer(ReplayRun& run) : run_(run) {}

  // Reads every complete line printed since the last call.
  void Parse() {
    // parsed_ is the start of the first unread line. After "500 a\n600 b" one line is read and
    // parsed_ is 6; "600 b" waits until its newline arrives.
    for (std::size_t end; (end = run_.trace.find('\n', parsed_)) != std::string::npos; parsed_ = end + 1) {
      run_.lines.push_back(ParseTraceLine(run_.trace.substr(parsed_, end - parsed_)));
    }
  }

 protected:
  // No put area is ever set, so single characters land here at once and the trace never lags
  // behind the program. not_eof keeps the result from looking like a failed write.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) run_.trace += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    run_.trace.append(text, static_cast<std::size_t>(n));
    return n;
  }

 private:
  ReplayRun& run_;
  std::size_t parsed_ = 0;
};

// The script as the driver writes it: asked for more only when the run needs the next line.
class DriverBuffer final : public std::streambuf {
 public:
  // Keeps references only: driver, trace and run must all outlive this buffer.
  DriverBuffer(const Driver& driver, TraceBuffer& trace, const ReplayRun& run)
      : driver_(driver), trace_(trace), run_(run) {}

 protected:
  // The trace is parsed before the driver is asked, so the driver decides on all complete lines
  // printed so far. An empty answer ends the script for good: ended_ stops the driver being called
  // again, even if the stream is read once more.
  int_type underflow() override {
    while (!ended_ && gptr() == egptr()) {
      trace_.Parse();
      text_ = driver_(run_);
      if (text_.empty()) {
        ended_ = true;
      } else {
        // The get area points into text_, which must stay untouched until every character is
        // consumed; the loop condition ensures that.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
      }
    }
    return gptr() == egptr() ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  const Driver& driver_;
  TraceBuffer& trace_;
  const ReplayRun& run_;
  std::string text_;
  bool ended_ = false;
};

// Every script the tests run is kept, to seed the fuzzing of the script reader.
void KeepScript(const std::string& script) {
  const std::string directory = OutputPath("scripts");
  std::filesystem::create_directories(directory);
  // Named by the hash of its text, so a script replayed twice in one test run overwrites its own
  // file instead of adding another.
  std::ofstream(directory + "/" + std::to_string(std::hash<std::string>{}(script)) + ".txt") << script;
}

// Every character the run wrote into the text cells or the display must have its glyph built in.
void ExpectGlyphs(const ReplayRun& run) {
  // Built on the first call and shared by all later runs.
  static const screen::Fonts fonts;
  for (const TraceLine& line : run.lines) {
    const bool cells = line.event.starts_with("text "), display = line.event.starts_with("display ");
    if (!cells && !display) continue;
    for (const screen::CellChar& c : screen::SplitCells(test_support::QuotedText(line.event))) {
      // Text cells and the display are looked up in separate glyph sets, so a character present in
      // one may still fail in the other.
      if (cells ? !fonts.HasGlyph(c.ch) : !fonts.HasDisplayGlyph(c.ch)) {
        ADD_FAILURE() << "no glyph for U+" << std::hex << static_cast<unsigned>(c.ch) << " in: " << line.event;
      }
    }
  }
}

}  // namespace

ReplayRun Replay(const std::string& script, const shell::StartingState& starting) {
  // Stored before the run, so the script is on disk even if the run crashes.
  KeepScript(script);
  std::istringstream in(script);
  std::ostringstream err;
  ReplayRun run;
  run.script = script;
  TraceBuffer trace(run);
  std::ostream out(&trace);
  run.status = replay::RunReplay(in, out, err, starting);
  run.errors = err.str();
  trace.Parse();
  ExpectGlyphs(run);
  return run;
}

ReplayRun Drive(const Driver& driver, const shell::StartingState& starting) {
  std::ostringstream err;
  ReplayRun run;
  TraceBuffer trace(run);
  std::ostream out(&trace);
  std::string given;
  // Records each piece handed out, since the whole script is known only when the run ends; that is
  // why KeepScript comes last here.
  const Driver keeping = [&](const ReplayRun& soFar) {
    std::string more = driver(soFar);
    given += more;
    return more;
  };
  DriverBuffer script(keeping, trace, run);
  std::istream in(&script);
  run.status = replay::RunReplay(in, out, err, starting);
  run.errors = err.str();
  trace.Parse();
  run.script = given;
  KeepScript(given);
  ExpectGlyphs(run);
  return run;
}

std::vector<std::string> ReplayRun::Displays() const {
  std::vector<std::string> texts;
  for (const TraceLine& line : Matching("display ")) {
    texts.push_back(test_support::QuotedText(line.event));
  }
  return texts;
}

// The bound is strict: asked for 700'000, it ignores a change at exactly that time, so a key
// clicked then does not count. Stopping early relies on lines being in time order. Empty if
// nothing was displayed yet.
std::string ReplayRun::DisplayBefore(std::int64_t time) const {
  std::string text;
  for (const TraceLine& line : lines) {
    if (line.time >= time) break;
    if (line.event.starts_with("display ")) text = test_support::QuotedText(line.event);
  }
  return text;
}

// Compares the whole event, unlike Matching and Find, which take a prefix.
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

// The search includes `from` itself, so pass the last hit plus one to find the next. Returns -1 if
// there is none.
int ReplayRun::Find(std::string_view prefix, std::size_t from) const {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].event.starts_with(prefix)) return static_cast<int>(i);
  }
  return -1;
}

Point KeyCentre(char key) {
  static constexpr std::string_view Layout[4] = {"789/A", "456*C", "123- ", "0.=+G"};
  // Must precede the search, because the layout's third row also contains a space, which would
  // give (148, 88).
  if (key == ' ') {
    return {36, 40};  // the cell column between 7 and 8
  }
  for (int row = 0; row < 4; ++row) {
    const std::size_t column = Layout[row].find(key);
    if (column != std::string_view::npos) {
      // Keys repeat every 32 by 24 pixels from (8, 32), and 12 and 8 are half a 24 by 16 cap. For
      // '1', row 2 and column 0 give (20, 88).
      return {8 + 32 * static_cast<int>(column) + 12, 32 + 24 * row + 8};
    }
  }
  throw std::invalid_argument(std::string("no key ") + key);
}

// The gap runs from press to press: "5/0" from 500 with gap 200 clicks at 500, 700 and 900. Times
// are appended to pressTimes, which is not cleared first.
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

// Scans row by row and reports only the first mismatch, in coordinates of the actual picture; an
// empty string means equal. The display box is also tested in those coordinates, so skipping it
// fits only a picture whose origin is the window's.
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
