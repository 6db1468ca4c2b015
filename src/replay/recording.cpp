// Writing a session's script and trace.
#include "replay/recording.h"

#include <cerrno>
#include <cstring>

#include "replay/script.h"

namespace replay {

OutputFile::OutputFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "w")) {
  // path_ is set before the file is opened, so the error can name it. A throw here skips the
  // destructor, with nothing open to close.
  if (file_ == nullptr) Fail(errno);
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void OutputFile::Fail(int error) {
  throw WriteError("cannot write " + path_ + ": " + std::strerror(error));
}

void OutputFile::WriteLine(std::string_view line) {
  if (file_ == nullptr) return;  // closed after a failure: the error has been raised
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF ||
      std::fflush(file_) != 0) {
    // Kept before fclose, which may change errno; EIO stands in when the failed call set none.
    const int error = errno != 0 ? errno : EIO;
    std::fclose(file_);
    // Cleared before the throw, so that neither Close nor the destructor closes the stream again.
    file_ = nullptr;
    Fail(error);
  }
}

void OutputFile::Close() {
  if (file_ == nullptr) return;
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  // Read before fclose, after which the stream may not be touched; an earlier error counts even if
  // the close succeeds.
  const bool failed = std::ferror(file) != 0;
  if (std::fclose(file) != 0 || failed) Fail(errno != 0 ? errno : EIO);
}

void ScriptRecorder::Start(int timeOfDay) { file_.WriteLine(FormatClockLine(timeOfDay)); }

void ScriptRecorder::Input(std::int64_t time, const screen::InputEvent& input) {
  file_.WriteLine(FormatScriptLine(time, input));
}

void TraceFile::Line(std::int64_t time, std::string_view text) {
  std::string line = driver::FormatTime(time);
  line += ' ';
  line += text;
  file_.WriteLine(line);
}

}  // namespace replay
