// --lang, which quib and quib-replay take alike: the language the program's texts are shown in.
#pragma once

#include <optional>
#include <string>

#include "shell/language.h"

namespace top {

// The option's name, its value as a usage line writes it, and what a missing value is told as needing.
inline constexpr const char* LanguageOption = "lang";
inline constexpr const char* LanguageValue = "=ja|en";
inline constexpr const char* LanguageNeeds = "ja or en";

// Why a value of --lang is refused, or nothing when it names a language (shell::LanguageNamed).
inline std::optional<std::string> RefusedLanguage(const std::string& code) {
  if (shell::LanguageNamed(code)) return std::nullopt;
  return std::string("--") + LanguageOption + ": unknown language '" + code + "' (" + LanguageNeeds + ")";
}

}  // namespace top
