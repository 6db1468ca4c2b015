// The language the program's texts are shown in, and a text written in each of them.
#pragma once

#include <optional>
#include <string_view>

namespace shell {

// Japanese is the program's own; English is shown on request, in the same cells.
enum class Language { Japanese, English };

// One text in both languages, written side by side in the screen that shows it. Where the text
// must cover the one before it, the English is as many half-width characters as the Japanese has cells.
struct Text {
  std::string_view ja;
  std::string_view en;

  constexpr std::string_view In(Language language) const { return language == Language::English ? en : ja; }
};

// The language of a code as the command line, QUIB_LANG and the page's address give it: "ja" or "en".
constexpr std::optional<Language> LanguageNamed(std::string_view code) {
  if (code == "ja") return Language::Japanese;
  if (code == "en") return Language::English;
  return std::nullopt;
}

}  // namespace shell
