// What must always hold in the program's state: checked where QUIB_INVARIANTS is defined, so that
// hours of random play can find the moment it stops holding.
#pragma once

namespace quib {

// Says on standard error what broke and where, in one line; then each program does what it was
// linked to do: the shipped programs raise a run-time error, which ends in the error trap, and the
// test programs abort on the spot.
[[noreturn]] void InvariantBroken(const char* what, const char* file, int line);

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
