// What must always hold in a game's state: checked where QUIB_INVARIANTS is defined, so that
// hours of random play can find the moment it stops holding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace quib {

[[noreturn]] inline void InvariantBroken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "quib: invariant broken at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace quib

// A macro, so that the message names the place, and so that the check costs nothing where it is off.
#ifdef QUIB_INVARIANTS
#define QUIB_INVARIANT(condition, what)                                        \
  do {                                                                         \
    if (!(condition)) ::quib::InvariantBroken((what), __FILE__, __LINE__);     \
  } while (false)
#else
#define QUIB_INVARIANT(condition, what) \
  do {                                  \
  } while (false)
#endif
