// The pairs game on the menu: its title, its panel, its screen and its keys, and what a screen
// reader reads on its table.
#include "pairs/descriptor.h"

#include "pairs/keys.h"
#include "pairs/pairs.h"

namespace pairs {

namespace {

constexpr const screen::KeyTable* Keys[] = {&keys::Pairs};

constexpr std::string_view FaceDown = "face down", NoCard = "no card";
// The words under each card kind's face, kind 1 first.
constexpr std::string_view CardKindNames[art::CardKindCount] = {"STAR",  "MOON",   "SUN",   "EARTH",
                                                                "PLANT", "ANIMAL", "HUMAN", "LOVE"};

art::PieceState Card(int column, int row, std::string_view shows) {
  return {"row " + std::to_string(row + 1) + ", card " + std::to_string(column + 1), std::string(shows),
          art::CardCell(column, row), row, column};
}

constexpr art::Table Table{"table", sizes::TableRows, sizes::TableColumns,
                           [](int row) { return "row " + std::to_string(row + 1); },
                           [](int column) { return "card " + std::to_string(column + 1); }};

// The table as it is first shown, before the cards are dealt.
std::vector<art::PieceState> NoCards() {
  std::vector<art::PieceState> cards;
  for (int row = 0; row < sizes::TableRows; ++row) {
    for (int column = 0; column < sizes::TableColumns; ++column) cards.push_back(Card(column, row, NoCard));
  }
  return cards;
}

// Whether a window point is the top left corner of a card's cell.
bool AtACell(int x, int y) {
  return art::CardTable.Contains(x, y) && (x - art::CardTable.x) % art::CardWidth == 0 &&
         (y - art::CardTable.y) % art::CardHeight == 0;
}

// A card's back or its face copied whole onto its cell; the pictures of a card turning are decoration.
std::optional<art::PieceState> Drawn(art::BitmapId bitmap, const art::Rect& source, int x, int y) {
  if (bitmap != art::BitmapId::Sprite || source.w != art::CardWidth || source.h != art::CardHeight || !AtACell(x, y)) {
    return std::nullopt;
  }
  const int column = (x - art::CardTable.x) / art::CardWidth, row = (y - art::CardTable.y) / art::CardHeight;
  if (source.x == art::CardBack.x && source.y % art::CardHeight == 0) return Card(column, row, FaceDown);
  const art::Rect face = art::CardPicture(1, 0);
  if (source.x == face.x && source.y % art::CardHeight == 0 && source.y / art::CardHeight < art::CardKindCount) {
    return Card(column, row, CardKindNames[source.y / art::CardHeight]);
  }
  return std::nullopt;
}

// A black fill over a card's cell takes the card away.
std::optional<art::PieceState> FilledBlack(int x1, int y1, int x2, int y2) {
  if (!AtACell(x1, y1) || x2 - x1 < art::CardWidth - 2 || y2 - y1 < art::CardHeight - 2) return std::nullopt;
  return Card((x1 - art::CardTable.x) / art::CardWidth, (y1 - art::CardTable.y) / art::CardHeight, NoCard);
}

constexpr art::Translation Words[] = {
    {"face down", "裏向き"}, {"no card", "カードなし"}, {"table", "カード"}, {"pairs", "神経衰弱"},
    {"pairs found", "見つけたペア"},
};
// A card by its row and column, and the headers.
std::string Japanese(std::string_view english) {
  const std::size_t card = english.find(", card ");
  if (card != std::string_view::npos) {
    const std::optional<int> row = art::NumberAfter(english.substr(0, card), "row ");
    const std::optional<int> column = art::NumberAfter(english.substr(card), ", card ");
    if (row && column) return std::to_string(*row) + "行" + std::to_string(*column) + "列";
  }
  if (std::optional<int> n = art::NumberAfter(english, "row ")) return std::to_string(*n) + "行";
  if (std::optional<int> n = art::NumberAfter(english, "card ")) return std::to_string(*n) + "列";
  return {};
}

}  // namespace

const shell::Game Descriptor{
    .name = "pairs",
    .title = art::PairsTitle,
    .label = "PAIRS",
    .play = PlayPairs,
    .keys = Keys,
    .offeredButtons = {},
    .keysHelp = {},
    .panel = {.picture = art::PairsPanel,
              .table = &Table,
              .taken = NoCard,
              .firstPieces = NoCards,
              .drawn = Drawn,
              .filledBlack = FilledBlack,
              // A card turned face up.
              .noticed = [](std::string_view was,
                            std::string_view shows) { return was == FaceDown && shows != NoCard && shows != FaceDown; },
              .state = [](const std::map<std::string, art::PieceState>&, int taken) {
                return std::vector<art::StatePart>{{.word = "pairs found", .value = std::to_string(taken / 2)}};
              },
              .words = Words,
              .japanese = Japanese},
};

}  // namespace pairs
