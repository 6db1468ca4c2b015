// quib: the calculator and its games in a window on the desktop.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "art/resources.h"
#include "core/help_or_version.h"
#include "core/quoted.h"
#include "core/run_ending.h"
#include "replay/recording.h"
#include "replay/script.h"
#include "replay/script_file.h"
#include "platform/sdl/sdl_front_end.h"
#include "top/games.h"
#include "shell/language.h"
#include "top/language_option.h"
#include "top/run.h"

namespace {

constexpr std::string_view Program = "quib";

struct Options {
  std::optional<std::string> record, trace, play, lang;
};

// Why a value cannot be taken, or nothing when it can.
using Refusal = std::optional<std::string> (*)(const std::string& value);
std::optional<std::string> AnyFile(const std::string&) { return std::nullopt; }

// The command line, an option a line: its long name, its letter (or 0), the value it takes as the
// usage line and --help write it (or none), where that value goes (none for --help and --version,
// which stand alone), what a missing value is told as needing, which values are refused, and what
// --help says of it. getopt_long takes --name VALUE and --name=VALUE alike.
struct OptionRow {
  const char* name;
  char letter;
  const char* value;
  std::optional<std::string> Options::*field;
  const char* needs;
  Refusal refuse;
  std::string_view help;
};
constexpr OptionRow OptionTable[] = {
    {"record", 0, " FILE", &Options::record, "a file", AnyFile,
     "write everything the session reads (the mouse, the keys, the clipboard,\n"
     "the close) to FILE as it happens: a quib-replay script of the session"},
    {"trace", 0, " FILE", &Options::trace, "a file", AnyFile,
     "write what the session shows and sounds to FILE, as quib-replay prints it"},
    {"play", 0, " SCRIPT", &Options::play, "a file", AnyFile,
     "play a quib-replay script in the window at the pace of its times; the\n"
     "mouse and keys are not read, and the run ends with the script"},
    {top::LanguageOption, 0, top::LanguageValue, &Options::lang, top::LanguageNeeds, top::RefusedLanguage,
     "show the games' messages in Japanese (the default) or in English"},
    {"help", 'h', nullptr, nullptr, nullptr, nullptr, "show this help and exit"},
    {"version", 'V', nullptr, nullptr, nullptr, nullptr, "show the version and exit"},
};

std::string Usage() {
  std::string usage = "usage: quib";
  for (const OptionRow& row : OptionTable) {
    if (row.value != nullptr) usage += std::string(" [--") + row.name + row.value + ']';
  }
  return usage + "\n       quib --help | --version\n";
}

// Greedy, at the spaces: each line as long as it can be within `width`.
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string out, line;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + '\n';
}

// The keyboard: the calculator's keys, then the menu's and each game's, as the list of games has them.
std::string KeysHelp() {
  const auto games = top::Games().All();
  std::string text =
      "The calculator also takes the keyboard: the digits, . or , for the point, + - * (or x) /, Enter or = for "
      "=, Escape for AC, Delete or BackSpace for C; Ctrl+C copies the number shown, Ctrl+V types the clipboard's "
      "number, g is the D<=>G key. Everywhere the Menu key or Shift+F10 is the right click. On the menu";
  for (std::size_t n = 1; n <= games.size(); ++n) text += ' ' + std::to_string(n);
  text += " choose a game and g goes back";
  std::string cursors;
  for (const shell::Game* game : games) {
    if (!game->keysHelp.empty()) text += "; " + std::string(game->keysHelp);
    const auto hasCursor = [](const screen::KeyTable* table) { return table->grid.columns > 0; };
    if (std::any_of(game->keys.begin(), game->keys.end(), hasCursor)) cursors += std::string(game->name) + ", ";
  }
  if (!cursors.empty()) cursors.resize(cursors.size() - 2);
  text += "; in " + cursors + (cursors.empty() ? "" : " and ") +
          "the menu the arrows move a cursor and Space or Return presses where it is.";
  return Wrapped(text, 91);
}

std::string Help() {
  std::string help = Usage() +
                     "\n"
                     "An on-screen pocket calculator; a right click widens the window to a cabinet of three\n"
                     "mini-games, opened with the D<=>G key. It is worked with the mouse.\n"
                     "How to play each game: man quib; before it is installed, man -l docs/man/quib.1 in\n"
                     "its source.\n"
                     "\n" +
                     KeysHelp() + "\n";
  const auto left = [](const OptionRow& row) {
    return std::string(row.letter != 0 ? std::string("-") + row.letter + ", " : "    ") + "--" + row.name +
           (row.value != nullptr ? "=" + std::string(row.value).substr(1) : "");
  };
  std::size_t width = 0;
  for (const OptionRow& row : OptionTable) width = std::max(width, left(row).size());
  for (const OptionRow& row : OptionTable) {
    std::string first = left(row);
    first.resize(width, ' ');
    std::string_view text = row.help;
    for (bool firstLine = true; !text.empty(); firstLine = false) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      help += "  " + (firstLine ? first : std::string(width, ' ')) + "  " + std::string(text.substr(0, end)) + "\n";
      text.remove_prefix(std::min(end + 1, text.size()));
    }
  }
  return help +
         "\n"
         "QUIB_SCALE=N (1 to 8) shows the window N times its size; otherwise it follows the desktop's\n"
         "GDK_SCALE or Xft.dpi. QUIB_LANG=ja or en chooses the language when --lang is not given.\n";
}

const OptionRow* FindOption(std::string_view word) {
  for (const OptionRow& row : OptionTable) {
    if (row.letter != 0 && word == std::string("-") + row.letter) return &row;
    const std::string_view name = word.substr(0, word.find('='));
    if (name.starts_with("--") && name.size() > 2 && std::string_view(row.name).starts_with(name.substr(2))) return &row;
  }
  return nullptr;
}

bool IsOption(std::string_view word) { return FindOption(word) != nullptr; }

// The options, or the exit status of a command line that is wrong.
std::variant<Options, int> ReadCommandLine(int argc, char** argv) {
  std::vector<option> longOptions;
  std::string letters = ":";  // a missing value is told apart from an unknown option
  for (const OptionRow& row : OptionTable) {
    const int key = row.letter != 0 ? row.letter : 256 + static_cast<int>(&row - OptionTable);
    longOptions.push_back({row.name, row.value != nullptr ? required_argument : no_argument, nullptr, key});
    if (row.letter != 0) letters += row.letter;
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  const std::string usage = Usage();
  const auto bad = [&](const std::string& what) { return quib::BadCommandLine(Program, what, usage); };
  Options options;
  opterr = 0;
  optind = 1;
  for (;;) {
    const int key = getopt_long(argc, argv, letters.c_str(), longOptions.data(), nullptr);
    if (key == -1) break;
    const std::string word = argv[optind - 1];
    if (key == ':') {
      for (const OptionRow& row : OptionTable) {
        const int rowKey = row.letter != 0 ? row.letter : 256 + static_cast<int>(&row - OptionTable);
        if (optopt == rowKey) return bad("option '--" + std::string(row.name) + "' needs " + row.needs);
      }
      return bad("option '" + word + "' needs a value");
    }
    if (key == '?') {
      return bad("unknown option '" + (optopt != 0 && !word.starts_with("--") ? std::string("-") + char(optopt) : word) + "'");
    }
    const OptionRow* row = nullptr;
    for (const OptionRow& candidate : OptionTable) {
      if (key == candidate.letter || key == 256 + static_cast<int>(&candidate - OptionTable)) row = &candidate;
    }
    // --help and --version only stand alone, and were answered before.
    if (row->field == nullptr) return bad("unexpected argument '" + word + "'");
    std::optional<std::string>& field = options.*(row->field);
    if (field) return bad(std::string("option '--") + row->name + "' given twice");
    if (const std::optional<std::string> refused = row->refuse(optarg)) return bad(*refused);
    field = optarg;
  }
  if (optind < argc) return bad("unexpected argument '" + std::string(argv[optind]) + "'");
  return options;
}

// The files of --record and --trace, each opened to write, or created, but not emptied until
// every file the command line names is known to be a file of its own: a file named by two options
// would be lost, the one written over the other. Files are told apart by what they are, so F, ./F
// and $PWD/F are one file. A file refused, or left because another cannot be opened, is left as
// it was: a file made for it is removed again.
class FilesToWrite {
 public:
  FilesToWrite() = default;
  FilesToWrite(const FilesToWrite&) = delete;
  FilesToWrite& operator=(const FilesToWrite&) = delete;
  ~FilesToWrite() {
    for (const File& file : files_) {
      if (file.fd < 0) continue;
      close(file.fd);
      if (file.created) unlink(file.path.c_str());
    }
  }

  // A file named that is read: any file to write must be another.
  void Read(const char* option, const std::string& path, replay::FileIdentity identity) {
    files_.push_back({option, path, identity, -1, false, false});
  }

  // Opens the file to write; throws WriteError ("cannot write FILE: reason").
  void Open(const char* option, const std::string& path) {
    File file{option, path, {}, open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), false, false};
    file.created = file.fd >= 0;
    if (file.fd < 0 && errno == EEXIST) file.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat status {};
    if (file.fd < 0 || fstat(file.fd, &status) != 0) {
      const int error = errno;
      if (file.fd >= 0) close(file.fd);
      throw replay::WriteError("cannot write " + path + ": " + std::strerror(error));
    }
    file.identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    file.regular = S_ISREG(status.st_mode);
    files_.push_back(std::move(file));
  }

  // The first two options that name one file, in the order given, as "--a and --b name the same
  // file, PATH"; nothing when every file is a file of its own.
  std::optional<std::string> Clash() const {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      for (std::size_t j = i + 1; j < files_.size(); ++j) {
        if (files_[i].identity == files_[j].identity) {
          return std::string(files_[i].option) + " and " + files_[j].option + " name the same file, " + files_[i].path;
        }
      }
    }
    return std::nullopt;
  }

  // The file that the option opened, emptied, as a stream; the stream is the caller's to close.
  std::FILE* Take(const char* option) {
    for (File& file : files_) {
      if (file.fd < 0 || std::string_view(file.option) != option) continue;
      const int fd = std::exchange(file.fd, -1);
      std::FILE* stream = nullptr;
      if ((!file.regular || ftruncate(fd, 0) == 0) && (stream = fdopen(fd, "w")) != nullptr) return stream;
      const int error = errno;
      close(fd);
      throw replay::WriteError("cannot write " + file.path + ": " + std::strerror(error));
    }
    return nullptr;
  }

 private:
  struct File {
    const char* option;
    std::string path;
    replay::FileIdentity identity;
    int fd;        // -1 for a file that is read, or once taken
    bool created;  // made by Open
    bool regular;  // a file to empty; a device or a pipe is not
  };
  std::vector<File> files_;
};

// Once the window is open the program ends here, with its window as it is: tearing the window down
// could still meet an X error for a request SDL had in flight, which Xlib turns into exit code 1.
// What the program wrote is checked first: a file that cannot be closed whole, or a stream that
// cannot be flushed, is one line each and a failed run.
[[noreturn]] void Leave(int status, replay::ScriptRecorder* recorder, replay::TraceFile* trace) {
  const auto close = [&](auto* file) {
    if (file == nullptr) return;
    try {
      file->Close();
    } catch (const std::exception& error) {
      const int failed = quib::Report(Program, quib::EndingOf(error), std::cerr);
      if (status == 0) status = failed;
    }
  };
  close(recorder);
  close(trace);
  if (std::fflush(nullptr) != 0 && status == 0) {
    std::cerr << Program << ": cannot write standard output\n";
    status = quib::FailedRun;
  }
  std::_Exit(status);
}

// The language: --lang, else QUIB_LANG (a wrong one reported, and Japanese shown), else Japanese.
shell::Language ChooseLanguage(const std::optional<std::string>& asked) {
  if (asked) return shell::LanguageNamed(*asked).value_or(shell::Language::Japanese);
  const char* environment = std::getenv("QUIB_LANG");
  if (environment == nullptr || *environment == '\0') return shell::Language::Japanese;
  if (const std::optional<shell::Language> named = shell::LanguageNamed(environment)) return *named;
  std::cerr << "quib: QUIB_LANG must be ja or en, not \"" << quib::Printable(environment) << "\"; Japanese is shown\n";
  return shell::Language::Japanese;
}

int RunWindow(const Options& options) {
  // The script to play (or the link to it) is read whole and checked before any window opens, as
  // quib-replay would refuse it.
  std::string playText;
  FilesToWrite files;
  try {
    if (options.play) {
      replay::FileIdentity identity;
      playText = replay::OpenScriptFile(*options.play, &identity);
      files.Read("--play", *options.play, identity);
      std::istringstream in(playText);
      replay::Script(in).Check();
    }
    if (options.record) files.Open("--record", *options.record);
    if (options.trace) files.Open("--trace", *options.trace);
  } catch (const std::exception& error) {
    return quib::Report(Program, quib::EndingOf(error), std::cerr);
  }
  if (const std::optional<std::string> clash = files.Clash()) {
    return quib::Report(Program, {quib::BadInput, *clash}, std::cerr);
  }
  shell::StartingState starting;
  starting.language = ChooseLanguage(options.lang);
  std::unique_ptr<replay::ScriptRecorder> recorder;
  std::unique_ptr<replay::TraceFile> trace;
  try {
    if (options.record) recorder = std::make_unique<replay::ScriptRecorder>(files.Take("--record"), *options.record);
    if (options.trace) trace = std::make_unique<replay::TraceFile>(files.Take("--trace"), *options.trace);
    std::istringstream playInput(playText);
    std::optional<replay::Script> play;
    if (options.play) play.emplace(playInput, false, *options.play);

    platform::sdl::SdlFrontEnd window(art::Resource("quib-icon.bmp"));
    int status = 0;
    try {
      starting.timeOfDay = top::StartingTimeOfDay(window, play ? &*play : nullptr);
      if (recorder) recorder->Start(starting.timeOfDay);
      const top::Ending ending = top::RunProgram(
          window, {.script = play ? &*play : nullptr, .trace = trace.get(), .record = recorder.get()}, starting);
      if (ending.status != 0) status = quib::Report(Program, {ending.status, ending.error}, std::cerr);
    } catch (const std::exception& error) {
      status = quib::Report(Program, quib::EndingOf(error), std::cerr);
    }
    Leave(status, recorder.get(), trace.get());
  } catch (const std::exception& error) {
    // Before the window opened (no display, a file that cannot be written).
    return quib::Report(Program, quib::EndingOf(error), std::cerr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = quib::AnswerHelpOrVersion(argc, argv, Program, Help(), Usage(), IsOption)) {
    return *answered;
  }
  const std::variant<Options, int> read = ReadCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&read)) return *status;
  const Options& options = std::get<Options>(read);
  return RunWindow(options);
}
