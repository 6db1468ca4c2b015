// PNG output for the icon and the contact sheet, through SDL2_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace artgen {

// A true-colour picture with alpha, for output only.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB

  RgbaImage(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  void Set(int x, int y, std::uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = c;
  }
  void Fill(int x, int y, int w, int h, std::uint32_t c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
};

std::uint32_t Argb(std::uint8_t colour);

// Scales an indexed picture up by a whole factor; Clear pixels become transparent.
RgbaImage Upscale(const Image& img, int factor);
void WritePng(const std::string& path, const RgbaImage& img);
// A 32-bit BMP with alpha: the window's icon, which SDL reads without an image library.
void WriteBmp32(const std::string& path, const RgbaImage& img);

}  // namespace artgen
