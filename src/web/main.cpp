// The page: the calculator and its games in a browser's canvas, going on from a kept or shared session.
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
void JsSessionLine(const char* line);
void JsSessionRefused(const char* why);
}

namespace {

// Hands each input the program reads to the page, which keeps the session.
class PageLog final : public screen::InputLog {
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
    screen::WebFrontEnd page;
    bool catchUp = false;
    const std::optional<std::string> session = SessionScript(catchUp);
    std::istringstream sessionInput(session.value_or(""));
    std::optional<replay::Script> script;
    if (session) script.emplace(sessionInput, true);
    PageLog log;
    JsSessionLine(replay::FormatClockLine(top::StartingTimeOfDay(page, script ? &*script : nullptr)).c_str());
    shell::StartingState starting;
    starting.language = shell::LanguageNamed(page.Language()).value_or(shell::Language::Japanese);
    const top::Ending ending =
        top::RunProgram(page, {.script = script ? &*script : nullptr, .record = &log, .catchUp = catchUp}, starting);
    if (ending.status != 0) return Fail(ending.error);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
