// quib-random-player: random mouse sessions over the whole program, each in a process of its
// own, with a summary; a failing session is cut down to the shortest script that still fails.
//
//   quib-random-player [--seeds N] [--first SEED] [--minutes M] [--out DIR]
//       plays N sessions of M virtual minutes, seeds SEED, SEED + 1, ...; with --every-screen it
//       fails unless they reach every screen between them
//   quib-random-player --closing N --replay QUIB_REPLAY [--first SEED] [--out DIR]
//       N sessions closed at a random moment, each then run again by QUIB_REPLAY, which must end
//       with exit code 0 (under LeakSanitizer: with no leak) and "end" at the moment of the close
//   quib-random-player --window N --quib QUIB --replay QUIB_REPLAY [--minutes M] [--first SEED] [--out DIR]
//       N sessions of M minutes, each played in the real window by QUIB --play (on $DISPLAY) and
//       run by QUIB_REPLAY: the two traces must be the same, byte for byte
//
// Exit code 0 when nothing failed, 1 otherwise, 2 for a bad command line.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_front_end.h"
#include "tests/robustness/random_player.h"
#include "top/games.h"

namespace {

using robustness::Findings;

struct Options {
  int seeds = 10;
  std::uint64_t first = 1;
  double minutes = 60;
  int closing = 0;
  int window = 0;
  std::string quib;
  std::string replay;
  std::string out = "random-player";
  bool everyScreen = false;  // a fault unless the sessions reach every screen between them
};

// A child's verdict: it exits 0, or 3 after writing why to its error file; anything else is a crash.
struct Outcome {
  bool passed = false;
  std::string why;
  Findings findings;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DescribeStatus(int status) {
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "exit code " + std::to_string(WEXITSTATUS(status));
}

// Runs the work in a child process, so that a crash or a hang is caught and reported; the child
// writes its findings to a file as "virtual wall lines" and then one screen or ending per line.
template <typename Work>
Outcome InChild(const std::string& base, Work work) {
  const std::string findingsFile = base + ".findings", errorFile = base + ".err";
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    // A session that stops servicing events would run for ever: it is a hang after this long.
    alarm(600);
    std::ofstream err(errorFile);
    try {
      const Findings findings = work();
      std::ofstream out(findingsFile);
      out << findings.virtualTime << ' ' << findings.wallTime << ' ' << findings.traceLines << '\n';
      for (const std::string& screen : findings.screens) out << "screen " << screen << '\n';
      for (const auto& [ending, count] : findings.endings) out << "ending " << count << ' ' << ending << '\n';
      out.close();
      std::fflush(nullptr);
      _exit(0);
    } catch (const robustness::Failure& failure) {
      err << failure.what() << '\n';
      err.close();
      _exit(3);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome outcome;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.passed = true;
    std::istringstream in(Slurp(findingsFile));
    in >> outcome.findings.virtualTime >> outcome.findings.wallTime >> outcome.findings.traceLines;
    for (std::string kind, rest; in >> kind && std::getline(in >> std::ws, rest);) {
      if (kind == "screen") {
        outcome.findings.screens.insert(rest);
      } else {
        const std::size_t space = rest.find(' ');
        outcome.findings.endings[rest.substr(space + 1)] += std::stoi(rest.substr(0, space));
      }
    }
  } else {
    const std::string why = Slurp(errorFile);
    outcome.why = why.empty() ? DescribeStatus(status) + " (see " + errorFile + ")" : why.substr(0, why.size() - 1);
  }
  return outcome;
}

// A random session of `length` ms from `seed`, played in a child; its script is kept in BASE.txt.
Outcome PlayInChild(const std::string& base, std::uint64_t seed, std::int64_t length) {
  return InChild(base, [&] {
    std::ofstream script(base + ".txt");
    return robustness::PlaySession(seed, length, script);
  });
}

// BASE.txt played by quib-replay in a process of its own, its trace in BASE.trace: its exit status.
int ReplayInProcess(const std::string& replay, const std::string& base) {
  const std::string command = "'" + replay + "' '" + base + ".txt' > '" + base + ".trace' 2> '" + base + ".replay-err'";
  return std::system(command.c_str());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const std::vector<std::string>& lines, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lines[i] + "\n";
  return text;
}

// The shortest beginning of the script that still fails, found by halving.
std::string Shorten(const std::string& base, const std::string& script) {
  const std::vector<std::string> lines = Lines(script);
  const auto fails = [&](std::size_t count) {
    const std::string prefix = Join(lines, count);
    return !InChild(base + ".cut", [&] {
              std::istringstream in(prefix);
              return robustness::ReplaySession(in);
            }).passed;
  };
  std::size_t low = 0, high = lines.size();
  if (!fails(high)) return script;  // it fails only as it was played; keep it whole
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (fails(middle) ? high : low) = middle;
  }
  return Join(lines, high);
}

void Add(Findings& total, const Findings& one) {
  total.virtualTime += one.virtualTime;
  total.wallTime += one.wallTime;
  total.traceLines += one.traceLines;
  total.screens.insert(one.screens.begin(), one.screens.end());
  for (const auto& [ending, count] : one.endings) total.endings[ending] += count;
}

void PrintSummary(const char* what, int runs, const Findings& total, double wallSeconds, int faults) {
  std::printf("\n%s: %d, %.2f virtual hours in %.1f s of wall time (%.0f x real time), %lld trace lines\n", what,
              runs, total.virtualTime / 3.6e9, wallSeconds,
              total.wallTime > 0 ? static_cast<double>(total.virtualTime) / static_cast<double>(total.wallTime) : 0,
              static_cast<long long>(total.traceLines));
  std::printf("screens reached:");
  for (const std::string& screen : total.screens) std::printf(" [%s]", screen.c_str());
  std::printf("\ngame endings reached:");
  for (const auto& [ending, count] : total.endings) std::printf(" [%s: %d]", ending.c_str(), count);
  std::printf("\nfaults: %d\n", faults);
}

int Soak(const Options& options) {
  Findings total;
  int faults = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto length = static_cast<std::int64_t>(options.minutes * 60'000);
  for (int i = 0; i < options.seeds; ++i) {
    const std::uint64_t seed = options.first + static_cast<std::uint64_t>(i);
    const std::string base = options.out + "/seed-" + std::to_string(seed);
    const Outcome outcome = PlayInChild(base, seed, length);
    if (outcome.passed) {
      Add(total, outcome.findings);
      std::printf("seed %llu: %.1f virtual min in %.2f s\n", static_cast<unsigned long long>(seed),
                  outcome.findings.virtualTime / 6e7, outcome.findings.wallTime / 1e6);
      continue;
    }
    ++faults;
    const std::string shortest = Shorten(base, Slurp(base + ".txt"));
    std::ofstream(base + "-shortest.txt") << shortest;
    std::printf("FAULT with seed %llu: %s\n  the shortest script that shows it (%zu lines): %s-shortest.txt\n",
                static_cast<unsigned long long>(seed), outcome.why.c_str(), Lines(shortest).size(), base.c_str());
    if (Lines(shortest).size() <= 40) std::printf("%s", shortest.c_str());
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (options.everyScreen) {
    std::vector<std::string> screens = {"calculator", "menu"};
    for (const shell::Game* game : top::Games().All()) screens.emplace_back(game->name);
    for (const std::string& screen : screens) {
      if (!total.screens.contains(screen)) {
        ++faults;
        std::printf("FAULT: no session reached the %s\n", screen.c_str());
      }
    }
  }
  PrintSummary("seeds", options.seeds, total, wall, faults);
  return faults == 0 ? 0 : 1;
}

int Closing(const Options& options) {
  Findings total;
  int faults = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < options.closing; ++i) {
    const std::uint64_t seed = options.first + static_cast<std::uint64_t>(i);
    const std::string base = options.out + "/close-" + std::to_string(seed);
    // From a few seconds in, which lands in the first transitions, to a few minutes of play.
    std::mt19937_64 random(seed * 7919);
    const std::int64_t moment = std::uniform_int_distribution<std::int64_t>(2'000, 240'000)(random);
    const Outcome played = PlayInChild(base, seed, moment);
    if (!played.passed) {
      ++faults;
      std::printf("FAULT with seed %llu closed at %lld ms: %s (script %s.txt)\n", static_cast<unsigned long long>(seed),
                  static_cast<long long>(moment), played.why.c_str(), base.c_str());
      continue;
    }
    Add(total, played.findings);
    // The same script by the real tool, in a process of its own: exit 0, no leak, "end" last.
    const int status = ReplayInProcess(options.replay, base);
    const std::vector<std::string> trace = Lines(Slurp(base + ".trace"));
    const std::string last = trace.empty() ? "" : trace.back();
    // The same script ends at the same moment, to the hundredth of a millisecond.
    const bool ended = last == driver::FormatTime(played.findings.virtualTime) + " end";
    if (status != 0 || !ended) {
      ++faults;
      std::printf("FAULT closing seed %llu at %lld ms: quib-replay gave %s, last line \"%s\"; %s\n",
                  static_cast<unsigned long long>(seed), static_cast<long long>(moment),
                  WIFEXITED(status) ? ("exit code " + std::to_string(WEXITSTATUS(status))).c_str() : "a signal",
                  last.c_str(), Slurp(base + ".replay-err").c_str());
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  PrintSummary("closing moments", options.closing, total, wall, faults);
  return faults == 0 ? 0 : 1;
}

int InWindow(const Options& options) {
  Findings total;
  int faults = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto length = static_cast<std::int64_t>(options.minutes * 60'000);
  for (int i = 0; i < options.window; ++i) {
    const std::uint64_t seed = options.first + static_cast<std::uint64_t>(i);
    const std::string base = options.out + "/window-" + std::to_string(seed);
    const Outcome played = PlayInChild(base, seed, length);
    if (!played.passed) {
      ++faults;
      std::printf("FAULT with seed %llu: %s (script %s.txt)\n", static_cast<unsigned long long>(seed),
                  played.why.c_str(), base.c_str());
      continue;
    }
    Add(total, played.findings);
    const int replayStatus = ReplayInProcess(options.replay, base);
    const auto shown = std::chrono::steady_clock::now();
    const int windowStatus = std::system(("'" + options.quib + "' --play '" + base + ".txt' --trace '" + base +
                                          ".window-trace' > /dev/null 2> '" + base + ".window-err'")
                                             .c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    const std::vector<std::string> replayed = Lines(Slurp(base + ".trace")), windowed = Lines(Slurp(base + ".window-trace"));
    std::size_t differ = 0;
    while (differ < replayed.size() && differ < windowed.size() && replayed[differ] == windowed[differ]) ++differ;
    const bool same = differ == replayed.size() && differ == windowed.size();
    if (replayStatus != 0 || windowStatus != 0 || !same || replayed.empty()) {
      ++faults;
      std::printf("FAULT with seed %llu in the window: quib-replay gave %s, quib --play %s (%s); %s\n",
                  static_cast<unsigned long long>(seed), DescribeStatus(replayStatus).c_str(),
                  DescribeStatus(windowStatus).c_str(), Slurp(base + ".window-err").c_str(),
                  same ? "the same trace"
                       : ("first difference at line " + std::to_string(differ + 1) + ": \"" +
                          (differ < windowed.size() ? windowed[differ] : "(none)") + "\", quib-replay \"" +
                          (differ < replayed.size() ? replayed[differ] : "(none)") + "\"")
                             .c_str());
      continue;
    }
    std::printf("seed %llu: %zu trace lines the same in the window, played in %.2f s for %.2f s of the script\n",
                static_cast<unsigned long long>(seed), replayed.size(), seconds,
                static_cast<double>(played.findings.virtualTime) / 1e6);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  PrintSummary("sessions in the window", options.window, total, wall, faults);
  return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seeds" && hasValue) {
      options.seeds = std::atoi(argv[++i]);
    } else if (arg == "--first" && hasValue) {
      options.first = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--minutes" && hasValue) {
      options.minutes = std::atof(argv[++i]);
    } else if (arg == "--closing" && hasValue) {
      options.closing = std::atoi(argv[++i]);
    } else if (arg == "--window" && hasValue) {
      options.window = std::atoi(argv[++i]);
    } else if (arg == "--quib" && hasValue) {
      options.quib = argv[++i];
    } else if (arg == "--replay" && hasValue) {
      options.replay = argv[++i];
    } else if (arg == "--every-screen") {
      options.everyScreen = true;
    } else if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else {
      std::cerr << "usage: quib-random-player [--seeds N] [--first SEED] [--minutes M] [--every-screen] [--out DIR]\n"
                   "       quib-random-player --closing N --replay QUIB_REPLAY [--first SEED] [--out DIR]\n"
                   "       quib-random-player --window N --quib QUIB --replay QUIB_REPLAY [--minutes M] [--first SEED]"
                   " [--out DIR]\n";
      return 2;
    }
  }
  std::filesystem::create_directories(options.out);
  if (options.window > 0) {
    if (options.quib.empty() || options.replay.empty()) {
      std::cerr << "quib-random-player: --window needs --quib QUIB and --replay QUIB_REPLAY\n";
      return 2;
    }
    return InWindow(options);
  }
  if (options.closing > 0) {
    if (options.replay.empty()) {
      std::cerr << "quib-random-player: --closing needs --replay QUIB_REPLAY\n";
      return 2;
    }
    return Closing(options);
  }
  return Soak(options);
}
