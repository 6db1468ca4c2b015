// A game's pieces as the screens copy them, told to the reader once a change.
#include "screen/piece_watch.h"

#include <optional>
#include <string>
#include <utility>

#include "screen/palette.h"

namespace screen {

// Turns the bitmap copies, boxes and texts a game draws into named pieces and passes their changes
// to the reader. A copy that brings a panel's picture makes that panel current through Show; other
// copies are put to the current panel, and Tell drops what is already known and records the rest
// in told_. Recording goes on while the window is narrow, but the game area's pieces and buttons
// reach the reader only while wide_ is set. A reel's symbol waits in resting_ until a repeated
// copy or other drawing shows that the reel stands.
void PieceWatch::Copied(art::BitmapId bitmap, const art::Rect& source, int x, int y) {
  // The calculator's picture, alone or with the menu's, brings the caps; they stay.
  if (!capsShown_ && bitmap == art::BitmapId::Artwork && x == 0 && y == 0 &&
      (source.y == art::CalculatorPicture.y || source.y == art::MenuPicture.y) && source.x == 0 &&
      source.w >= art::NarrowClientWidth) {
    capsShown_ = true;
    TellCaps();
  }
  // Panels come before the test for a covered game area: a panel's own picture may cover that area
  // too, and would otherwise end the game it opens.
  for (const art::Panel* panel : panels_) {
    if (panel->CopiedBy(bitmap, source, x, y)) {
      Show(panel);
      return;
    }
  }
  // Anything else over the whole game area (the calculator's picture as the window narrows) ends
  // the game's pieces too.
  if (bitmap == art::BitmapId::Artwork && x <= art::GameArea.x && y <= art::GameArea.y &&
      x + source.w >= art::GameArea.x + art::GameArea.w && y + source.h >= art::GameArea.y + art::GameArea.h) {
    Show(nullptr);
    return;
  }
  if (panel_ == nullptr) return;
  if (const art::Reels* reels = panel_->reels; reels != nullptr) {
    if (bitmap == art::BitmapId::Reel) {
      for (int reel = 0; reel < reels->count; ++reel) {
        const art::Rect window = reels->window(reel);
        if (window.x == x && window.y == y && source.w == window.w && source.h == window.h) {
          Reel(reel, source.y);
          return;
        }
      }
    }
    // A STOP pressed during the spin is no end of it.
    if (bitmap != art::BitmapId::Sprite || source.x != reels->pressedStop.x || source.y != reels->pressedStop.y) {
      Settle();
    }
  }
  if (panel_->drawn == nullptr) return;
  if (std::optional<art::PieceState> piece = panel_->drawn(bitmap, source, x, y)) Tell(*piece);
}

// A symbol seen whole is held back at first, since the next copy may move past it. A second copy
// with the same top proves the reel stands and tells the symbol at once; a top between symbols
// drops the held one and tells that the reel spins.
void PieceWatch::Reel(int reel, int top) {
  const art::Reels& reels = *panel_->reels;
  const auto i = static_cast<std::size_t>(reel);
  const std::string_view symbol = reels.wholeSymbol(top);
  const bool again = reelTop_[i] == top;
  reelTop_[i] = top;
  if (symbol.empty()) {
    resting_[i] = {};
    Tell({reels.name(reel), std::string(reels.spinning), reels.window(reel)});
  } else if (again) {
    resting_[i] = {};
    Tell({reels.name(reel), std::string(symbol), reels.window(reel)});
  } else {
    resting_[i] = symbol;
  }
}

// Show sizes resting_ by the panel's reels and leaves it empty without them, so the loop body runs
// only where panel_->reels is set.
void PieceWatch::Settle() {
  for (std::size_t reel = 0; reel < resting_.size(); ++reel) {
    std::string_view& symbol = resting_[reel];
    if (symbol.empty()) continue;
    const int r = static_cast<int>(reel);
    Tell({panel_->reels->name(r), std::string(symbol), panel_->reels->window(r)});
    symbol = {};
  }
}

void PieceWatch::Boxed(bool filled, int x1, int y1, int x2, int y2, int colour) {
  // Comes before the filter, because even an outline or a coloured box ends the spin.
  Settle();
  if (!filled || colour != Black || panel_ == nullptr || panel_->filledBlack == nullptr) return;
  if (std::optional<art::PieceState> piece = panel_->filledBlack(x1, y1, x2, y2)) Tell(*piece);
}

void PieceWatch::Show(const art::Panel* panel) {
  // Must run while told_, offered_ and panel_ still describe the old panel, as it withdraws
  // exactly those from the reader.
  TellAll(false);
  told_.clear();
  const std::size_t reels = panel != nullptr && panel->reels != nullptr ? static_cast<std::size_t>(panel->reels->count) : 0;
  reelTop_.assign(reels, std::nullopt);
  resting_.assign(reels, {});
  offered_ = {};
  taken_ = 0;
  panel_ = panel;
  // Follows the change of panel_, which decides the caps that are usable.
  if (capsShown_) TellCaps();
  if (const art::Table* table = panel != nullptr ? panel->table : nullptr) {
    Reader::Table words{.name = Say(table->name)};
    for (int row = 0; row < table->rows; ++row) words.rowHeaders.push_back(Say(table->rowHeader(row)));
    for (int column = 0; column < table->columns; ++column) words.columnHeaders.push_back(Say(table->columnHeader(column)));
    reader_.TableChanged(&words);
  } else {
    reader_.TableChanged(nullptr);
  }
  if (wide_ && panel != nullptr) TellButtons(panel->buttons, true);
  if (panel != nullptr && panel->firstPieces != nullptr) {
    for (const art::PieceState& piece : panel->firstPieces()) Tell(piece);
  }
  // The cursor's place is read again against the new pieces.
  cursor_.reset();
  // Cleared here because a following Cursor call without a cursor equals the reset cursor_ and
  // returns early, which would leave the old piece in focus.
  if (!focus_.empty()) {
    focus_.clear();
    reader_.FocusChanged(focus_);
  }
}

// Keeps only a view of the buttons, so the caller's array must outlive it, until the next Offer or
// Show.
void PieceWatch::Offer(std::span<const art::Button> buttons) {
  if (wide_) TellButtons(offered_, false);
  offered_ = buttons;
  if (wide_) TellButtons(offered_, true);
}

void PieceWatch::TellButtons(std::span<const art::Button> buttons, bool shown) {
  for (const art::Button& button : buttons) {
    reader_.ButtonChanged(button.label, Say(art::ButtonName(button)), shown ? &button.place : nullptr, true);
  }
}

// The caps work on the calculator alone; a panel may leave some working (the menu, the game key,
// which takes the window back to the calculator).
void PieceWatch::TellCaps() {
  for (const art::Button& button : art::CapButtons) {
    // A cap is usable when its middle lies in the panel's usable area; a panel that gives no such
    // area leaves none usable.
    const bool usable = panel_ == nullptr ||
                        (panel_->usableCaps != nullptr &&
                         panel_->usableCaps->Contains(button.place.x + button.place.w / 2, button.place.y + button.place.h / 2));
    reader_.ButtonChanged(button.label, Say(art::ButtonName(button)), &button.place, usable);
  }
}

void PieceWatch::Widened(bool wide) {
  if (wide == wide_) return;
  // TellAll does nothing unless wide_ is set, so pieces are withdrawn before the flag falls and
  // brought back after it rises.
  if (!wide) TellAll(false);
  wide_ = wide;
  if (wide) TellAll(true);
}

// Every piece and button of the game area comes into sight, or goes out of it.
void PieceWatch::TellAll(bool shown) {
  if (!wide_) return;
  for (const auto& [name, piece] : told_) {
    reader_.PieceChanged(piece, shown ? Joined(name, piece.shows) : std::string());
  }
  if (panel_ != nullptr) TellButtons(panel_->buttons, shown);
  TellButtons(offered_, shown);
}

void PieceWatch::Tell(const art::PieceState& piece) {
  // A known piece keeps the row and place it was first told with; only what it shows is replaced.
  auto [at, added] = told_.try_emplace(piece.name, piece);
  std::string was;
  if (!added) {
    if (at->second.shows == piece.shows) return;
    was = std::exchange(at->second.shows, piece.shows);
  }
  const std::string_view taken = panel_ != nullptr ? panel_->taken : std::string_view();
  // Counts a change into the taken state, even while narrow. A piece first told as taken does not
  // count, so a starting layout with gaps leaves the count at 0.
  if (!added && !taken.empty() && was != taken && piece.shows == taken) ++taken_;
  if (!wide_) return;
  const std::string text = Joined(piece.name, piece.shows);
  reader_.PieceChanged(piece, text);
  if (!added && panel_ != nullptr && panel_->noticed != nullptr && panel_->noticed(was, piece.shows)) {
    reader_.Announce(text);
  }
}

void PieceWatch::Cursor(const std::optional<Area>& cursor) {
  if (cursor.has_value() == cursor_.has_value() &&
      (!cursor || (cursor->x1 == cursor_->x1 && cursor->y1 == cursor_->y1 && cursor->x2 == cursor_->x2 &&
                   cursor->y2 == cursor_->y2))) {
    return;
  }
  cursor_ = cursor;
  std::string focus = cursor ? PieceAt((cursor->x1 + cursor->x2) / 2, (cursor->y1 + cursor->y2) / 2) : "";
  // A cursor that moves within one piece or button causes no new focus message.
  if (focus == focus_) return;
  focus_ = std::move(focus);
  reader_.FocusChanged(focus_);
}

// The piece under a window point, or the panel's button there (the menu's titles).
std::string PieceWatch::PieceAt(int x, int y) const {
  if (panel_ == nullptr) return {};
  for (const auto& [name, piece] : told_) {
    // A piece with a negative row never takes the focus.
    if (piece.row >= 0 && piece.place.Contains(x, y)) return name;
  }
  for (const art::Button& button : panel_->buttons) {
    // The label, not the spoken name, is what TellButtons also hands the reader to identify the
    // button.
    if (button.place.Contains(x, y)) return std::string(button.label);
  }
  return {};
}

std::string PieceWatch::State(std::span<const std::string> rows) const {
  if (panel_ == nullptr || panel_->state == nullptr) return {};
  std::string said;
  bool first = true;
  for (const art::StatePart& part : panel_->state(told_, taken_)) {
    // The panel's row numbers index rows unchecked, so the caller must pass enough rows for each
    // one the panel names.
    const std::string text = part.row >= 0 ? Named(part.row, rows[static_cast<std::size_t>(part.row)])
                                           : Say(part.word) + ' ' + part.value;
    said = first ? text : Joined(said, text);
    first = false;
  }
  return said;
}

std::string PieceWatch::Named(int row, const std::string& text) const {
  const std::string_view name = panel_ != nullptr && panel_->rowName != nullptr ? panel_->rowName(row) : "";
  // An empty row stays empty rather than being read as a bare name; name "bet" with text "1" gives
  // "bet 1".
  if (name.empty() || text.empty()) return text;
  return Say(name) + ' ' + text;
}

std::string PieceWatch::Say(std::string_view english) const {
  if (english_) return std::string(english);
  // A panel's numbered names first (a card by its row and column, a reel), then the words.
  for (const art::Panel* panel : panels_) {
    if (panel->japanese == nullptr) continue;
    if (std::string said = panel->japanese(english); !said.empty()) return said;
  }
  for (const art::Translation& word : art::ReaderWords) {
    if (word.en == english) return std::string(word.ja);
  }
  // Searches every panel, not just the one shown, so a word that two panels translate differently
  // takes the earlier panel's translation.
  for (const art::Panel* panel : panels_) {
    for (const art::Translation& word : panel->words) {
      if (word.en == english) return std::string(word.ja);
    }
  }
  // Text without an entry comes back unchanged, which lets State pass phrases already translated
  // through Joined again.
  return std::string(english);
}

std::string PieceWatch::Joined(std::string_view name, std::string_view shows) const {
  if (shows.empty()) return Say(name);
  return Say(name) + (english_ ? ", " : "、") + Say(shows);
}

}  // namespace screen
