// The virtual clock and the delivery of scripted events.
#include "screen/headless_backend.h"

#include "screen/png_file.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace screen {

std::string FormatTime(std::int64_t microseconds) {
  // Digits beyond the hundredths are cut off, not rounded: 12345 microseconds become 1234
  // hundredths, shown as "12.34".
  const std::int64_t hundredths = microseconds / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

void HeadlessBackend::DeliverDue(EventSink& sink) {
  for (;;) {
    const ScriptEvent& event = script_.Peek();
    if (event.time > clock_) {
      return;
    }
    switch (event.kind) {
      case ScriptEvent::Input: {
        // Copied because event refers to the script's own entry, which Pop may discard. Popping
        // before the delivery means that a sink calling back into the backend finds the next
        // event, not this one again.
        const InputEvent input = event.input;
        script_.Pop();
        sink.OnEvent(input);
        if (input.kind == InputEvent::Close) {
          return;  // nothing after the close is read
        }
        break;
      }
      case ScriptEvent::Snapshot:
        if (frames_ != nullptr) {
          frames_->ComposeFrame(frame_);
          if (!WritePng(frame_, event.file)) {
            std::cerr << "quib-replay: cannot write " << event.file << "\n";
          }
        }
        // Popped only now, as event.file is needed above, and popped even when nothing was
        // written, or the loop would never get past it.
        script_.Pop();
        break;
      case ScriptEvent::Sync:
        if (trace_ != nullptr) {
          trace_->Line(clock_, "sync");
          trace_->Flush();
        }
        script_.Pop();
        break;
    }
  }
}

void HeadlessBackend::Service(EventSink& sink) {
  clock_ += StepTime;
  DeliverDue(sink);
}

void HeadlessBackend::WaitUntil(std::int64_t deadline, EventSink& sink) {
  // Time jumps to the deadline or the next event, whichever is earlier, and never backwards. At
  // 100, with a deadline of 500 and an event at 300, it returns at 300, so a caller wanting the
  // full wait must call again.
  clock_ = std::max(clock_, std::min(deadline, script_.Peek().time));
  DeliverDue(sink);
}

}  // namespace screen
