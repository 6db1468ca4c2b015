// The page's backend: paces the program's clock to the browser's and hands it the page's input.
#include "platform/web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

// What web_backend.js does for the program.
extern "C" {
void JsStart(int width, int height);
double JsWallClock();  // milliseconds since the page began
void JsPresent(const screen::Rgb* pixels, int width, int height);
void JsResize(int width, int height);
// Suspends the program until the time has passed or input has come; 0 lets the browser run
// what it has pending and comes straight back.
void JsWait(double milliseconds);
void JsBeep();
void JsWriteClipboard(const char* text);
int JsClockSeconds();
}

namespace screen {

namespace {

// The browser paints once a frame: the program lets it at least that often, and shows its
// frame no more often.
constexpr std::int64_t FrameTime = 16'000;  // microseconds

WebBackend* active = nullptr;

std::int64_t Wall() { return static_cast<std::int64_t>(JsWallClock() * 1000); }

}  // namespace

WebBackend::WebBackend() {
  active = this;
  JsStart(art::NarrowClientWidth, art::ClientHeight);
  lastYield_ = Wall();
}

WebBackend::~WebBackend() { active = nullptr; }

bool WebBackend::Deliver(EventSink& sink) {
  bool delivered = false;
  bool moved = false;
  while (!queued_.empty()) {
    const bool button = queued_.front().kind == InputEvent::Press || queued_.front().kind == InputEvent::Release;
    if (button && moved) break;
    const InputEvent event = std::move(queued_.front());
    queued_.pop_front();
    sink.OnEvent(event);
    delivered = true;
    if (button) break;
    moved = event.kind == InputEvent::Move;
  }
  return delivered;
}

void WebBackend::PresentIfDue(std::int64_t wall) {
  if (!dirty_ || frames_ == nullptr || wall < nextPresent_) return;
  frames_->ComposeFrame(frame_);
  JsPresent(frame_.pixels.data(), frame_.width, frame_.height);
  dirty_ = false;
  nextPresent_ = wall + FrameTime;
}

void WebBackend::YieldUntil(std::int64_t wake) {
  const std::int64_t wall = Wall();
  JsWait(static_cast<double>(std::max<std::int64_t>(wake - wall, 0)) / 1000);
  lastYield_ = Wall();
}

void WebBackend::Service(EventSink& sink) {
  clock_.Step();
  const std::int64_t wall = Wall();
  // A stretch of work without waits is held back to the wall clock when it gets ahead; and
  // however busy, it lets the browser paint and take input once a frame.
  if (const std::int64_t hold = pacer_.StepHold(wall); hold > 0) {
    PresentIfDue(wall);
    YieldUntil(wall + hold);
  } else if (wall - lastYield_ >= FrameTime) {
    PresentIfDue(wall);
    YieldUntil(wall);
  }
  Deliver(sink);
}

void WebBackend::WaitUntil(std::int64_t deadline, EventSink& sink) {
  for (;;) {
    const std::int64_t wall = Wall();
    PresentIfDue(wall);
    if (!queued_.empty()) {
      pacer_.InputRead(wall, deadline);
      Deliver(sink);
      return;
    }
    if (pacer_.WaitOver(deadline, wall)) return;
    // A frame still to show wakes us at its time; otherwise only input or the deadline.
    YieldUntil(dirty_ ? std::min(pacer_.WallTime(deadline), nextPresent_) : pacer_.WallTime(deadline));
  }
}

void WebBackend::FrameChanged(const Area& area) {
  // Drawing beyond a narrow window waits for the widening, which shows the whole window anyway.
  if (area.x2 >= 0 && area.x1 < clientWidth_ && area.y2 >= 0 && area.y1 < art::ClientHeight) {
    dirty_ = true;
    pacer_.Shown();
  }
}

void WebBackend::SetClientSize(int width, int height) {
  clientWidth_ = width;
  JsResize(width, height);
  dirty_ = true;
  nextPresent_ = 0;
  pacer_.Shown();
}

void WebBackend::Beep() {
  JsBeep();
  pacer_.Shown();
}

void WebBackend::WriteClipboard(std::string_view text) { JsWriteClipboard(std::string(text).c_str()); }

int WebBackend::ClockSeconds() { return JsClockSeconds(); }

}  // namespace screen

// The page's input, one event at a time, while the program is suspended. kind: 0 a move, 1 a
// press, 2 a release; button: 0 left, 1 right.
extern "C" EMSCRIPTEN_KEEPALIVE void WebInput(int kind, int x, int y, int button) {
  using screen::InputEvent;
  if (screen::active == nullptr || kind < 0 || kind > 2) return;
  const InputEvent::Kind kinds[] = {InputEvent::Move, InputEvent::Press, InputEvent::Release};
  screen::active->Queue({.kind = kinds[kind], .x = x, .y = y, .button = button == 1 ? 1 : 0});
}

// A key going down or up, by its X name ("KP_7", "asterisk", "v").
extern "C" EMSCRIPTEN_KEEPALIVE void WebKey(int down, const char* name, int ctrl) {
  using screen::InputEvent;
  if (screen::active == nullptr) return;
  const std::optional<screen::Key> key = screen::KeyFromName(name);
  if (!key) return;
  screen::active->Queue({.kind = down != 0 ? InputEvent::KeyDown : InputEvent::KeyUp,
                         .stroke = {.key = *key, .ctrl = ctrl != 0}});
}

// What the clipboard holds, handed over as Ctrl+V goes down, just before the key.
extern "C" EMSCRIPTEN_KEEPALIVE void WebClipboard(const char* text) {
  using screen::InputEvent;
  if (screen::active == nullptr) return;
  screen::active->Queue({.kind = InputEvent::Clipboard, .text = text});
}
