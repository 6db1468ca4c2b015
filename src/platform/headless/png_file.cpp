// PNG files through libpng.
#include "platform/headless/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform::headless {

using screen::Frame;
using screen::Rgb;

bool WritePng(const Frame& frame, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // Stays null if either struct fails, so one test below covers both.
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Built before setjmp, so that an error jump does not skip its destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width) * 3);
  bool written = false;
  // A libpng error inside the block jumps back here with a nonzero value and goes on to the
  // cleanup, with written still false.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const Rgb c = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
        // Each cast keeps the low eight bits: 0x123456 gives 0x12, 0x34, 0x56.
        row[3 * x] = static_cast<png_byte>(c >> 16);
        row[3 * x + 1] = static_cast<png_byte>(c >> 8);
        row[3 * x + 2] = static_cast<png_byte>(c);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  // fclose comes first so that the file is closed even after an error; a failed final flush also
  // returns false.
  return std::fclose(file) == 0 && written;
}

}  // namespace platform::headless
