// A game's pieces as the screens copy them, told to the reader once a change.
#include "screen/piece_watch.h"

#include <optional>
#include <string>
#include <utility>

#include "screen/palette.h"

namespace screen {

void PieceWatch::Copied(art::BitmapId bitmap, const art::Rect& source, int x, int y) {
  const art::Panel panel = art::PanelAt(bitmap, source, x, y);
  // The calculator's picture, alone or with the menu's, brings the caps; they stay.
  if (!capsShown_ && bitmap == art::BitmapId::Artwork && x == 0 && y == 0 &&
      (source.y == art::CalculatorPicture.y || source.y == art::MenuPicture.y) && source.x == 0 &&
      source.w >= art::NarrowClientWidth) {
    capsShown_ = true;
    TellCaps();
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
  if (std::optional<int> reel = art::ReelDrawn(panel_, bitmap, source, x, y)) {
    Reel(*reel, source.y);
    return;
  }
  // A STOP pressed during the spin is no end of it.
  if (bitmap != art::BitmapId::Sprite || source.x != art::StopPressedSprite.x || source.y != art::StopPressedSprite.y) {
    Settle();
  }
  if (std::optional<art::PieceState> piece = art::PieceDrawn(panel_, bitmap, source, x, y)) Tell(*piece);
}

void PieceWatch::Reel(int reel, int top) {
  const auto i = static_cast<std::size_t>(reel);
  const std::string_view symbol = art::WholeSymbol(top);
  const bool again = reelTop_[i] == top;
  reelTop_[i] = top;
  if (symbol.empty()) {
    resting_[i] = {};
    Tell({art::ReelName(reel), std::string(art::Spinning), art::ReelWindow(reel)});
  } else if (again) {
    resting_[i] = {};
    Tell({art::ReelName(reel), std::string(symbol), art::ReelWindow(reel)});
  } else {
    resting_[i] = symbol;
  }
}

void PieceWatch::Settle() {
  for (int reel = 0; reel < art::ReelCount; ++reel) {
    std::string_view& symbol = resting_[static_cast<std::size_t>(reel)];
    if (symbol.empty()) continue;
    Tell({art::ReelName(reel), std::string(symbol), art::ReelWindow(reel)});
    symbol = {};
  }
}

void PieceWatch::Boxed(bool filled, int x1, int y1, int x2, int y2, int colour) {
  Settle();
  if (!filled || colour != Black) return;
  if (std::optional<art::PieceState> piece = art::PieceFilledBlack(panel_, x1, y1, x2, y2)) Tell(*piece);
}

void PieceWatch::Show(art::Panel panel) {
  TellAll(false);
  told_.clear();
  reelTop_ = {};
  resting_ = {};
  offered_ = {};
  cardsTaken_ = 0;
  panel_ = panel;
  if (capsShown_) TellCaps();
  if (const art::Table* table = art::PanelTable(panel)) {
    Reader::Table words{.name = Say(table->name)};
    for (int row = 0; row < table->rows; ++row) words.rowHeaders.push_back(Say(table->rowHeader(row)));
    for (int column = 0; column < table->columns; ++column) words.columnHeaders.push_back(Say(table->columnHeader(column)));
    reader_.TableChanged(&words);
  } else {
    reader_.TableChanged(nullptr);
  }
  if (wide_) TellButtons(art::PanelButtons(panel), true);
  art::PanelPieces(panel, [&](const art::PieceState& piece) { Tell(piece); });
  // The cursor's place is read again against the new pieces.
  cursor_.reset();
  if (!focus_.empty()) {
    focus_.clear();
    reader_.FocusChanged(focus_);
  }
}

void PieceWatch::Offer(std::span<const art::Button> buttons) {
  if (wide_) TellButtons(offered_, false);
  offered_ = buttons;
  if (wide_) TellButtons(offered_, true);
}

void PieceWatch::TellButtons(std::span<const art::Button> buttons, bool shown) {
  for (const art::Button& button : buttons) {
    reader_.ButtonChanged(button.label, Say(art::ButtonName(button.label)), shown ? &button.place : nullptr, true);
  }
}

// The caps work on the calculator alone; on the menu, the game key takes the window back to it.
void PieceWatch::TellCaps() {
  for (const art::Button& button : art::CapButtons) {
    const bool usable = panel_ == art::Panel::None ||
                        (panel_ == art::Panel::Menu &&
                         art::BackButton.Contains(button.place.x + button.place.w / 2, button.place.y + button.place.h / 2));
    reader_.ButtonChanged(button.label, Say(art::ButtonName(button.label)), &button.place, usable);
  }
}

void PieceWatch::Widened(bool wide) {
  if (wide == wide_) return;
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
  TellButtons(art::PanelButtons(panel_), shown);
  TellButtons(offered_, shown);
}

void PieceWatch::Tell(const art::PieceState& piece) {
  auto [at, added] = told_.try_emplace(piece.name, piece);
  std::string was;
  if (!added) {
    if (at->second.shows == piece.shows) return;
    was = std::exchange(at->second.shows, piece.shows);
  }
  if (!added && was != art::NoCard && piece.shows == art::NoCard) ++cardsTaken_;
  if (!wide_) return;
  const std::string text = Joined(piece.name, piece.shows);
  reader_.PieceChanged(piece, text);
  if (!added && art::Noticed(panel_, was, piece.shows)) reader_.Announce(text);
}

void PieceWatch::Cursor(const std::optional<Area>& cursor) {
  if (cursor.has_value() == cursor_.has_value() &&
      (!cursor || (cursor->x1 == cursor_->x1 && cursor->y1 == cursor_->y1 && cursor->x2 == cursor_->x2 &&
                   cursor->y2 == cursor_->y2))) {
    return;
  }
  cursor_ = cursor;
  std::string focus = cursor ? art::PieceAt(panel_, (cursor->x1 + cursor->x2) / 2, (cursor->y1 + cursor->y2) / 2) : "";
  if (focus == focus_) return;
  focus_ = std::move(focus);
  reader_.FocusChanged(focus_);
}

std::string PieceWatch::State(std::span<const std::string> rows) const {
  if (panel_ == art::Panel::SlotMachine) {
    return Joined(Named(art::CreditsRow, rows[art::CreditsRow]), Named(art::BetRow, rows[art::BetRow]));
  }
  if (panel_ == art::Panel::Reversi) {
    int red = 0, blue = 0;
    for (const auto& [name, piece] : told_) {
      red += piece.shows == art::RedDisc;
      blue += piece.shows == art::BlueDisc;
    }
    return Joined(Say(art::RedDisc) + ' ' + std::to_string(red), Say(art::BlueDisc) + ' ' + std::to_string(blue));
  }
  if (panel_ == art::Panel::Pairs) return Say("pairs found") + ' ' + std::to_string(cardsTaken_ / 2);
  return {};
}

std::string PieceWatch::Named(int row, const std::string& text) const {
  const std::string_view name = art::RowName(panel_, row);
  if (name.empty() || text.empty()) return text;
  return Say(name) + ' ' + text;
}

namespace {

// The number after an English prefix ("reel 2": 2), if the word is one.
std::optional<int> NumberAfter(std::string_view word, std::string_view prefix) {
  if (!word.starts_with(prefix) || word.size() == prefix.size()) return std::nullopt;
  int n = 0;
  for (const char c : word.substr(prefix.size())) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string PieceWatch::Say(std::string_view english) const {
  if (english_) return std::string(english);
  // The numbered names: a card by its row and column, a reel, a STOP, a header, a pay table's line.
  const std::size_t card = english.find(", card ");
  if (card != std::string_view::npos) {
    const std::optional<int> row = NumberAfter(english.substr(0, card), "row ");
    const std::optional<int> column = NumberAfter(english.substr(card), ", card ");
    if (row && column) return std::to_string(*row) + "行" + std::to_string(*column) + "列";
  }
  if (std::optional<int> n = NumberAfter(english, "row ")) return std::to_string(*n) + "行";
  if (std::optional<int> n = NumberAfter(english, "card ")) return std::to_string(*n) + "列";
  if (std::optional<int> n = NumberAfter(english, "reel ")) return "リール" + std::to_string(*n);
  if (std::optional<int> n = NumberAfter(english, "STOP ")) return "ストップ" + std::to_string(*n);
  if (english.ends_with(" times the bet")) return "ベットの" + std::string(english.substr(0, english.find(' '))) + "倍";
  for (const art::Translation& word : art::ReaderWords) {
    if (word.en == english) return std::string(word.ja);
  }
  return std::string(english);
}

std::string PieceWatch::Joined(std::string_view name, std::string_view shows) const {
  if (shows.empty()) return Say(name);
  return Say(name) + (english_ ? ", " : "、") + Say(shows);
}

}  // namespace screen
