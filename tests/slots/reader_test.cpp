// The slot machine's bonus offer as a screen reader finds it: a collect button while it lasts,
// which is the press Escape makes, and each reel's rest announced on the way there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "screen/reader.h"
#include "tests/screen/fixture.h"
#include "tests/slots/slot_player.h"

namespace {

using slots_test::SlotPlayer;

// The slot positions of three plums on the win line (see the slot machine's own tests).
constexpr int Plum = 4;

struct Listener final : screen::Reader {
  void DisplayChanged(std::string_view) override {}
  void RowChanged(int row, std::string_view text) override { rows.push_back({row, std::string(text)}); }
  void TableChanged(const Table*) override {}
  void PieceChanged(const art::PieceState&, std::string_view) override {}
  void ButtonChanged(std::string_view label, std::string_view, const art::Rect* place, bool) override {
    // Each time "collect" comes or goes, with the number of row changes before it.
    if (label == "collect") collect.push_back({place != nullptr, rows.size()});
    if (place != nullptr) buttons[std::string(label)] = *place;
  }
  void FocusChanged(std::string_view) override {}
  void Announce(std::string_view text) override { announced.emplace_back(text); }

  testing_support::RecordedTrace trace;
  std::vector<std::pair<int, std::string>> rows;
  std::vector<std::pair<bool, std::size_t>> collect;
  std::map<std::string, art::Rect> buttons;
  std::vector<std::string> announced;
};

std::unique_ptr<Listener> Hear(const std::string& script) {
  auto heard = std::make_unique<Listener>();
  std::istringstream in(script);
  replay::Play(in, heard->trace, {}, nullptr, heard.get());
  return heard;
}

TEST(ScreenReader, TheBonusOfferHasACollectButtonThatCollects) {
  const art::Rect collect = art::SlotCreditBox;
  const scenario::Point middle{collect.x + collect.w / 2, collect.y + collect.h / 2};
  const auto run = SlotPlayer().EnterGame().RaiseBet(2).PressStart().StopAllOn(Plum, Plum + 5, Plum + 8)
                       .Click(middle, 1000).Play();
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto heard = Hear(run.script);
  // It comes with "Try EXTRA?" and goes with the offer, once each.
  ASSERT_EQ(heard->collect.size(), 2U);
  EXPECT_TRUE(heard->collect[0].first);
  EXPECT_FALSE(heard->collect[1].first);
  std::vector<std::string> during;
  for (std::size_t i = heard->collect[0].second; i < heard->collect[1].second; ++i) during.push_back(heard->rows[i].second);
  EXPECT_NE(std::find(during.begin(), during.end(), "Try EXTRA?"), during.end());
  // The reader's press is the click at the button's middle: it collects, 20 credits counted up.
  const art::Rect& place = heard->buttons.at("collect");
  EXPECT_EQ(place.x + place.w / 2, middle.x);
  EXPECT_EQ(place.y + place.h / 2, middle.y);
  bool collected = false;
  for (const auto& [row, text] : heard->rows) collected = collected || text == "クレジット 118";
  EXPECT_TRUE(collected);
  // Three plums, each announced once as its reel stopped.
  EXPECT_EQ(heard->announced, (std::vector<std::string>{"リール1、プラム", "リール2、プラム", "リール3、プラム"}));
}

}  // namespace
