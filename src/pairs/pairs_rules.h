// The pairs game's rules: the deck's fill and shuffle, the place under the pointer, the rating.
#pragma once

#include <array>
#include <functional>

#include "core/sizes.h"

namespace pairs {

using sizes::CardCount;
using sizes::CardKindCount;
using sizes::TableColumns;
using sizes::TableRows;
inline constexpr int PairCount = CardCount / 2;
inline constexpr int ShuffleExchanges = 50;

// One entry per place on the table, place (c, r) at c + 8r: the kind 1 to 8 of the card lying
// face down there, or 0 once its card has been removed.
using Cards = std::array<int, CardCount>;

// The record of one game, set up afresh on every entry.
struct PairsGame {
  Cards CardGrid{};
  int moveCount = 0;
  int pairsFound = 0;
};

// A card's place on the table; column and row may lie off the table when it is the place under a pointer.
struct Place {
  int column = 0;
  int row = 0;

  bool OnTable() const { return column >= 0 && column < TableColumns && row >= 0 && row < TableRows; }
  int Index() const { return column + TableColumns * row; }
  bool operator==(const Place&) const = default;
};

// Kind k in entries 4k - 4 to 4k - 1: kinds 1 and 2 in the top row, up to kind 8 at the bottom right.
void FillCardGrid(Cards& cards);

// Draws a number in [0, 1).
using RandomSource = std::function<double()>;

// 50 exchanges of two entries, each drawn as floor(random() x 32), i before j: exactly 100 draws.
void ShuffleCardGrid(Cards& cards, const RandomSource& random);

// The place under the pointer (art::CardCell), rounding towards minus infinity: x 183 lies in column -1.
Place PlaceAt(int x, int y);

// What holds at every turn: each kind lies on the table four times, or twice, or not at all once
// both its pairs are removed; the emptied places are the pairs found, and every pair took a turn.
bool Consistent(const PairsGame& game);

// floor((moveCount - 16) / 5), at most 5: the index of the verdict.
int Rating(int moveCount);

}  // namespace pairs
