// One client-area image from the canvas, the text layer and the display box; every front end shows it
// (the window, the page and the headless one).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/canvas.h"
#include "screen/fonts.h"
#include "screen/text_layer.h"

namespace screen {

// A rectangle of client pixels, both corners included.
struct Area {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Everything the window can show.
inline constexpr Area WholeWindow{0, 0, CanvasWidth - 1, CanvasHeight - 1};

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
};

class Compositor {
 public:
  explicit Compositor(const Fonts& fonts) : fonts_(fonts) {}

  void Compose(const Canvas& canvas, const TextLayer& text, std::string_view display, int width, int height,
               Frame& frame, const Area& area = WholeWindow);

 private:
  const Fonts& fonts_;
  std::string renderedText_;
  bool rendered_ = false;
  DisplayImage displayImage_{};
};

}  // namespace screen
