// The page: the calculator and its games in a browser's canvas, going on from a kept or shared session.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "core/quoted.h"
#include "platform/web/web_front_end.h"
#include "replay/script.h"
#include "screen/startup_error.h"
#include "shell/language.h"
#include "top/run.h"

extern "C" {
char* JsSessionScript(int* catchUp);
// The program time (ms) the session hands over no sooner than: where the page was left, or where
// a link was shared.
double JsSessionUntil();
void JsSessionLine(const char* line);
void JsSessionRefused(const char* why);
}

namespace {

// A script that hands over no sooner than a time: the page goes on from where the program had
// gone when it was left, or from where a link was shared, not from the session's last input.
class HandOverAt final : public driver::ScriptSource {
 public:
  HandOverAt(driver::ScriptSource& script, std::int64_t time) : script_(script), time_(time) {}
  const driver::ScriptEvent& Peek() override {
    head_ = script_.Peek();
    if (head_.kind == driver::ScriptEvent::HandOver) head_.time = std::max(head_.time, time_);
    return head_;
  }
  void Pop() override { script_.Pop(); }

 private:
  driver::ScriptSource& script_;
  std::int64_t time_;
  driver::ScriptEvent head_;
};

// Hands each input the program reads to the page, which keeps the session.
class PageLog final : public driver::InputLog {
 public:
  void Input(std::int64_t time, const screen::InputEvent& input) override {
    JsSessionLine(replay::FormatScriptLine(time, input).c_str());
  }
};

// The session to go on from, read whole and checked first: a script that does not parse is
// refused, and the page starts afresh.
std::optional<std::string> SessionScript(bool& catchUp) {
  int mode = 0;
  char* text = JsSessionScript(&mode);
  if (text == nullptr) return std::nullopt;
  std::string script(text);
  std::free(text);
  catchUp = mode != 0;
  std::istringstream in(script);
  try {
    replay::Script(in, true).Check();
  } catch (const replay::ScriptError& error) {
    JsSessionRefused(quib::Printable(error.what()).c_str());
    return std::nullopt;
  }
  return script;
}

// The page's console is its standard error; a script's bytes in the message are escaped there too.
int Fail(const std::string& what) {
  std::cerr << "quib: " << quib::Printable(what) << "\n";
  return 1;
}

}  // namespace

int main() {
  try {
    platform::web::WebFrontEnd page;
    bool catchUp = false;
    const std::optional<std::string> session = SessionScript(catchUp);
    std::istringstream sessionInput(session.value_or(""));
    std::optional<replay::Script> script;
    if (session) script.emplace(sessionInput, true);
    std::optional<HandOverAt> handOver;
    // In whole 10 us steps, as every program time is.
    if (script) handOver.emplace(*script, std::llround(std::max(0.0, JsSessionUntil()) * 100) * 10);
    PageLog log;
    shell::StartingState starting;
    starting.language = shell::LanguageNamed(page.Language()).value_or(shell::Language::Japanese);
    starting.timeOfDay = top::StartingTimeOfDay(page, script ? &*script : nullptr);
    JsSessionLine(replay::FormatClockLine(starting.timeOfDay).c_str());
    const top::Ending ending =
        top::RunProgram(page, {.script = handOver ? &*handOver : nullptr, .record = &log, .catchUp = catchUp}, starting);
    if (ending.status != 0) return Fail(ending.error);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
