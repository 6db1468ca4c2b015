// The files a real session writes as it runs: the script of its input, and its trace.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/run_ending.h"
#include "driver/scripted_input.h"

namespace replay {

// A file or stream that cannot be written; it ends the run.
class WriteError : public quib::RunEndingError {
 public:
  explicit WriteError(const std::string& what) : quib::RunEndingError(what, quib::FailedRun) {}
};

// A file opened for writing, a line at a time, each line flushed as it is written so that a
// session that is killed leaves the file whole up to its last line. Every write is checked, and
// the close; a failure throws WriteError naming the file.
class OutputFile {
 public:
  // Throws WriteError ("cannot write FILE: reason") when the file cannot be opened.
  explicit OutputFile(const std::string& path);
  // Takes over a stream opened to write the file at the path.
  OutputFile(std::FILE* file, const std::string& path) : path_(path), file_(file) {}
  // Closes the file unchecked if Close was not called: the run ends on another error.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void WriteLine(std::string_view line);
  void Close();

 private:
  [[noreturn]] void Fail(int error);

  std::string path_;
  std::FILE* file_;
};

// Writes each input as a script line the moment it is read.
class ScriptRecorder final : public driver::InputLog {
 public:
  explicit ScriptRecorder(const std::string& path) : file_(path) {}
  ScriptRecorder(std::FILE* file, const std::string& path) : file_(file, path) {}
  // The clock line, before any input.
  void Start(int timeOfDay);
  void Input(std::int64_t time, const screen::InputEvent& input) override;
  void Close() { file_.Close(); }

 private:
  OutputFile file_;
};

// The trace in quib-replay's format, written as it goes.
class TraceFile final : public driver::TraceSink {
 public:
  explicit TraceFile(const std::string& path) : file_(path) {}
  TraceFile(std::FILE* file, const std::string& path) : file_(file, path) {}
  void Line(std::int64_t time, std::string_view text) override;
  void Flush() override {}  // every line is flushed as it is written
  void Close() { file_.Close(); }

 private:
  OutputFile file_;
};

}  // namespace replay
