// What a screen reader is told: the texts on screen, each as it changes, from the services.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "art/pieces.h"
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
  // left). The status row is the message line: each new text of it is a message, said once.
  virtual void RowChanged(int row, std::string_view text) = 0;
  // The game area's pieces now stand in this table (reversi's board, the pairs table), or in none
  // (nullptr); its name and headers as the reader says them.
  struct Table {
    std::string name;
    std::vector<std::string> rowHeaders{}, columnHeaders{};
  };
  virtual void TableChanged(const Table* table) = 0;
  // A piece of a game (a square, a card, a reel) now reads so. `piece.name` is the piece's for as
  // long as its game is shown ("d3"); `text` says it whole ("d3, red"); an empty text takes the
  // piece away, as its game leaves the screen. A press at the middle of its place presses it.
  virtual void PieceChanged(const art::PieceState& piece, std::string_view text) = 0;
  // A button is on screen with this label, said as `name`, where a press at the middle of `place`
  // presses it; none (nullptr) when it leaves the screen. `usable` says whether a press there does
  // anything now (the caps do nothing while a game has the window).
  virtual void ButtonChanged(std::string_view label, std::string_view name, const art::Rect* place, bool usable) = 0;
  // The keyboard's cursor now stands on the named piece, or the button of that label (a menu
  // title); an empty name when it stands on none.
  virtual void FocusChanged(std::string_view name) = 0;
  // A change that a person would notice wherever they look (a reel comes to rest, a disc is laid
  // or turned, a card is turned up), said whole ("reel 1, cherries"), once, right after
  // PieceChanged has told it, the focused piece's too: readers do not speak a changed name of a
  // cell or an item. Also the state of the game, when a key asks for it.
  virtual void Announce(std::string_view text) = 0;

 protected:
  ~Reader() = default;
};

}  // namespace screen
