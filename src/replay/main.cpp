// quib-replay: the whole program on a virtual clock, driven by a script of mouse and keyboard input.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/help_or_version.h"
#include "replay/replay.h"
#include "replay/script.h"
#include "replay/script_file.h"
#include "shell/language.h"
#include "top/language_option.h"

namespace {

constexpr std::string_view Program = "quib-replay";
const std::string LanguageWord = std::string("--") + top::LanguageOption;  // and "=CODE", or CODE as the next word
const std::string Usage = "usage: quib-replay [" + LanguageWord + top::LanguageValue +
                          "] SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
                          "       quib-replay --help | --version\n";
const std::string Help = Usage +
                         "\n"
                         "  " + LanguageWord + top::LanguageValue +
                         "  the program's texts in Japanese (the default) or in English, as quib --lang shows\n"
                         "                them: a session recorded in English replays with --lang=en\n"
                         "  -h, --help    show this help and exit\n"
                         "  -V, --version show the version and exit\n";

bool IsLanguageOption(std::string_view word) { return word == LanguageWord || word.starts_with(LanguageWord + "="); }
bool IsOption(std::string_view word) {
  return quib::AsksForHelp(word) || quib::AsksForVersion(word) || IsLanguageOption(word);
}
int BadCommandLine(const std::string& what) { return quib::BadCommandLine(Program, what, Usage); }

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (const std::optional<int> answered = quib::AnswerHelpOrVersion(argc, argv, Program, Help, Usage, IsOption)) {
    return *answered;
  }
  // --lang=CODE or --lang CODE, anywhere once; the other words are the script.
  shell::StartingState starting;
  std::optional<std::string> language;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!IsLanguageOption(argument)) {
      words.emplace_back(argument);
      continue;
    }
    if (language) return BadCommandLine("option '" + LanguageWord + "' given twice");
    if (argument == LanguageWord && i + 1 == argc) {
      return BadCommandLine("option '" + LanguageWord + "' needs " + top::LanguageNeeds);
    }
    language = argument == LanguageWord ? argv[++i] : std::string(argument.substr(LanguageWord.size() + 1));
    if (const std::optional<std::string> refused = top::RefusedLanguage(*language)) return BadCommandLine(*refused);
    starting.language = *shell::LanguageNamed(*language);
  }
  if (words.empty()) return BadCommandLine("no script named");
  const std::string& first = words[0];
  // A lone "-" is standard input, not an option; --help and --version stand alone.
  if (first.size() > 1 && first[0] == '-') {
    return BadCommandLine((IsOption(first) ? "unexpected argument '" : "unknown option '") + first + "'");
  }
  if (words.size() > 1) return BadCommandLine("unexpected argument '" + words[1] + "'");
  // A snapshot may not write over the script, nor over the trace where standard output is a file.
  std::vector<replay::KeptFile> kept;
  const auto keep = [&](std::optional<replay::FileIdentity> identity, const std::string& what) {
    if (identity) kept.push_back({*identity, what});
  };
  keep(replay::IdentityOf(STDOUT_FILENO), "standard output");
  int status = 0;
  if (first == "-") {
    keep(replay::IdentityOf(STDIN_FILENO), "the script");
    status = replay::RunReplay(std::cin, std::cout, std::cerr, starting, "standard input", std::move(kept));
  } else {
    // Read whole before the run, so that a script that cannot be read runs nothing; the file may
    // hold a link to the script instead.
    std::istringstream script;
    replay::FileIdentity identity;
    try {
      script.str(replay::OpenScriptFile(first, &identity));
    } catch (const std::exception& error) {
      return quib::Report(Program, quib::EndingOf(error), std::cerr);
    }
    keep(identity, "the script");
    status = replay::RunReplay(script, std::cout, std::cerr, starting, first, std::move(kept));
  }
  // A trace that could not be written has ended the run already, with its own line.
  return status != 0 ? status : quib::CheckedOutput(Program);
}
