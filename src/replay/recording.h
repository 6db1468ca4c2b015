// The files a real session writes as it runs: the script of its input, and its trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "driver/scripted_input.h"

namespace replay {

// A file opened for writing; an error names it.
class OutputFile {
 public:
  // Throws std::runtime_error ("cannot write FILE: reason") when the file cannot be opened.
  explicit OutputFile(const std::string& path);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view line);
  void Flush() { std::fflush(file_); }

 private:
  std::FILE* file_;
};

// Writes each input as a script line the moment it is read, flushed, so that a session that
// crashes leaves its script up to the crash.
class ScriptRecorder final : public screen::InputLog {
 public:
  explicit ScriptRecorder(const std::string& path) : file_(path) {}
  // The clock line, before any input.
  void Start(int timeOfDay);
  void Input(std::int64_t time, const screen::InputEvent& input) override;

 private:
  OutputFile file_;
};

// The trace in quib-replay's format.
class TraceFile final : public screen::TraceSink {
 public:
  explicit TraceFile(const std::string& path) : file_(path) {}
  void Line(std::int64_t time, std::string_view text) override;
  void Flush() override { file_.Flush(); }

 private:
  OutputFile file_;
};

}  // namespace replay
