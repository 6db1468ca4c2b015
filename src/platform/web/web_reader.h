// The page's screen readers: the texts on screen in a hidden tree beside the canvas, over web_reader.js.
#pragma once

#include <string_view>

#include "screen/reader.h"

namespace platform::web {

class WebReader final : public screen::Reader {
 public:
  void DisplayChanged(std::string_view text) override;
  void RowChanged(int row, std::string_view text) override;
  void TableChanged(const Table* table) override;
  void PieceChanged(const art::PieceState& piece, std::string_view text) override;
  void FocusChanged(std::string_view name) override;
  void ButtonChanged(std::string_view label, std::string_view name, const art::Rect* place, bool usable) override;
  void Announce(std::string_view text) override;
};

}  // namespace platform::web
