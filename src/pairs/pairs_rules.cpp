// The pairs game's rules: the deck's fill and shuffle, the place under the pointer, the rating.
#include "pairs/pairs_rules.h"

#include <utility>

#include "core/arithmetic.h"

namespace pairs {

namespace {

int RandomEntry(const RandomSource& random) { return quib::WholeBelow(CardCount, random()); }

}  // namespace

void FillCardGrid(Cards& cards) {
  // Kind 1 takes entries 0 to 3 and kind 8 takes 28 to 31, so the entries left over from an
  // earlier game are all overwritten.
  for (int k = 1; k <= CardKindCount; ++k) {
    for (int n = 4 * k - 4; n <= 4 * k - 1; ++n) {
      cards[n] = k;
    }
  }
}

void ShuffleCardGrid(Cards& cards, const RandomSource& random) {
  for (int n = 0; n < ShuffleExchanges; ++n) {
    // Two separate statements fix which draw becomes i. As arguments of one call their order would
    // be unspecified. When i equals j the exchange changes nothing but still counts.
    const int i = RandomEntry(random);
    const int j = RandomEntry(random);
    std::swap(cards[i], cards[j]);
  }
}

Place PlaceAt(int x, int y) {
  return {.column = quib::FloorDiv(x - sizes::CardTableLeft, sizes::CardWidth),
          .row = quib::FloorDiv(y - sizes::CardTableTop, sizes::CardHeight)};
}

bool Consistent(const PairsGame& game) {
  std::array<int, CardKindCount + 1> counts{};
  for (const int kind : game.CardGrid) {
    // The range is checked before the kind is used as an index into counts.
    if (kind < 0 || kind > CardKindCount) return false;
    ++counts[kind];
  }
  for (int kind = 1; kind <= CardKindCount; ++kind) {
    if (counts[kind] != 0 && counts[kind] != 2 && counts[kind] != 4) return false;
  }
  return counts[0] == 2 * game.pairsFound && game.pairsFound <= game.moveCount && game.pairsFound <= PairCount;
}

int Rating(int moveCount) {
  // 16 turns, the fewest that can find 16 pairs, give 0; 41 turns give 5, and 100 give 16, which
  // is cut to 5.
  const int rating = quib::FloorDiv(moveCount - 16, 5);
  return rating > 5 ? 5 : rating;
}

}  // namespace pairs
