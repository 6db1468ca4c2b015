// What a screen reader is told: the texts on screen, each as it changes, from the services.
#pragma once

#include <string_view>

namespace screen {

// The row of cells the games write their messages on: what stands there is announced as a status.
inline constexpr int StatusRow = 6;

// A front end's way to a screen reader. Each call is one change a person would see, given once:
// the services call nothing when a text is written again as it was.
class Reader {
 public:
  // The calculator's display shows the text ("ERR" included).
  virtual void DisplayChanged(std::string_view text) = 0;
  // The text cells of one row now read so (blanks at either end trimmed; empty when none is
  // left). The status row is the message line.
  virtual void RowChanged(int row, std::string_view text) = 0;

 protected:
  ~Reader() = default;
};

}  // namespace screen
