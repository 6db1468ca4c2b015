// Parsing of replay scripts and ordering of their events.
#include "replay/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/quoted.h"

namespace replay {

namespace {

constexpr int DefaultHold = 60;

FileIdentity IdentityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::vector<std::string> Words(const std::string& line) {
  // A # at the start of a word begins a comment that runs to the end of the line.
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    if (word[0] == '#') break;
    words.push_back(word);
  }
  return words;
}

bool ParseInt(const std::string& text, long long& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// The text of a line's last field, quoted as the trace quotes texts; `at` is where the field
// starts. Only a comment may follow it.
std::optional<std::string> QuotedText(const std::string& line, std::size_t at) {
  std::size_t end = 0;
  std::optional<std::string> text = quib::Unquote(line, at, end);
  if (!text) return std::nullopt;
  const std::size_t rest = line.find_first_not_of(" \t\r", end);
  if (rest != std::string::npos && line[rest] != '#') return std::nullopt;
  return text;
}

// A word of a malformed line as its error quotes it: whole up to MostQuoted characters, else cut
// there with "…", so that a huge line makes a readable message.
constexpr std::size_t MostQuoted = 80;
std::string Quoting(const std::string& word) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(word[i]) & 0xC0) != 0x80 && characters++ == MostQuoted) {
      return "\"" + word.substr(0, i) + "…\"";
    }
  }
  return "\"" + word + "\"";
}

}  // namespace

void Script::Fail(const std::string& what) const {
  throw ScriptError("line " + std::to_string(lineNumber_) + ": " + what);
}

void Script::Push(driver::ScriptEvent event) {
  lastEvent_ = std::max(lastEvent_, event.time);
  queue_.push({std::move(event), order_++});
}

int Script::TimeOfDay() {
  // The clock may only be set before the first timed line, so reading up to that line settles it.
  while (!timedSeen_ && ReadLine()) {
  }
  return timeOfDay_;
}

void Script::Check() {
  // The run ends at the close, and a person goes on at the hand-over: nothing after either is read.
  for (;;) {
    const driver::ScriptEvent& next = Peek();
    if (next.kind == driver::ScriptEvent::HandOver ||
        (next.kind == driver::ScriptEvent::Input && next.input.kind == screen::InputEvent::Close)) {
      return;
    }
    Pop();
  }
}

const driver::ScriptEvent& Script::Peek() {
  // Lines never go back in time, so once the last line read is not earlier than the earliest
  // queued event, no later line can come before it.
  while ((queue_.empty() || lastTime_ < queue_.top().event.time) && ReadLine()) {
  }
  head_ = queue_.top().event;
  if (head_.kind == driver::ScriptEvent::Input && head_.input.kind != screen::InputEvent::Move &&
      head_.input.kind != screen::InputEvent::Close) {
    head_.input.x = pointerX_;
    head_.input.y = pointerY_;
  }
  return head_;
}

void Script::Pop() {
  Peek();
  if (head_.kind == driver::ScriptEvent::Input && head_.input.kind == screen::InputEvent::Close) {
    return;  // the close stays: nothing comes after it
  }
  if (head_.kind == driver::ScriptEvent::Input && head_.input.kind == screen::InputEvent::Move) {
    pointerX_ = head_.input.x;
    pointerY_ = head_.input.y;
  }
  queue_.pop();
}

bool Script::ReadLine() {
  if (ended_) {
    return false;
  }
  std::string line;
  if (!std::getline(in_, line)) {
    if (in_.bad()) throw ScriptError("cannot read " + name_ + (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
    End();
    return true;
  }
  // Editors of other systems start a UTF-8 file with a byte order mark: it is not part of the script.
  if (++lineNumber_ == 1 && line.starts_with(ByteOrderMark)) line.erase(0, ByteOrderMark.size());
  if (!in_.eof()) {
    ParseLine(line);
    return true;
  }
  // The script ends without a line break. A recording cut short (the session crashed, the disk
  // filled) ends so in the middle of a line: what cannot be read of it is left out, and the run
  // ends at the last whole line.
  try {
    ParseLine(line);
  } catch (const ScriptError&) {
    End();
  }
  return true;
}

void Script::End() {
  // The script ran out: the window is closed at the time of its last line, or handed over.
  ended_ = true;
  if (handOver_) {
    // Only once the script's last click or key has come up: a hand that took over in the middle
    // of one would find a button held that no one holds.
    Push({.kind = driver::ScriptEvent::HandOver, .time = lastEvent_, .input = {}, .file = {}});
    return;
  }
  Push({.kind = driver::ScriptEvent::Input, .time = lastTime_, .input = {.kind = screen::InputEvent::Close}, .file = {}});
}

void Script::ParseLine(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) {
    return;
  }
  if (words[0] == "clock") {
    int h = 0, m = 0, s = 0;
    char colon1 = 0, colon2 = 0;
    std::istringstream in(words.size() == 2 ? words[1] : "");
    if (!(in >> h >> colon1 >> m >> colon2 >> s) || colon1 != ':' || colon2 != ':' || !in.eof() || h < 0 || h > 23 ||
        m < 0 || m > 59 || s < 0 || s > 59 || words[1].size() != 8) {
      Fail("expected clock HH:MM:SS");
    }
    if (timedSeen_) {
      Fail("clock after the first timed line");
    }
    timeOfDay_ = (h * 60 + m) * 60 + s;
    return;
  }

  const bool relative = words[0][0] == '+';
  const std::optional<std::int64_t> parsed =
      driver::ParseMilliseconds(std::string_view(words[0]).substr(relative ? 1 : 0));
  if (!parsed) {
    Fail("expected a time, clock or a comment, not " + Quoting(words[0]));
  }
  std::int64_t time = *parsed;
  if (relative) {
    time += lastTime_;
    // Relative times add up: without a bound, enough of them would overflow the clock.
    if (time > driver::LatestTime) {
      Fail("time beyond " + std::to_string(driver::LatestTime / 1000) + " ms");
    }
  } else if (time < lastTime_) {
    Fail("time goes backwards");
  }
  if (words.size() < 2) {
    Fail("missing event");
  }
  const std::string& name = words[1];
  const std::size_t args = words.size() - 2;
  const auto number = [&](std::size_t index) {
    long long value = 0;
    if (!ParseInt(words[index], value) || value < -100000 || value > 100000) {
      Fail("expected a whole number, not " + Quoting(words[index]));
    }
    return static_cast<int>(value);
  };
  const auto button = [&]() {
    if (args < 1 || (words[2] != "left" && words[2] != "right")) {
      Fail(name + ": expected left or right");
    }
    return words[2] == "left" ? 0 : 1;
  };
  const auto input = [&](screen::InputEvent::Kind kind, int x, int y, int b, std::int64_t at) {
    Push({.kind = driver::ScriptEvent::Input, .time = at, .input = {.kind = kind, .x = x, .y = y, .button = b}, .file = {}});
  };

  if (name == "move") {
    if (args != 2) Fail("move: expected X Y");
    input(screen::InputEvent::Move, number(2), number(3), 0, time);
  } else if (name == "press" || name == "release") {
    const int b = button();
    if (args != 1 && args != 3) Fail(name + ": expected left|right [X Y]");
    std::int64_t at = time;
    if (args == 3) {
      input(screen::InputEvent::Move, number(3), number(4), 0, time);
      at += driver::SettleTime;
    }
    input(name == "press" ? screen::InputEvent::Press : screen::InputEvent::Release, 0, 0, b, at);
  } else if (name == "click") {
    const int b = button();
    if (args != 3 && args != 4) Fail("click: expected left|right X Y [HOLD]");
    const int hold = args == 4 ? number(5) : DefaultHold;
    if (hold < 0) Fail("click: the hold cannot be negative");
    input(screen::InputEvent::Move, number(3), number(4), 0, time);
    input(screen::InputEvent::Press, 0, 0, b, time + driver::SettleTime);
    input(screen::InputEvent::Release, 0, 0, b, time + driver::SettleTime + std::int64_t{hold} * 1000);
  } else if (name == "key" || name == "keydown" || name == "keyup") {
    if (args != 1 && !(name == "key" && args == 2)) Fail(name + (name == "key" ? ": expected NAME [HOLD]" : ": expected NAME"));
    const std::optional<screen::KeyStroke> stroke = screen::StrokeFromName(words[2]);
    if (!stroke) Fail(name + ": unknown key " + Quoting(words[2]));
    const auto key = [&](screen::InputEvent::Kind kind, std::int64_t at) {
      Push({.kind = driver::ScriptEvent::Input, .time = at, .input = {.kind = kind, .stroke = *stroke}, .file = {}});
    };
    if (name != "keyup") key(screen::InputEvent::KeyDown, time);
    if (name == "keyup") key(screen::InputEvent::KeyUp, time);
    if (name == "key") {
      const int hold = args == 2 ? number(3) : DefaultHold;
      if (hold < 0) Fail("key: the hold cannot be negative");
      key(screen::InputEvent::KeyUp, time + std::int64_t{hold} * 1000);
    }
  } else if (name == "clipboard") {
    // The text may hold spaces and #: it is read from the line itself, after the event's name.
    const std::size_t at = line.find("clipboard");
    std::optional<std::string> text = QuotedText(line, at + std::string_view("clipboard").size());
    if (!text) Fail("clipboard: expected \"TEXT\"");
    Push({.kind = driver::ScriptEvent::Input, .time = time, .input = {.kind = screen::InputEvent::Clipboard, .text = std::move(*text)}, .file = {}});
  } else if (name == "snapshot") {
    if (args != 1) Fail("snapshot: expected FILE.png");
    // Told by what the file is, not by its name: a file that does not exist yet is none of them.
    struct stat status {};
    if (!kept_.empty() && stat(words[2].c_str(), &status) == 0) {
      for (const KeptFile& kept : kept_) {
        if (IdentityOf(status) == kept.identity) Fail("snapshot: " + Quoting(words[2]) + " is " + kept.what);
      }
    }
    Push({.kind = driver::ScriptEvent::Snapshot, .time = time, .input = {}, .file = words[2]});
  } else if (name == "sync") {
    if (args != 0) Fail("sync takes nothing more");
    Push({.kind = driver::ScriptEvent::Sync, .time = time, .input = {}, .file = {}});
  } else if (name == "close") {
    if (args != 0) Fail("close takes nothing more");
    input(screen::InputEvent::Close, 0, 0, 0, time);
    ended_ = true;  // the run ends there: later lines are never needed
  } else {
    Fail("unknown event " + Quoting(name));
  }
  timedSeen_ = true;
  lastTime_ = time;
}

std::string FormatScriptLine(std::int64_t time, const screen::InputEvent& input) {
  std::string line = driver::FormatTime(time);
  const char* button = input.button == 0 ? " left" : " right";
  switch (input.kind) {
    case screen::InputEvent::Move:
      line += " move " + std::to_string(input.x) + ' ' + std::to_string(input.y);
      break;
    case screen::InputEvent::Press:
      line += std::string(" press") + button;
      break;
    case screen::InputEvent::Release:
      line += std::string(" release") + button;
      break;
    case screen::InputEvent::Close:
      line += " close";
      break;
    case screen::InputEvent::FocusLost:
      // Never read as such: the driver hands over the releases it makes instead.
      break;
    case screen::InputEvent::KeyDown:
      line += " keydown " + screen::StrokeName(input.stroke);
      break;
    case screen::InputEvent::KeyUp:
      line += " keyup " + screen::StrokeName(input.stroke);
      break;
    case screen::InputEvent::Clipboard:
      line += " clipboard " + quib::Quote(input.text);
      break;
  }
  return line;
}

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

std::string ReadScriptFile(const std::string& path, FileIdentity* identity) {
  const auto fail = [&](int error) -> std::string {
    throw ScriptError("cannot read " + path + ": " + std::strerror(error));
  };
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(errno);
  struct stat status {};
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    close(fd);
    return fail(error);
  }
  if (identity != nullptr) *identity = IdentityOf(status);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(fd);
      return fail(error);
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

std::string FormatClockLine(int timeOfDay) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", timeOfDay / 3600 % 24, timeOfDay / 60 % 60, timeOfDay % 60);
  return std::string("clock ") + text;
}

}  // namespace replay
