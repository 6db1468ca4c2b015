// The calculator and menu pictures and the pressed key caps.
#pragma once

#include <string>

#include "image.h"

namespace artgen {

enum class KeyKind { Plain, Clear, Game };

struct KeyDef {
  std::u32string label;
  int column;  // 0 to 4
  int row;     // 0 to 3
  KeyKind kind;
};

// The nineteen keys in pressed-cap order: 0-9, point, plus, minus, multiply,
// divide, equals, AC, C, D<=>G.
extern const KeyDef Keys[19];

art::Rect KeyRect(const KeyDef& key);

// Both pictures in window coordinates (320 x 128).
Image CalculatorPicture();
Image MenuPicture(const Image& titles);
// The 24 x 16 pressed cap of key n, on the checkerboard its key stands on.
Image PressedCap(int n);

}  // namespace artgen
