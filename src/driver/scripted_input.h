// Input from a script instead of a person, where the program's trace and input log go, and the
// time format they share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/driver_port.h"

namespace driver {

// The settle rule: a press or release that comes after a move is taken no sooner than this much
// program time after the move. The screens read the pointer before the buttons, and a read may
// take the move in the middle of a pass: in the steps this leaves, the pass ends and the next
// reads the new position, so that the press acts where it was made. A script's press or click at
// a place comes this long after its move there, so it is taken at its own time.
inline constexpr std::int64_t SettleTime = 100;  // microseconds, ten service points

// One scripted happening, in time order. HandOver ends a script that a person goes on from: the
// program reads the front end's input from then on.
struct ScriptEvent {
  enum Kind { Input, Snapshot, Sync, HandOver };
  Kind kind = Input;
  std::int64_t time = 0;  // microseconds
  screen::InputEvent input;
  std::string file;  // the snapshot's file
};

// Where the scripted events come from; read lazily, so a driver can answer what it sees.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The next event; there is always one, the last being a Close or a HandOver.
  virtual const ScriptEvent& Peek() = 0;
  virtual void Pop() = 0;
};

// Receives the observable events with their program time.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Line(std::int64_t time, std::string_view text) = 0;
  virtual void Flush() = 0;
};

// Writes a frame as a picture file; false when it cannot.
using SnapshotWriter = bool (*)(const screen::Frame& frame, const std::string& path);

// Receives every input the program reads, with the program time it reads it at.
class InputLog {
 public:
  virtual void Input(std::int64_t time, const screen::InputEvent& input) = 0;

 protected:
  ~InputLog() = default;
};

// A program time as the trace and the scripts write it: milliseconds with two decimals.
std::string FormatTime(std::int64_t microseconds);
// The latest program time a script may name, in microseconds: over thirty years.
inline constexpr std::int64_t LatestTime = 1'000'000'000'000'000LL;
// A time as the trace and the scripts write it, read back: milliseconds, whole or with one or two
// decimals, as microseconds; none for any other text, or a time after LatestTime.
std::optional<std::int64_t> ParseMilliseconds(std::string_view text);

}  // namespace driver
