// quib-replay: the whole program on a virtual clock, driven by a script of mouse input.
#include <fstream>
#include <iostream>
#include <string>

#include "replay/replay.h"

namespace {

constexpr const char* Usage =
    "usage: quib-replay SCRIPT    run Quib headless over a script (a file, or - for standard input)\n"
    "       quib-replay --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << Usage;
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "quib-replay " << QUIB_VERSION << "\n";
    return 0;
  }
  if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
    std::cerr << Usage;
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
