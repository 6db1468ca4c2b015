// The slot machine on the menu: its title, its panel, its screen and its keys, and what a screen
// reader reads on its panel.
#include "slots/descriptor.h"

#include "slots/keys.h"
#include "slots/slot_machine.h"

namespace slots {

namespace {

constexpr const screen::KeyTable* Keys[] = {&keys::SlotWait, &keys::SlotSpin[0], &keys::SlotSpin[1],
                                            &keys::SlotSpin[2], &keys::SlotOffer};

constexpr art::Button Buttons[] = {
    {"bet up", art::BetUpArrow},          {"bet down", art::BetDownArrow},      {"START", art::StartButton},
    {"STOP 1", art::StopButton(0)},       {"STOP 2", art::StopButton(1)},       {"STOP 3", art::StopButton(2)},
};

// The rows of text the panel names: the bet and the credits.
constexpr int BetRow = 4, CreditsRow = 5;
std::string_view RowName(int row) {
  if (row == BetRow) return "bet";
  if (row == CreditsRow) return "credits";
  return {};
}

// The reel strip's symbols by slot (see art::ReelSymbol).
constexpr std::string_view ReelSymbolNames[art::ReelSymbolCount] = {
    "seven", "BAR",   "apple",  "watermelon", "plum", "lemon", "cherries", "apple",
    "watermelon", "plum", "lemon", "cherries", "plum", "lemon", "cherries", "cherries"};
constexpr std::string_view Spinning = "spinning";

// The pay table's rows as the picture shows them, from the bottom row (1) up.
struct PayLine {
  std::string_view wins, pays;
};
constexpr PayLine PayLines[art::PayTableRows] = {
    {"cherries on reel 1", "2 times the bet"},   {"cherries on reels 1 and 2", "3 times the bet"},
    {"three cherries", "5 times the bet"},       {"three lemons", "5 times the bet"},
    {"three plums", "10 times the bet"},         {"three watermelons", "20 times the bet"},
    {"three apples", "30 times the bet"},        {"three BARs", "50 times the bet"},
    {"three sevens", "100 times the bet"},
};

constexpr art::Translation Words[] = {
    {"spinning", "回転中"}, {"seven", "セブン"}, {"BAR", "バー"}, {"apple", "リンゴ"}, {"watermelon", "スイカ"},
    {"plum", "プラム"}, {"lemon", "レモン"}, {"cherries", "チェリー"}, {"bet", "ベット"}, {"credits", "クレジット"},
    {"slot machine", "スロットマシン"}, {"bet up", "ベットを上げる"}, {"bet down", "ベットを下げる"},
    {"START", "スタート"}, {"collect", "受け取る"},
    {"cherries on reel 1", "リール1にチェリー"}, {"cherries on reels 1 and 2", "リール1と2にチェリー"},
    {"three cherries", "チェリー3つ"}, {"three lemons", "レモン3つ"}, {"three plums", "プラム3つ"},
    {"three watermelons", "スイカ3つ"}, {"three apples", "リンゴ3つ"}, {"three BARs", "バー3つ"},
    {"three sevens", "セブン3つ"},
};
// A reel, a STOP, a pay table's line.
std::string Japanese(std::string_view english) {
  if (std::optional<int> n = art::NumberAfter(english, "reel ")) return "リール" + std::to_string(*n);
  if (std::optional<int> n = art::NumberAfter(english, "STOP ")) return "ストップ" + std::to_string(*n);
  if (english.ends_with(" times the bet")) return "ベットの" + std::string(english.substr(0, english.find(' '))) + "倍";
  return {};
}

constexpr art::Reels Reels{
    .count = art::ReelCount,
    .window = art::ReelWindow,
    .name = [](int reel) { return "reel " + std::to_string(reel + 1); },
    .wholeSymbol = [](int top) -> std::string_view {
      if (top % art::ReelSlotHeight != 0) return {};
      return ReelSymbolNames[(top / art::ReelSlotHeight) % art::ReelSymbolCount];
    },
    .spinning = Spinning,
    .pressedStop = art::StopPressedSprite,
};

// The pay table, a line of text a row, from the top row down as it is read. The reels are told as
// they are drawn.
std::vector<art::PieceState> PayTable() {
  std::vector<art::PieceState> lines;
  for (int order = art::PayTableRows; order >= 1; --order) {
    lines.push_back({std::string(PayLines[order - 1].wins), std::string(PayLines[order - 1].pays), art::PayRowBox(order)});
  }
  return lines;
}

}  // namespace

const shell::Game Descriptor{
    .name = "slot machine",
    .title = art::SlotMachineTitle,
    .label = "SLOT",
    .play = PlaySlotMachine,
    .keys = Keys,
    .offeredButtons = keys::SlotOfferButtons,
    .keysHelp = "the slot machine's bet is Up and Down, START Space or Return, STOP 1 2 3 (or Space, from the left), "
                "Escape collects",
    .panel = {.picture = art::SlotMachinePanel,
              .buttons = Buttons,
              .reels = &Reels,
              .firstPieces = PayTable,
              // A reel that comes to rest.
              .noticed = [](std::string_view was, std::string_view shows) { return was == Spinning && shows != Spinning; },
              .rowName = RowName,
              .state = [](const std::map<std::string, art::PieceState>&, int) {
                return std::vector<art::StatePart>{{.row = CreditsRow}, {.row = BetRow}};
              },
              .words = Words,
              .japanese = Japanese},
};

}  // namespace slots
