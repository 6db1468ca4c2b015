// Input from a script instead of a person: each event handed over once the program clock reaches its time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/backend.h"

namespace screen {

// One scripted happening, in time order.
struct ScriptEvent {
  enum Kind { Input, Snapshot, Sync };
  Kind kind = Input;
  std::int64_t time = 0;  // microseconds
  InputEvent input;
  std::string file;  // the snapshot's file
};

// Where the scripted events come from; read lazily, so a driver can answer what it sees.
class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The next event; there is always one, the last being a Close.
  virtual const ScriptEvent& Peek() = 0;
  virtual void Pop() = 0;
  virtual int ClockSeconds() = 0;
};

// Receives the observable events with their program time.
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Line(std::int64_t time, std::string_view text) = 0;
  virtual void Flush() = 0;
};

// Writes a frame as a picture file; false when it cannot.
using SnapshotWriter = bool (*)(const Frame& frame, const std::string& path);

class ScriptedInput {
 public:
  // program names the program in its messages; without a writer, snapshot lines are passed over.
  ScriptedInput(ScriptSource& script, TraceSink* trace, SnapshotWriter snapshots, std::string_view program)
      : script_(script), trace_(trace), snapshots_(snapshots), program_(program) {}

  void Attach(FrameSource& frames) { frames_ = &frames; }
  // When the next event is due.
  std::int64_t NextTime() { return script_.Peek().time; }
  // Hands over every event due by now: inputs to the sink, snapshots written, syncs traced.
  void DeliverDue(std::int64_t now, EventSink& sink);
  int ClockSeconds() { return script_.ClockSeconds(); }

 private:
  ScriptSource& script_;
  TraceSink* trace_;
  SnapshotWriter snapshots_;
  std::string program_;
  FrameSource* frames_ = nullptr;
  Frame frame_;
};

// Formats a program time as milliseconds with two decimals.
std::string FormatTime(std::int64_t microseconds);

}  // namespace screen
