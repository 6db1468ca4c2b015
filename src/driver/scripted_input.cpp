// Handing scripted events over at their time.
#include "driver/scripted_input.h"

#include <cstdio>
#include <iostream>

namespace screen {

// Hands script events that have come due to the program in order, serving snapshots and sync marks
// between the inputs, and formats program times.
std::string FormatTime(std::int64_t microseconds) {
  // Digits below a hundredth of a millisecond are cut, not rounded: 12345 becomes 1234 and prints
  // as 12.34.
  const std::int64_t hundredths = microseconds / 10;
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                static_cast<long long>(hundredths % 100));
  return text;
}

void ScriptedInput::DeliverDue(std::int64_t now, EventSink& sink) {
  for (;;) {
    const ScriptEvent& event = script_.Peek();
    if (event.time > now) {
      return;
    }
    switch (event.kind) {
      case ScriptEvent::Input: {
        // Copied because event refers into the script, which Pop moves on; popping before OnEvent
        // keeps a throwing sink from leaving the input queued.
        const InputEvent input = event.input;
        script_.Pop();
        sink.OnEvent(input);
        if (input.kind == InputEvent::Close) {
          return;  // nothing after the close is read
        }
        break;
      }
      case ScriptEvent::Snapshot:
        if (frames_ != nullptr && snapshots_ != nullptr) {
          frames_->ComposeFrame(frame_);
          if (!snapshots_(frame_, event.file)) {
            std::cerr << program_ << ": cannot write " << event.file << "\n";
          }
        }
        // Popped even when no picture is taken, or the loop would meet it again.
        script_.Pop();
        break;
      case ScriptEvent::Sync:
        if (trace_ != nullptr) {
          trace_->Line(now, "sync");
          trace_->Flush();
        }
        script_.Pop();
        break;
    }
  }
}

}  // namespace screen
