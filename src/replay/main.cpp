// quib-replay: the whole program on a virtual clock, driven by a script of mouse and keyboard input.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/help_or_version.h"
#include "replay/replay.h"
#include "shell/language.h"

namespace {

constexpr const char* Usage =
    "usage: quib-replay [--lang=ja|en] SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
    "       quib-replay --help | --version\n";
constexpr const char* Help =
    "usage: quib-replay [--lang=ja|en] SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
    "       quib-replay --help | --version\n"
    "\n"
    "  --lang=ja|en  the program's texts in Japanese (the default) or in English, as quib --lang shows\n"
    "                them: a session recorded in English replays with --lang=en\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

int BadCommandLine(const std::string& what) {
  std::cerr << "quib-replay: " << what << "\n" << Usage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (const std::optional<int> answered = quib::AnswerHelpOrVersion(argc, argv, "quib-replay", Help)) {
    return *answered;
  }
  // --lang=CODE or --lang CODE, anywhere once; the other words are the script.
  shell::StartingState starting;
  std::optional<std::string> language;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument != "--lang" && !argument.starts_with("--lang=")) {
      words.emplace_back(argument);
      continue;
    }
    if (language) return BadCommandLine("option '--lang' given twice");
    if (argument == "--lang" && i + 1 == argc) return BadCommandLine("option '--lang' needs ja or en");
    language = argument == "--lang" ? std::string(argv[++i]) : std::string(argument.substr(7));
    const std::optional<shell::Language> named = shell::LanguageNamed(*language);
    if (!named) return BadCommandLine("--lang: unknown language '" + *language + "' (ja or en)");
    starting.language = *named;
  }
  if (words.empty()) return BadCommandLine("no script named");
  const std::string& first = words[0];
  const bool known = first == "--help" || first == "--version";
  // A lone "-" is standard input, not an option.
  if (!known && first.size() > 1 && first[0] == '-') return BadCommandLine("unknown option '" + first + "'");
  if (words.size() > 1) return BadCommandLine("unexpected argument '" + words[1] + "'");
  // --help and --version stand alone.
  if (known) return BadCommandLine("unexpected argument '" + first + "'");
  if (first == "-") {
    return replay::RunReplay(std::cin, std::cout, std::cerr, starting);
  }
  std::ifstream file(first);
  if (!file) {
    std::cerr << "quib-replay: cannot read " << first << "\n";
    return 2;
  }
  return replay::RunReplay(file, std::cout, std::cerr, starting);
}
