// The page's front end: the browser's clock, its input, its canvas and its sound.
#include "platform/web/web_front_end.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "art/regions.h"
#include "art/window.h"

// What web_front_end.js does for the program.
extern "C" {
// The narrow window's size, and where the game area begins: upright, the page lays it out apart.
void JsStart(int width, int height, int gameLeft);
double JsWallClock();  // milliseconds since the page began
// Of the frame, the rectangle at x, y of w by h pixels changed.
void JsPresent(const screen::Rgb* pixels, int width, int height, int x, int y, int w, int h);
void JsResize(int width, int height);
// Suspends the program until the time has passed or input has come; 0 lets the browser run
// what it has pending and comes straight back.
void JsWait(double milliseconds);
void JsBeep();
void JsWriteClipboard(const char* text);
int JsClockSeconds();
void JsHandedOver();
void JsLanguage(char* code, int size);
}

namespace platform::web {

using screen::Area;
using screen::Frame;
using screen::InputEvent;

namespace {

WebFrontEnd* active = nullptr;

}  // namespace

WebFrontEnd::WebFrontEnd() {
  active = this;
  JsStart(art::NarrowClientWidth, art::ClientHeight, art::GameArea.x);
  lastYield_ = WallClock();
}

WebFrontEnd::~WebFrontEnd() { active = nullptr; }

std::int64_t WebFrontEnd::WallClock() { return static_cast<std::int64_t>(JsWallClock() * 1000); }

bool WebFrontEnd::SleepUntil(std::int64_t wake) {
  if (!queued_.empty()) return true;
  JsWait(static_cast<double>(std::max<std::int64_t>(wake - WallClock(), 0)) / 1000);
  lastYield_ = WallClock();
  return !queued_.empty();
}

void WebFrontEnd::Poll(std::vector<driver::RawEvent>& events) {
  if (queued_.empty() && WallClock() - lastYield_ >= FrameTime) {
    JsWait(0);
    lastYield_ = WallClock();
  }
  events.insert(events.end(), std::make_move_iterator(queued_.begin()), std::make_move_iterator(queued_.end()));
  queued_.clear();
}

void WebFrontEnd::Present(const Frame& frame, std::span<const Area> changed, bool whole) {
  // The canvas takes one rectangle around what changed, which is all the driver has composed: a
  // blink of a face costs the browser that much, not the whole window.
  Area shown{0, 0, frame.width - 1, frame.height - 1};
  if (!whole && !changed.empty()) {
    shown = changed.front();
    for (const Area& area : changed) {
      shown = {std::min(shown.x1, area.x1), std::min(shown.y1, area.y1), std::max(shown.x2, area.x2), std::max(shown.y2, area.y2)};
    }
    shown = {std::max(shown.x1, 0), std::max(shown.y1, 0), std::min(shown.x2, frame.width - 1), std::min(shown.y2, frame.height - 1)};
  }
  JsPresent(frame.pixels.data(), frame.width, frame.height, shown.x1, shown.y1, shown.x2 - shown.x1 + 1, shown.y2 - shown.y1 + 1);
}

void WebFrontEnd::SetClientSize(int width, int height) { JsResize(width, height); }

void WebFrontEnd::Beep() { JsBeep(); }

void WebFrontEnd::WriteClipboard(std::string_view text) { JsWriteClipboard(std::string(text).c_str()); }

int WebFrontEnd::LaunchTimeOfDay() { return JsClockSeconds(); }

void WebFrontEnd::HandedOver() { JsHandedOver(); }

std::string WebFrontEnd::Language() {
  char code[8] = {};
  JsLanguage(code, sizeof code);
  return code;
}

}  // namespace platform::web

// The page's input, one event at a time, while the program is suspended. kind: 0 a move, 1 a
// press, 2 a release, 3 the page lost the focus; button: 0 left, 1 right.
extern "C" EMSCRIPTEN_KEEPALIVE void WebInput(int kind, int x, int y, int button) {
  using screen::InputEvent;
  if (platform::web::active == nullptr || kind < 0 || kind > 3) return;
  const InputEvent::Kind kinds[] = {InputEvent::Move, InputEvent::Press, InputEvent::Release, InputEvent::FocusLost};
  platform::web::active->Queue({.kind = kinds[kind], .x = x, .y = y, .button = button == 1 ? 1 : 0});
}

// A key going down or up, by its X name ("KP_7", "asterisk", "v").
extern "C" EMSCRIPTEN_KEEPALIVE void WebKey(int down, const char* name, int ctrl) {
  using screen::InputEvent;
  if (platform::web::active == nullptr) return;
  const std::optional<screen::Key> key = screen::KeyFromName(name);
  if (!key) return;
  platform::web::active->Queue({.kind = down != 0 ? InputEvent::KeyDown : InputEvent::KeyUp,
                                .stroke = {.key = *key, .ctrl = ctrl != 0}});
}

// What the clipboard holds, handed over as Ctrl+V goes down, just before the key.
extern "C" EMSCRIPTEN_KEEPALIVE void WebClipboard(const char* text) {
  using screen::InputEvent;
  if (platform::web::active == nullptr) return;
  platform::web::active->Queue({.kind = InputEvent::Clipboard, .text = text});
}

// The page was hidden (0) or shown again (1): the program stands still meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE void WebVisibility(int shown) {
  if (platform::web::active != nullptr) platform::web::active->Visible(shown != 0);
}

// The person skips the shared game being played to where it was shared.
extern "C" EMSCRIPTEN_KEEPALIVE void WebSkip() {
  if (platform::web::active != nullptr) platform::web::active->Skip();
}

// How far the program has gone, in milliseconds of program time: the page keeps it when it is
// hidden or left, and a link keeps it as where it was shared.
extern "C" EMSCRIPTEN_KEEPALIVE double WebProgramTime() {
  return platform::web::active != nullptr ? static_cast<double>(platform::web::active->ProgramTime()) / 1000 : 0;
}
