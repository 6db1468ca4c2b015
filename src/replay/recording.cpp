// Writing a session's script and trace.
#include "replay/recording.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "replay/script.h"
#include "driver/scripted_input.h"

namespace replay {

OutputFile::OutputFile(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
  if (file_ == nullptr) {
    throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
  }
}

OutputFile::~OutputFile() { std::fclose(file_); }

void OutputFile::Write(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
}

void ScriptRecorder::Start(int timeOfDay) {
  file_.Write(FormatClockLine(timeOfDay));
  file_.Flush();
}

void ScriptRecorder::Input(std::int64_t time, const screen::InputEvent& input) {
  file_.Write(FormatScriptLine(time, input));
  file_.Flush();
}

void TraceFile::Line(std::int64_t time, std::string_view text) {
  std::string line = screen::FormatTime(time);
  line += ' ';
  line += text;
  file_.Write(line);
}

}  // namespace replay
