// Pictures of the client area as 0xRRGGBB pixels: read from PNG snapshots, kept as PNG, compared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows top to bottom

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Throws std::runtime_error when the file cannot be read.
Picture LoadPng(const std::string& path);
// Throws std::runtime_error when the file cannot be written.
void SavePng(const Picture& picture, const std::string& path);

// Empty when the pictures are equal; otherwise says how they differ: the sizes, or the first
// differing pixel in reading order with both colours and the count of differing pixels.
std::string Difference(const Picture& actual, const Picture& expected);

}  // namespace test_support
