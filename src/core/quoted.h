// Texts in double quotes, as the trace writes them and the script reads them back: one pair of
// functions, so that a text the trace shows can be pasted into a script as it stands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quib {

// The text in double quotes, with \" and \\ for a quote and a backslash inside, and \n, \t and
// \r for the line breaks and tabs that a line of either file cannot hold.
std::string Quote(std::string_view text);

// The quoted text that starts at `at` (after any spaces), read back as Quote wrote it; `end` is
// set just past its closing quote. Nothing when no quote opens there, an escape is unknown, or the
// quote is not closed.
std::optional<std::string> Unquote(std::string_view line, std::size_t at, std::size_t& end);

// The text as a message may show it on a terminal: each control character (C0, DEL and C1) and
// each byte that is not part of well-formed UTF-8 written as \xNN (escape as \e), every other
// character as it is. A byte of a file that a message quotes can so neither retitle nor recolour
// the terminal, nor garble the line around it; a text already made printable stays as it is.
std::string Printable(std::string_view text);

}  // namespace quib
