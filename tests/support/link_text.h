// A script as the page shares it: the raw DEFLATE stream of its text in base64url, unpadded, made
// with zlib as the browser's CompressionStream("deflate-raw") makes it.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace test_support {

// Turns a script into link text in two steps: Deflated compresses it in one zlib call, and
// Base64Url writes the bytes as characters that can stand in a URL. LinkTextOf chains the two. A
// zlib failure is thrown as std::runtime_error.
inline std::string Deflated(std::string_view text) {
  z_stream stream{};
  // Negative window bits ask zlib for a raw stream, without its header and checksum.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // The bound is large enough for a single deflate call with Z_FINISH to complete.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  // Thrown only after deflateEnd, so the stream is freed on failure too.
  if (result != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

inline std::string Base64Url(std::string_view bytes) {
  static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned group = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      group = group << 8 | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0U);
    }
    // n bytes give n + 1 digits and no padding: the single byte "M" becomes "TQ".
    for (std::size_t j = 0; j <= n; ++j) out += Digits[(group >> (18 - 6 * j)) & 63];
  }
  return out;
}

inline std::string LinkTextOf(std::string_view script) { return Base64Url(Deflated(script)); }

}  // namespace test_support
