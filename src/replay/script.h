// The replay script: parsed a line at a time, as the run needs the next event.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_ending.h"
#include "driver/scripted_input.h"

namespace replay {

// What a UTF-8 file may start with, and a script is read past: U+FEFF.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A malformed line, the message naming the line, or a script that cannot be read, the message
// naming the script; either ends the run.
class ScriptError : public quib::RunEndingError {
 public:
  explicit ScriptError(const std::string& what) : quib::RunEndingError(what, quib::BadInput) {}
};

// What a file is, whatever name reaches it: F, ./F, $PWD/F and a hard link to F are one file.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the file open as fd, or nothing when it cannot be told.
std::optional<FileIdentity> IdentityOf(int fd);

// A file the run reads or writes already, which a snapshot must not write over, and what it is to
// the run ("the script", "standard output").
struct KeptFile {
  FileIdentity identity;
  std::string what;
};

// The whole of the script file at the path, and its identity if asked; throws ScriptError ("cannot
// read PATH: reason") for a directory, a file it may not read, or a read error.
std::string ReadScriptFile(const std::string& path, FileIdentity* identity = nullptr);

class Script final : public driver::ScriptSource {
 public:
  // With handOver, a script that runs out ends in a HandOver instead of a close: a person goes on
  // from where it stopped. A read error on the stream is reported naming the script as `name`.
  // A snapshot line naming one of the kept files is malformed.
  explicit Script(std::istream& in, bool handOver = false, std::string name = "the script",
                  std::vector<KeptFile> kept = {})
      : in_(in), handOver_(handOver), name_(std::move(name)), kept_(std::move(kept)) {}

  const driver::ScriptEvent& Peek() override;
  void Pop() override;
  // The clock line's time of day, in seconds since midnight.
  int TimeOfDay();
  // Reads the whole script, as a run to its close or its hand-over would, throwing ScriptError at a
  // malformed line: what quib --play and the page check before they run a script.
  void Check();

 private:
  struct Queued {
    driver::ScriptEvent event;
    std::uint64_t order;
    bool operator>(const Queued& other) const {
      return event.time != other.event.time ? event.time > other.event.time : order > other.order;
    }
  };

  // Reads one more line into the queue; false at the end of the script.
  bool ReadLine();
  void ParseLine(const std::string& line);
  void End();
  void Push(driver::ScriptEvent event);
  [[noreturn]] void Fail(const std::string& what) const;

  std::istream& in_;
  bool handOver_;
  std::string name_;
  std::vector<KeptFile> kept_;
  std::priority_queue<Queued, std::vector<Queued>, std::greater<>> queue_;
  std::uint64_t order_ = 0;
  int lineNumber_ = 0;
  bool ended_ = false;        // no line is read any more
  bool timedSeen_ = false;    // a timed line was read: the clock can no longer be set
  std::int64_t lastTime_ = 0;   // the time of the last timed line
  std::int64_t lastEvent_ = 0;  // the time of the latest event queued (a click's release comes after its line)
  int timeOfDay_ = 0;
  int pointerX_ = 0;  // where the scripted pointer is, for presses and releases without a position
  int pointerY_ = 0;
  driver::ScriptEvent head_;
};

// The script line that gives the input at the program time, as Script reads it back. A press or
// release is given at the pointer, where the last move put it. Times are written as the trace
// writes them, in milliseconds with two decimals, which is exact: every program time is a whole
// number of 10 us steps.
std::string FormatScriptLine(std::int64_t time, const screen::InputEvent& input);
// The clock line of a time of day, in seconds since midnight.
std::string FormatClockLine(int timeOfDay);

}  // namespace replay
