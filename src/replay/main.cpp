// quib-replay: the whole program on a virtual clock, driven by a script of mouse and keyboard input.
#include <fstream>
#include <iostream>
#include <string>

#include "core/help_or_version.h"
#include "replay/replay.h"

namespace {

constexpr const char* Usage =
    "usage: quib-replay SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
    "       quib-replay --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (const std::optional<int> answered = quib::AnswerHelpOrVersion(argc, argv, "quib-replay", Usage)) {
    return *answered;
  }
  if (argc < 2) {
    std::cerr << "quib-replay: no script named\n" << Usage;
    return 2;
  }
  const std::string first = argv[1];
  const bool known = first == "--help" || first == "--version";
  // A lone "-" is standard input, not an option.
  if (!known && first.size() > 1 && first[0] == '-') {
    std::cerr << "quib-replay: unknown option '" << argv[1] << "'\n" << Usage;
    return 2;
  }
  if (argc > 2) {
    std::cerr << "quib-replay: unexpected argument '" << argv[2] << "'\n" << Usage;
    return 2;
  }
  const std::string path = argv[1];
  if (path == "-") {
    return replay::RunReplay(std::cin, std::cout, std::cerr);
  }
  std::ifstream file(path);
  if (!file) {
    std::cerr << "quib-replay: cannot read " << path << "\n";
    return 2;
  }
  return replay::RunReplay(file, std::cout, std::cerr);
}
