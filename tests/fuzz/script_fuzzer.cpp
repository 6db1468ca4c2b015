// libFuzzer target: quib-replay's script reader, fed a line at a time as a pipe feeds it, must
// take any text without crashing or hanging, and reject a malformed line by its number; read as
// a file, a link's text must inflate within its bound to a script read the same way, or be refused;
// and every message it gives must print as a terminal can take it.
#include <locale.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/quoted.h"
#include "replay/script.h"
#include "replay/script_file.h"

namespace {

// Hands the text over one line at a time, as an interactive player writes it.
class LineByLine final : public std::streambuf {
 public:
  explicit LineByLine(std::string_view text) : text_(text) {}
  std::size_t LinesGiven() const { return lines_; }

 protected:
  int_type underflow() override {
    if (next_ >= text_.size()) return traits_type::eof();
    const std::size_t end = text_.find('\n', next_);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end + 1;
    line_.assign(text_.substr(next_, stop - next_));
    next_ = stop;
    ++lines_;
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(line_[0]);
  }

 private:
  std::string_view text_;
  std::string line_;
  std::size_t next_ = 0;
  std::size_t lines_ = 0;
};

[[noreturn]] void Fault(const std::string& what) {
  std::fprintf(stderr, "script reader fault: %s\n", what.c_str());
  std::abort();
}

// A message as the programs print it reaches a terminal whole: it decodes as UTF-8 (C's own
// decoder, in the C.UTF-8 locale) with no control character in it, and printing it again changes
// nothing.
void CheckPrintable(const std::string& message) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (utf8 == nullptr) Fault("no C.UTF-8 locale");
  const std::string shown = quib::Printable(message);
  if (quib::Printable(shown) != shown) Fault("\"" + shown + "\" is made printable again differently");
  const locale_t previous = uselocale(utf8);
  std::mbstate_t state{};
  for (std::size_t at = 0; at < shown.size();) {
    wchar_t character = 0;
    const std::size_t length = std::mbrtowc(&character, shown.data() + at, shown.size() - at, &state);
    if (length == 0 || length > shown.size() - at || std::iswcntrl(static_cast<wint_t>(character))) {
      uselocale(previous);
      Fault("the message \"" + shown + "\" holds a control character or is not UTF-8 at byte " + std::to_string(at));
    }
    at += length;
  }
  uselocale(previous);
}

void CheckScript(std::string_view text) {
  const std::size_t size = text.size();
  LineByLine lines(text);
  std::istream in(&lines);
  replay::Script script(in);
  std::int64_t last = -1;
  try {
    script.TimeOfDay();
    // Every script ends in a close: at its own close line, or at the time of its last line.
    for (std::size_t events = 0;; ++events) {
      const driver::ScriptEvent& event = script.Peek();
      if (event.time < last) Fault("events out of time order");
      last = event.time;
      if (event.kind == driver::ScriptEvent::Input && event.input.kind == screen::InputEvent::Close) break;
      script.Pop();
      // Each line gives at most three events: a bound on the work a script can ask for.
      if (events > 3 * size + 3) Fault("more events than the script has lines");
    }
  } catch (const replay::ScriptError& error) {
    const std::string message = error.what();
    CheckPrintable(message);
    const std::string expected = "line " + std::to_string(lines.LinesGiven()) + ": ";
    if (!message.starts_with(expected)) Fault("\"" + message + "\" does not name the last line read, " + expected);
  }
}

}  // namespace

// The text as a pipe feeds it, and as a file holds it: a file of one word is a link, whose script
// is read the same way once inflated, or refused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckScript(text);
  try {
    const std::string script = replay::ScriptOfFileText(std::string(text), "the file");
    if (script.size() > std::max(size, replay::MostLinkScript)) Fault("a link inflated past its bound");
    if (script != text) CheckScript(script);
  } catch (const replay::ScriptError& error) {
    // A link that does not inflate is refused, in one line.
    CheckPrintable(error.what());
  }
  return 0;
}
