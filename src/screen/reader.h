// What a screen reader is told: the texts on screen, each as it changes, from the services.
#pragma once

#include <string_view>

#include "art/regions.h"

namespace screen {

// The row of cells the games write their messages on: what stands there is announced as a status.
inline constexpr int StatusRow = art::MessageRow;

// A front end's way to a screen reader. Each call is one change a person would see, given once:
// the services call nothing when a text is written again as it was.
class Reader {
 public:
  // The calculator's display shows the text ("ERR" included).
  virtual void DisplayChanged(std::string_view text) = 0;
  // The text cells of one row now read so (blanks at either end trimmed; empty when none is
  // left). The status row is the message line.
  virtual void RowChanged(int row, std::string_view text) = 0;
  // A piece of a game (a square, a card, a reel, a menu title) now reads so. `name` is the
  // piece's for as long as its game is shown ("d3"); `text` says it whole ("d3, red"); an empty
  // text takes the piece away, as its game leaves the screen.
  virtual void PieceChanged(std::string_view name, std::string_view text) = 0;
  // A button is on screen with this label, where a press at the middle of `place` presses it;
  // none (nullptr) when it leaves the screen.
  virtual void ButtonChanged(std::string_view label, const art::Rect* place) = 0;
  // The keyboard's cursor now stands on the named piece, or the button of that label (a menu
  // title); an empty name when it stands on none.
  virtual void FocusChanged(std::string_view name) = 0;
  // A change of a piece that a person would notice wherever they look (a reel comes to rest, a
  // disc is laid or turned), said whole ("reel 1, cherries"), once, right after PieceChanged has
  // told it; the piece with the focus is never announced, as the focus tells it.
  virtual void Announce(std::string_view text) = 0;

 protected:
  ~Reader() = default;
};

}  // namespace screen
