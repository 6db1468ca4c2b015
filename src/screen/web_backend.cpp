// The page's backend: paces the program's clock to the browser's and hands it the page's input.
#include "screen/web_backend.h"

#include <emscripten.h>

#include <algorithm>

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
int JsClockSeconds();
}

namespace screen {

namespace {

// The program may run this far ahead of the wall clock before it waits for it: a chain of short
// pauses then costs one wait of the browser's every few pauses, not a clamped timeout each.
constexpr std::int64_t MostAhead = 4'000;  // microseconds
// And this far behind it, so that a late timeout is made up by the next waits; what is later
// still (a page left in the background) is forgiven.
constexpr std::int64_t MostBehind = 20'000;
// A service point moves the clock on by this much, as in the headless backend.
constexpr std::int64_t StepTime = 10;
// A program that runs without waiting lets the browser show a frame and take input this often.
constexpr std::int64_t FrameTime = 16'000;

WebBackend* active = nullptr;

std::int64_t Wall() { return static_cast<std::int64_t>(JsWallClock() * 1000); }

}  // namespace

WebBackend::WebBackend() {
  active = this;
  JsStart(art::NarrowClientWidth, art::ClientHeight);
  clock_ = lastYield_ = Wall();
}

WebBackend::~WebBackend() { active = nullptr; }

bool WebBackend::Deliver(EventSink& sink) {
  bool delivered = false;
  bool moved = false;
  while (!queued_.empty()) {
    const InputEvent event = queued_.front();
    const bool button = event.kind == InputEvent::Press || event.kind == InputEvent::Release;
    if (button && moved) break;
    queued_.pop_front();
    sink.OnEvent(event);
    delivered = true;
    if (button) break;
    moved = event.kind == InputEvent::Move;
  }
  return delivered;
}

void WebBackend::Present() {
  if (!dirty_ || frames_ == nullptr) return;
  frames_->ComposeFrame(frame_);
  JsPresent(frame_.pixels.data(), frame_.width, frame_.height);
  dirty_ = false;
}

void WebBackend::Yield(std::int64_t microseconds) {
  JsWait(static_cast<double>(microseconds) / 1000);
  lastYield_ = Wall();
}

void WebBackend::Service(EventSink& sink) {
  std::int64_t wall = Wall();
  clock_ = std::max(clock_ + StepTime, wall - MostBehind);
  if (clock_ - wall > MostAhead) {
    Present();
    Yield(clock_ - wall - MostAhead);
  } else if (wall - lastYield_ >= FrameTime) {
    Present();
    Yield(0);
  }
  Deliver(sink);
}

void WebBackend::WaitUntil(std::int64_t deadline, EventSink& sink) {
  for (;;) {
    const std::int64_t wall = Wall();
    if (Deliver(sink)) {
      // Input is taken at the wall clock's time, unless the program has run ahead of it.
      clock_ = std::clamp(wall, clock_, std::max(clock_, deadline));
      return;
    }
    clock_ = std::max(clock_, wall - MostBehind);
    if (deadline - wall <= MostAhead) {
      clock_ = std::max(clock_, deadline);
      return;
    }
    Present();
    Yield(deadline - wall - MostAhead);
  }
}

void WebBackend::FrameChanged(const Area& area) {
  // Drawing beyond a narrow window waits for the widening, which shows the whole window anyway.
  if (area.x2 >= 0 && area.x1 < clientWidth_ && area.y2 >= 0 && area.y1 < art::ClientHeight) dirty_ = true;
}

void WebBackend::SetClientSize(int width, int height) {
  clientWidth_ = width;
  JsResize(width, height);
  dirty_ = true;
}

void WebBackend::Beep() { JsBeep(); }

int WebBackend::ClockSeconds() { return JsClockSeconds(); }

}  // namespace screen

// The page's input, one event at a time, while the program is suspended.
// kind: 0 a move, 1 a press, 2 a release; button: 0 left, 1 right.
extern "C" EMSCRIPTEN_KEEPALIVE void WebInput(int kind, int x, int y, int button) {
  using screen::InputEvent;
  if (screen::active == nullptr || kind < 0 || kind > 2) return;
  const InputEvent::Kind kinds[] = {InputEvent::Move, InputEvent::Press, InputEvent::Release};
  screen::active->Queue({.kind = kinds[kind], .x = x, .y = y, .button = button == 1 ? 1 : 0});
}
