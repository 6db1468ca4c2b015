// A game's pieces as the screens copy them, told to the reader once a change.
#include "screen/piece_watch.h"

#include <utility>

#include "screen/palette.h"

namespace screen {

// Sorts each copy by what it means, and the order of the tests matters: a new panel first, then a
// picture covering the whole game area, then a reel, and last a single piece. The first three
// return, so a copy is counted as one of them only.
void PieceWatch::Copied(art::BitmapId bitmap, const art::Rect& source, int x, int y) {
  const art::Panel panel = art::PanelAt(bitmap, source, x, y);
  // The calculator's picture, alone or with the menu's, brings the caps; they stay.
  if (!capsShown_ && bitmap == art::BitmapId::Artwork && x == 0 && y == 0 &&
      (source.y == art::CalculatorPicture.y || source.y == art::MenuPicture.y) && source.x == 0 &&
      source.w >= art::NarrowClientWidth) {
    // Set once and never cleared here, so the cap buttons are told a single time, whatever the
    // window's width.
    capsShown_ = true;
    for (const art::Button& button : art::CapButtons) reader_.ButtonChanged(button.label, &button.place);
  }
  if (panel != art::Panel::None) {
    Show(panel);
    return;
  }
  // Anything else over the whole game area (the calculator's picture as the window narrows) ends
  // the game's pieces too.
  if (bitmap == art::BitmapId::Artwork && x <= art::GameArea.x && y <= art::GameArea.y &&
      x + source.w >= art::GameArea.x + art::GameArea.w && y + source.h >= art::GameArea.y + art::GameArea.h) {
    Show(art::Panel::None);
    return;
  }
  // A reel's copy returns before Settle, so drawing one reel does not end the waiting of the
  // others.
  if (std::optional<int> reel = art::ReelDrawn(panel_, bitmap, source, x, y)) {
    Reel(*reel, source.y);
    return;
  }
  // A STOP pressed during the spin is no end of it.
  if (bitmap != art::BitmapId::Sprite || source.x != art::StopPressedSprite.x || source.y != art::StopPressedSprite.y) {
    // Comes before the piece below is told, so the reader hears where the reels stopped before
    // what followed from it.
    Settle();
  }
  if (std::optional<art::PieceState> piece = art::PieceDrawn(panel_, bitmap, source, x, y)) Tell(piece->name, piece->shows);
}

void PieceWatch::Reel(int reel, int top) {
  const auto i = static_cast<std::size_t>(reel);
  const std::string_view symbol = art::WholeSymbol(top);
  // Must be read before the next line stores the new position.
  const bool again = reelTop_[i] == top;
  reelTop_[i] = top;
  if (symbol.empty()) {
    resting_[i] = {};
    Tell(art::ReelName(reel), std::string(art::Spinning));
  } else if (again) {
    // The same whole symbol drawn twice running means that the reel has stopped, so it is told at
    // once and no longer waits.
    resting_[i] = {};
    Tell(art::ReelName(reel), std::string(symbol));
  } else {
    // A whole symbol seen for the first time may just be passing by. It waits until the reel is
    // drawn there again, or until Settle finds something else being drawn; a copy at another
    // position replaces or drops it.
    resting_[i] = symbol;
  }
}

void PieceWatch::Settle() {
  for (int reel = 0; reel < art::ReelCount; ++reel) {
    std::string_view& symbol = resting_[static_cast<std::size_t>(reel)];
    if (symbol.empty()) continue;
    Tell(art::ReelName(reel), std::string(symbol));
    // Emptied once told, so that the next Settle does not tell it again.
    symbol = {};
  }
}

void PieceWatch::Boxed(bool filled, int x1, int y1, int x2, int y2, int colour) {
  // Any box ends the spin, even an outline or a colour that changes no piece, so this precedes the
  // tests.
  Settle();
  if (!filled || colour != Black) return;
  if (std::optional<art::PieceState> piece = art::PieceFilledBlack(panel_, x1, y1, x2, y2)) {
    Tell(piece->name, piece->shows);
  }
}

void PieceWatch::Show(art::Panel panel) {
  // Has to come first: it takes back the old pieces and buttons by reading told_, panel_ and
  // offered_, which are replaced below.
  TellAll(false);
  // With nothing remembered, the new panel's pieces count as added when first told, and Tell does
  // not announce those.
  told_.clear();
  reelTop_ = {};
  resting_ = {};
  offered_ = {};
  panel_ = panel;
  if (wide_) TellButtons(art::PanelButtons(panel), true);
  art::PanelPieces(panel, [&](const std::string& name, const std::string& shows) { Tell(name, shows); });
  // The cursor's place is read again against the new pieces.
  cursor_.reset();
  if (!focus_.empty()) {
    focus_.clear();
    reader_.FocusChanged(focus_);
  }
}

void PieceWatch::Offer(std::span<const art::Button> buttons) {
  // The old buttons go before the new ones come, so one offered both times ends up shown. Only a
  // span is kept, so the caller's buttons must live until they are replaced.
  if (wide_) TellButtons(offered_, false);
  offered_ = buttons;
  if (wide_) TellButtons(offered_, true);
}

void PieceWatch::TellButtons(std::span<const art::Button> buttons, bool shown) {
  for (const art::Button& button : buttons) reader_.ButtonChanged(button.label, shown ? &button.place : nullptr);
}

void PieceWatch::Widened(bool wide) {
  if (wide == wide_) return;
  // TellAll does nothing while wide_ is false, so hiding has to precede the change of wide_ and
  // showing has to follow it.
  if (!wide) TellAll(false);
  wide_ = wide;
  if (wide) TellAll(true);
}

// Every piece and button of the game area comes into sight, or goes out of it.
void PieceWatch::TellAll(bool shown) {
  if (!wide_) return;
  for (const auto& [name, shows] : told_) {
    // An empty text tells the reader that the piece is gone; a piece in sight without a state is
    // told by its name alone.
    reader_.PieceChanged(name, !shown ? std::string() : shows.empty() ? name : name + ", " + shows);
  }
  TellButtons(art::PanelButtons(panel_), shown);
  TellButtons(offered_, shown);
}

void PieceWatch::Tell(const std::string& name, const std::string& shows) {
  // try_emplace leaves a known piece's entry as it was, so the old state can still be compared and
  // passed on below.
  auto [at, added] = told_.try_emplace(name, shows);
  std::string was;
  if (!added) {
    if (at->second == shows) return;
    was = std::exchange(at->second, shows);
  }
  // The state was stored above even for a narrow window, so TellAll can give the current one when
  // the window widens.
  if (!wide_) return;
  const std::string text = shows.empty() ? name : name + ", " + shows;
  reader_.PieceChanged(name, text);
  // Only a change is announced, not a piece's first state, and not for the piece in focus.
  if (!added && name != focus_ && art::Noticed(panel_, was, shows)) reader_.Announce(text);
}

void PieceWatch::Cursor(const std::optional<Area>& cursor) {
  // Returns when both are empty or both have the same corners, so an unmoved cursor costs no
  // lookup.
  if (cursor.has_value() == cursor_.has_value() &&
      (!cursor || (cursor->x1 == cursor_->x1 && cursor->y1 == cursor_->y1 && cursor->x2 == cursor_->x2 &&
                   cursor->y2 == cursor_->y2))) {
    return;
  }
  cursor_ = cursor;
  // The piece is looked up at the middle of the cursor's area; without a cursor the focus is
  // empty.
  std::string focus = cursor ? art::PieceAt(panel_, (cursor->x1 + cursor->x2) / 2, (cursor->y1 + cursor->y2) / 2) : "";
  if (focus == focus_) return;
  focus_ = std::move(focus);
  reader_.FocusChanged(focus_);
}

std::string PieceWatch::Named(int row, const std::string& text) const {
  const std::string_view name = art::RowName(panel_, row);
  if (name.empty() || text.empty()) return text;
  return std::string(name) + ' ' + text;
}

}  // namespace screen
