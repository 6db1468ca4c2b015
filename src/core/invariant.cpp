// A broken invariant: one line on standard error, then the error trap, or an abort where the
// build asks for one (QUIB_INVARIANTS_ABORT) so that a test or a sanitizer run stops at the fault.
#include "core/invariant.h"

#include <cstdio>
#include <cstdlib>

#include "core/run_time_error.h"

namespace quib {

void InvariantBroken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "quib: invariant broken at %s:%d: %s\n", file, line, what);
  std::fflush(stderr);
#ifdef QUIB_INVARIANTS_ABORT
  std::abort();
#else
  throw RunTimeError(what);
#endif
}

}  // namespace quib
