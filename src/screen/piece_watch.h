// The games' state for a screen reader, read from what the screens copy: each copy that matches a
// piece of the panel shown is a change of that piece, told once.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "art/pieces.h"
#include "screen/compositor.h"
#include "screen/reader.h"

namespace screen {

class PieceWatch {
 public:
  // The panels it knows: the menu's and each game's.
  PieceWatch(Reader& reader, std::span<const art::Panel* const> panels)
      : reader_(reader), panels_(panels.begin(), panels.end()) {}

  void Copied(art::BitmapId bitmap, const art::Rect& source, int x, int y);
  // A box, filled or not.
  void Boxed(bool filled, int x1, int y1, int x2, int y2, int colour);
  // A text was written.
  void Wrote() { Settle(); }
  // The whole window is blank: no game's pieces are left.
  void Cleared() { Show(nullptr); }
  // The window narrows or widens: the game area's pieces go out of sight or come back as they are.
  void Widened(bool wide);
  // The keyboard's cursor as the driver now draws it.
  void Cursor(const std::optional<Area>& cursor);
  // Buttons the screen takes besides those its panel shows (reversi's pass), in place of the
  // ones offered before; they go with the panel.
  void Offer(std::span<const art::Button> buttons);
  // A row of text as the panel names it ("bet 1"), or as it reads when the panel names none.
  std::string Named(int row, const std::string& text) const;
  // The reader's words in English, or in Japanese (the default), as the program's texts are shown.
  void ReadIn(bool english) { english_ = english; }
  // The game's state in a few words, as the pieces and the named rows show it ("red 2, blue 2");
  // empty where no game is shown.
  std::string State(std::span<const std::string> rows) const;

 private:
  // An English word or name of the pieces as the reader says it; and the joint between a piece and
  // what it shows.
  std::string Say(std::string_view english) const;
  std::string Joined(std::string_view name, std::string_view shows) const;
  void Show(const art::Panel* panel);
  void Tell(const art::PieceState& piece);
  void TellAll(bool shown);
  void TellButtons(std::span<const art::Button> buttons, bool shown);
  void TellCaps();
  std::string PieceAt(int x, int y) const;
  void Reel(int reel, int top);
  // Anything drawn but the reels ends their spin: what they show is at rest.
  void Settle();

  Reader& reader_;
  std::vector<const art::Panel*> panels_;
  const art::Panel* panel_ = nullptr;  // the one shown
  std::map<std::string, art::PieceState> told_;  // each piece shown, as it was last told
  // Each reel's last strip row, and the symbol it stopped on if that is not told yet: a reel that
  // shows a symbol whole may only be passing it.
  std::vector<std::optional<int>> reelTop_;
  std::vector<std::string_view> resting_;
  std::span<const art::Button> offered_;
  bool capsShown_ = false;
  bool wide_ = false;
  std::optional<Area> cursor_;
  std::string focus_;
  int taken_ = 0;  // pieces taken away in this game
  bool english_ = false;
};

}  // namespace screen
