// Tests of the pairs rules: the fill, the shuffle and its draws, the cell under the pointer, the rating.
#include "pairs/pairs_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace pairs {
namespace {

// Hands out the given numbers in order and counts what it was asked for.
struct ScriptedRandom {
  std::vector<double> values;
  int draws = 0;
  double operator()() { return values.at(draws++); }
};

// The number whose floor(x 32) is the entry.
double ForEntry(int entry) { return (entry + 0.5) / CardCount; }

TEST(FillCardGrid, PutsKindKInEntries4KMinus4To4KMinus1) {
  Cards cards;
  cards.fill(0);
  FillCardGrid(cards);
  const Cards expected = {1, 1, 1, 1, 2, 2, 2, 2,   // top row
                          3, 3, 3, 3, 4, 4, 4, 4,   //
                          5, 5, 5, 5, 6, 6, 6, 6,   //
                          7, 7, 7, 7, 8, 8, 8, 8};  // bottom row
  EXPECT_EQ(cards, expected);
  // Whatever a last game left behind is overwritten.
  cards.fill(0);
  cards[5] = 9;
  FillCardGrid(cards);
  EXPECT_EQ(cards, expected);
}

TEST(ShuffleCardGrid, DrawsExactly100NumbersTwoPerExchangeInOrder) {
  // Exchange 1 swaps entries 0 and 4, exchange 2 swaps 4 and 8; the other 48 draw i = j.
  ScriptedRandom random{.values = {ForEntry(0), ForEntry(4), ForEntry(4), ForEntry(8)}};
  for (int n = 2; n < ShuffleExchanges; ++n) {
    random.values.push_back(ForEntry(n % CardCount));
    random.values.push_back(ForEntry(n % CardCount));
  }
  random.values.push_back(ForEntry(31));  // never drawn
  Cards cards;
  FillCardGrid(cards);
  ShuffleCardGrid(cards, std::ref(random));
  EXPECT_EQ(random.draws, 100);
  Cards expected;
  FillCardGrid(expected);
  expected[0] = 2;  // from entry 4
  expected[4] = 3;  // from entry 8
  expected[8] = 1;  // entry 0's card, moved on by the second exchange
  EXPECT_EQ(cards, expected);
}

TEST(ShuffleCardGrid, TakesTheEntryAsTheFloorOfTheNumberTimes32) {
  struct Case {
    double value;
    int entry;
  };
  const Case cases[] = {{0.0, 0}, {0.031249, 0}, {0.03125, 1}, {0.5, 16}, {0.96875, 31}, {0.9999999, 31}};
  for (const Case& c : cases) {
    // Every exchange swaps entry 0 (kind 1) with the entry under test and back, except the last.
    ScriptedRandom random;
    for (int n = 0; n < ShuffleExchanges - 1; ++n) {
      random.values.push_back(0.0);
      random.values.push_back(0.0);
    }
    random.values.push_back(0.0);
    random.values.push_back(c.value);
    Cards cards;
    FillCardGrid(cards);
    Cards expected = cards;
    std::swap(expected[0], expected[c.entry]);
    ShuffleCardGrid(cards, std::ref(random));
    EXPECT_EQ(cards, expected) << c.value;
  }
}

TEST(ShuffleCardGrid, KeepsFourOfEachKindAndDealsAlikeFromAlikeStates) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 first(seed), second(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    Cards a, b;
    FillCardGrid(a);
    FillCardGrid(b);
    ShuffleCardGrid(a, [&] { return uniform(first); });
    ShuffleCardGrid(b, [&] { return uniform(second); });
    EXPECT_EQ(a, b) << "seed " << seed;
    for (int kind = 1; kind <= CardKindCount; ++kind) {
      EXPECT_EQ(std::count(a.begin(), a.end(), kind), 4) << "seed " << seed << ", kind " << kind;
    }
    // The generator has moved on: the next shuffle of the same deal deals differently.
    Cards c;
    FillCardGrid(c);
    ShuffleCardGrid(c, [&] { return uniform(first); });
    EXPECT_NE(a, c) << "seed " << seed;
  }
}

TEST(PlaceAt, RoundsTowardsMinusInfinity) {
  struct Case {
    int x, y;
    Place place;
    bool onTable;
  };
  const Case cases[] = {
      {183, 50, {-1, 1}, false}, {184, 50, {0, 1}, true},  {199, 50, {0, 1}, true},   {200, 50, {1, 1}, true},
      {311, 50, {7, 1}, true},   {312, 50, {8, 1}, false}, {400, 50, {13, 1}, false}, {0, 0, {-12, -1}, false},
      {250, 7, {4, -1}, false},  {250, 8, {4, 0}, true},   {250, 103, {4, 3}, true},  {250, 104, {4, 4}, false},
      {184, 8, {0, 0}, true},    {311, 103, {7, 3}, true}, {168, 8, {-1, 0}, false},
  };
  for (const Case& c : cases) {
    const Place place = PlaceAt(c.x, c.y);
    EXPECT_EQ(place, c.place) << c.x << "," << c.y << " gives " << place.column << "," << place.row;
    EXPECT_EQ(place.OnTable(), c.onTable) << c.x << "," << c.y;
  }
  EXPECT_EQ(PlaceAt(311, 103).Index(), 31);
}

TEST(Rating, IsTheFloorOfTurnsBeyond16OverFiveCappedAtFive) {
  struct Case {
    int turns, rating;
  };
  const Case cases[] = {{16, 0}, {20, 0}, {21, 1}, {25, 1}, {26, 2}, {30, 2}, {31, 3},
                        {35, 3}, {36, 4}, {40, 4}, {41, 5}, {45, 5}, {46, 5}, {300, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(Rating(c.turns), c.rating) << c.turns << " turns";
  }
}

}  // namespace
}  // namespace pairs

namespace pairs {
namespace {

TEST(Consistent, HoldsForAFullTableAndForPairsRemovedAsFound) {
  PairsGame game;
  FillCardGrid(game.CardGrid);
  EXPECT_TRUE(Consistent(game));
  game.CardGrid[0] = game.CardGrid[1] = 0;  // a pair of kind 1
  game.pairsFound = 1;
  game.moveCount = 3;
  EXPECT_TRUE(Consistent(game));
  game.CardGrid[2] = game.CardGrid[3] = 0;  // the other pair of kind 1
  game.pairsFound = 2;
  EXPECT_TRUE(Consistent(game));

  const struct {
    const char* name;
    void (*spoil)(PairsGame&);
  } broken[] = {
      {"a kind three times", [](PairsGame& g) { g.CardGrid[4] = 1; }},
      {"a removed cell without a pair found", [](PairsGame& g) { g.CardGrid[5] = g.CardGrid[6] = 0; }},
      {"a pair found without its cells removed", [](PairsGame& g) { g.pairsFound = 3; }},
      {"more pairs than turns", [](PairsGame& g) { g.moveCount = 1; }},
      {"a kind that does not exist", [](PairsGame& g) { g.CardGrid[8] = 9; }},
  };
  for (const auto& c : broken) {
    PairsGame spoilt = game;
    c.spoil(spoilt);
    EXPECT_FALSE(Consistent(spoilt)) << c.name;
  }
}

}  // namespace
}  // namespace pairs
