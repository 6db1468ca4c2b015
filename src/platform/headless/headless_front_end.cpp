// The program clock without pacing, and the delivery of scripted events.
#include "platform/headless/headless_front_end.h"

#include <algorithm>

namespace screen {

void HeadlessBackend::Service(EventSink& sink) {
  clock_.Step();
  input_.DeliverDue(clock_.Now(), sink);
}

void HeadlessBackend::WaitUntil(std::int64_t deadline, EventSink& sink) {
  clock_.WaitEnded(std::min(deadline, input_.NextTime()));
  input_.DeliverDue(clock_.Now(), sink);
}

}  // namespace screen
