// Opening a script file, which holds either a script or a link to one: the page shares a session
// as a link whose fragment is the script, deflated and in base64url, and the same text in a file
// plays as the script it carries.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "replay/script.h"

namespace replay {

// The most a link's script may inflate to: far more than an hour of play, and little enough that
// a small link made to inflate without end cannot take the memory.
inline constexpr std::size_t MostLinkScript = std::size_t{64} << 20;

// The script a file's content holds. Content that is one word once the white space around it is
// left out is a link: its text, or a whole link, whose text is what follows its first #. Anything
// else is a script as it is (every script line that does something has a space). Throws
// ScriptError naming the file as `name` for a link that is not base64url, does not inflate, or
// inflates past MostLinkScript.
std::string ScriptOfFileText(std::string content, const std::string& name);

// The script of the file at the path, read whole: ReadScriptFile, then ScriptOfFileText.
std::string OpenScriptFile(const std::string& path, FileIdentity* identity = nullptr);

// The script of a link's text: base64url (RFC 4648, padded or not) of the raw DEFLATE stream
// (RFC 1951) of the script's UTF-8 text. Throws ScriptError with what is wrong, naming nothing.
std::string ScriptOfLinkText(std::string_view text);

}  // namespace replay
