// UTF-8 read and written a character at a time, for the text cells, the display and the build's
// glyph tool alike.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// The characters of a UTF-8 text; malformed bytes come out as U+FFFD one at a time.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(char32_t ch);

}  // namespace screen
