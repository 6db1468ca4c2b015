// Script files that hold a link: base64url decoded by hand, inflated by zlib, within a bound.
#include "replay/script_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "replay/script.h"

namespace replay {

namespace {

constexpr std::string_view Spaces = " \t\n\r\f\v";

// The character of the text that starts at `at`, whole: a UTF-8 sequence is quoted as one.
std::string CharacterAt(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return std::string(text.substr(at, end - at));
}

// The value of a base64url digit, or -1.
int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

std::vector<unsigned char> DecodeBase64Url(std::string_view text) {
  // Padding is not written, but a link that has it is taken: up to two = at the very end.
  std::size_t digits = text.size();
  while (digits > 0 && text.size() - digits < 2 && text[digits - 1] == '=') --digits;
  std::vector<unsigned char> bytes;
  bytes.reserve(digits / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int value = DigitValue(text[i]);
    if (value < 0) throw ScriptError("\"" + CharacterAt(text, i) + "\" is not base64url (A-Z a-z 0-9 - _)");
    bits = (bits << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<unsigned char>(bits >> held));
    }
  }
  // A last group of one digit holds no whole byte: the text was cut.
  if (digits % 4 == 1) throw ScriptError("the base64url is cut short");
  return bytes;
}

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  ~Inflater() { inflateEnd(&stream_); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  std::string Inflate(const std::vector<unsigned char>& bytes) {
    std::string out;
    std::array<unsigned char, 65536> buffer{};
    std::size_t fed = 0;
    for (;;) {
      // zlib counts its input in unsigned ints: a larger input goes in by parts.
      if (stream_.avail_in == 0 && fed < bytes.size()) {
        const std::size_t part = std::min<std::size_t>(bytes.size() - fed, UINT_MAX / 2);
        stream_.next_in = const_cast<unsigned char*>(bytes.data() + fed);
        stream_.avail_in = static_cast<uInt>(part);
        fed += part;
      }
      stream_.next_out = buffer.data();
      stream_.avail_out = static_cast<uInt>(buffer.size());
      const int result = inflate(&stream_, Z_NO_FLUSH);
      const std::size_t produced = buffer.size() - stream_.avail_out;
      if (out.size() + produced > MostLinkScript) {
        throw ScriptError("it inflates to more than " + std::to_string(MostLinkScript >> 20) + " MiB");
      }
      out.append(reinterpret_cast<const char*>(buffer.data()), produced);
      if (result == Z_STREAM_END) {
        if (stream_.avail_in != 0 || fed < bytes.size()) throw ScriptError("bytes follow the end of its deflate stream");
        return out;
      }
      if (result == Z_MEM_ERROR) throw std::bad_alloc();
      if (result == Z_DATA_ERROR || result == Z_NEED_DICT) {
        throw ScriptError(std::string("it does not inflate: ") + (stream_.msg != nullptr ? stream_.msg : "not deflate"));
      }
      // No more input and no more output: the stream stops before its last block ends.
      if (result == Z_BUF_ERROR || (produced == 0 && stream_.avail_in == 0 && fed == bytes.size())) {
        throw ScriptError("its deflate stream is cut short");
      }
    }
  }

 private:
  z_stream stream_{};
};

}  // namespace

std::string ScriptOfLinkText(std::string_view text) { return Inflater().Inflate(DecodeBase64Url(text)); }

std::string ScriptOfFileText(std::string content, const std::string& name) {
  if (content.starts_with(ByteOrderMark)) content.erase(0, ByteOrderMark.size());
  const std::size_t first = content.find_first_not_of(Spaces);
  if (first == std::string::npos) return content;
  const std::size_t last = content.find_last_not_of(Spaces);
  const std::string_view word = std::string_view(content).substr(first, last + 1 - first);
  if (word.find_first_of(Spaces) != std::string_view::npos) return content;
  // A whole link pasted as it is: its text is its fragment.
  const std::size_t hash = word.find('#');
  const std::string_view text = hash == std::string_view::npos ? word : word.substr(hash + 1);
  try {
    return ScriptOfLinkText(text);
  } catch (const ScriptError& error) {
    throw ScriptError("cannot read " + name + " as a link: " + error.what());
  }
}

std::string OpenScriptFile(const std::string& path, FileIdentity* identity) {
  return ScriptOfFileText(ReadScriptFile(path, identity), path);
}

}  // namespace replay
