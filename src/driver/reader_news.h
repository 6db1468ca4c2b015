// What the services tell a screen reader, made into news that the driver passes on when the frame that shows it is presented.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "screen/reader.h"

namespace driver {

// Each call becomes one piece of news: the same call with copies of its arguments, made on the
// front end's reader when the driver passes it on. The program may have computed a drawing ahead
// of the wall clock; a person hears of it only once it is on the screen.
class ReaderNews final : public screen::Reader {
 public:
  using News = std::function<void(screen::Reader&)>;
  explicit ReaderNews(std::function<void(News)> tell) : tell_(std::move(tell)) {}

  void DisplayChanged(std::string_view text) override {
    tell_([text = std::string(text)](screen::Reader& reader) { reader.DisplayChanged(text); });
  }
  void RowChanged(int row, std::string_view text) override {
    tell_([row, text = std::string(text)](screen::Reader& reader) { reader.RowChanged(row, text); });
  }
  void TableChanged(const Table* table) override {
    std::optional<Table> copy;
    if (table != nullptr) copy = *table;
    tell_([copy = std::move(copy)](screen::Reader& reader) { reader.TableChanged(copy ? &*copy : nullptr); });
  }
  void PieceChanged(const art::PieceState& piece, std::string_view text) override {
    tell_([piece, text = std::string(text)](screen::Reader& reader) { reader.PieceChanged(piece, text); });
  }
  void ButtonChanged(std::string_view label, std::string_view name, const art::Rect* place, bool usable) override {
    std::optional<art::Rect> copy;
    if (place != nullptr) copy = *place;
    tell_([label = std::string(label), name = std::string(name), copy, usable](screen::Reader& reader) {
      reader.ButtonChanged(label, name, copy ? &*copy : nullptr, usable);
    });
  }
  void FocusChanged(std::string_view name) override {
    tell_([name = std::string(name)](screen::Reader& reader) { reader.FocusChanged(name); });
  }
  void Announce(std::string_view text) override {
    tell_([text = std::string(text)](screen::Reader& reader) { reader.Announce(text); });
  }

 private:
  std::function<void(News)> tell_;
};

}  // namespace driver
