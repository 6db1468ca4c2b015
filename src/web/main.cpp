// The page: the calculator and its games in a browser's canvas, going on from a kept or shared session.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "core/quoted.h"
#include "driver/driver.h"
#include "platform/web/web_front_end.h"
#include "replay/script.h"
#include "screen/services.h"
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
  replay::Script check(in, true);
  try {
    while (check.Peek().kind != screen::ScriptEvent::HandOver &&
           !(check.Peek().kind == screen::ScriptEvent::Input && check.Peek().input.kind == screen::InputEvent::Close)) {
      check.Pop();
    }
  } catch (const replay::ScriptError& error) {
    JsSessionRefused(quib::Printable(error.what()).c_str());
    return std::nullopt;
  }
  return script;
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
    JsSessionLine(replay::FormatClockLine(script ? script->TimeOfDay() : page.LaunchTimeOfDay()).c_str());
    driver::Driver driver(page, {.script = script ? &*script : nullptr, .record = &log, .catchUp = catchUp});
    screen::Services services(driver);
    shell::StartingState starting;
    starting.language = shell::LanguageNamed(page.Language()).value_or(shell::Language::Japanese);
    top::Run(services, starting);
  } catch (const std::exception& error) {
    // The page's console is its standard error; a script's bytes in the message are escaped there too.
    std::cerr << "quib: " << quib::Printable(error.what()) << "\n";
    return 1;
  }
}
