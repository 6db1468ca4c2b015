// quib: the calculator and its games in a window on the desktop.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "art/resources.h"
#include "core/help_or_version.h"
#include "replay/recording.h"
#include "replay/script.h"
#include "driver/driver.h"
#include "platform/sdl/sdl_front_end.h"
#include "screen/services.h"
#include "screen/startup_error.h"
#include "shell/language.h"
#include "top/run.h"

namespace {

constexpr const char* Usage =
    "usage: quib [--record FILE] [--trace FILE] [--play SCRIPT] [--lang=ja|en]\n"
    "       quib --help | --version\n";
constexpr const char* Help =
    "usage: quib [--record FILE] [--trace FILE] [--play SCRIPT] [--lang=ja|en]\n"
    "       quib --help | --version\n"
    "\n"
    "An on-screen pocket calculator; a right click widens the window to a cabinet of three\n"
    "mini-games, opened with the D<=>G key. It is worked with the mouse.\n"
    "How to play each game: man quib.\n"
    "\n"
    "The calculator also takes the keyboard: the digits, . or , for the point, + - * (or x) /,\n"
    "Enter or = for =, Escape for AC, Delete or BackSpace for C; Ctrl+C copies the number shown,\n"
    "Ctrl+V types the clipboard's number, g is the D<=>G key. Everywhere the Menu key or\n"
    "Shift+F10 is the right click. On the menu 1 2 3 choose a game and g goes back; the slot\n"
    "machine's bet is Up and Down, START Space or Return, STOP 1 2 3 (or Space, from the left),\n"
    "Escape collects; in reversi a to h then 1 to 8 play there and p passes; in reversi, pairs\n"
    "and the menu the arrows move a cursor and Space or Return presses where it is.\n"
    "\n"
    "  --record FILE  write everything the session reads (the mouse, the keys, the clipboard,\n"
    "                 the close) to FILE as it happens: a quib-replay script of the session\n"
    "  --trace FILE   write what the session shows and sounds to FILE, as quib-replay prints it\n"
    "  --play SCRIPT  play a quib-replay script in the window at the pace of its times; the\n"
    "                 mouse and keys are not read, and the run ends with the script\n"
    "  --lang=ja|en   show the games' messages in Japanese (the default) or in English\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "QUIB_SCALE=N (1 to 8) shows the window N times its size; otherwise it follows the desktop's\n"
    "GDK_SCALE or Xft.dpi. QUIB_LANG=ja or en chooses the language when --lang is not given.\n";

struct Options {
  std::optional<std::string> record, trace, play, lang;
};

// The language: --lang, else QUIB_LANG (a wrong one reported, and Japanese shown), else Japanese.
shell::Language ChooseLanguage(const std::optional<std::string>& asked) {
  if (asked) return shell::LanguageNamed(*asked).value_or(shell::Language::Japanese);
  const char* environment = std::getenv("QUIB_LANG");
  if (environment == nullptr || *environment == '\0') return shell::Language::Japanese;
  if (const std::optional<shell::Language> named = shell::LanguageNamed(environment)) return *named;
  std::cerr << "quib: QUIB_LANG must be ja or en, not \"" << environment << "\"; Japanese is shown\n";
  return shell::Language::Japanese;
}

// A wrong command line: one line naming what is wrong, then the usage line.
int BadCommandLine(const std::string& what) {
  std::cerr << "quib: " << what << "\n" << Usage;
  return 2;
}

// The script to play, read whole and checked before any window opens, as quib-replay would
// refuse it; or the exit status when it cannot be played.
std::variant<std::string, int> ReadPlayScript(const std::string& path) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "quib: cannot read " << path << "\n";
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::istringstream in(text.str());
  replay::Script script(in);
  try {
    script.Check();
  } catch (const replay::ScriptError& error) {
    std::cerr << "quib: " << error.what() << "\n";
    return 2;
  }
  return text.str();
}

int RunWindow(const Options& options) {
  shell::StartingState starting;
  starting.language = ChooseLanguage(options.lang);
  std::string playText;
  if (options.play) {
    std::variant<std::string, int> read = ReadPlayScript(*options.play);
    if (const int* status = std::get_if<int>(&read)) return *status;
    playText = std::move(std::get<std::string>(read));
  }
  try {
    std::unique_ptr<replay::ScriptRecorder> recorder;
    std::unique_ptr<replay::TraceFile> trace;
    if (options.record) recorder = std::make_unique<replay::ScriptRecorder>(*options.record);
    if (options.trace) trace = std::make_unique<replay::TraceFile>(*options.trace);
    std::istringstream playInput(playText);
    std::optional<replay::Script> play;
    if (options.play) play.emplace(playInput);

    screen::SdlFrontEnd window(art::Resource("quib-icon.bmp"));
    if (recorder) recorder->Start(play ? play->TimeOfDay() : window.LaunchTimeOfDay());
    driver::Driver backend(window, {.script = play ? &*play : nullptr, .trace = trace.get(), .record = recorder.get()});
    screen::Services services(backend);
    try {
      top::Run(services, starting);
    } catch (const screen::WindowClosed&) {
      if (trace) trace->Line(backend.Now(), "end");
      // The program ends here with its window as it is: tearing the window down could still
      // meet an X error for a request SDL had in flight, which Xlib turns into exit code 1.
      std::fflush(nullptr);
      std::_Exit(0);
    }
  } catch (const screen::StartupError& error) {
    std::cerr << "quib: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "quib: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> answered = quib::AnswerHelpOrVersion(argc, argv, "quib", Help)) {
    return *answered;
  }
  // --help and --version stand alone: after either, the first wrong word is named.
  const bool answerFirst =
      argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "--version");
  Options options;
  for (int i = answerFirst ? 2 : 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--lang" || argument.starts_with("--lang=")) {
      if (options.lang) return BadCommandLine("option '--lang' given twice");
      if (argument == "--lang" && i + 1 == argc) return BadCommandLine("option '--lang' needs ja or en");
      options.lang = argument == "--lang" ? std::string(argv[++i]) : std::string(argument.substr(7));
      if (!shell::LanguageNamed(*options.lang)) {
        return BadCommandLine("--lang: unknown language '" + *options.lang + "' (ja or en)");
      }
      continue;
    }
    std::optional<std::string>* file = argument == "--record" ? &options.record
                                       : argument == "--trace" ? &options.trace
                                       : argument == "--play"  ? &options.play
                                                               : nullptr;
    const bool known = argument == "--help" || argument == "--version";
    if (file == nullptr) {
      return BadCommandLine(known || !argument.starts_with('-') ? "unexpected argument '" + std::string(argument) + "'"
                                                                : "unknown option '" + std::string(argument) + "'");
    }
    if (i + 1 == argc) return BadCommandLine("option '" + std::string(argument) + "' needs a file");
    if (file->has_value()) return BadCommandLine("option '" + std::string(argument) + "' given twice");
    *file = argv[++i];
  }
  if (answerFirst) {
    return BadCommandLine("unexpected argument '" + std::string(argv[2]) + "'");
  }
  return RunWindow(options);
}
