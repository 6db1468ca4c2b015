// The desktop's screen readers: the window's texts through ATK and its bridge to AT-SPI.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/reader.h"

namespace platform::sdl {

// Where the window's client area stands on the screen, and how many screen pixels a window pixel takes.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 1;
};

class AtkReader final : public screen::Reader {
 public:
  // Nothing where no accessibility bus can be reached: the program runs as if there were no reader.
  static std::unique_ptr<AtkReader> Open(std::function<WindowPlace()> place);
  ~AtkReader();
  AtkReader(const AtkReader&) = delete;
  AtkReader& operator=(const AtkReader&) = delete;

  void DisplayChanged(std::string_view text) override;
  void RowChanged(int row, std::string_view text) override;
  void TableChanged(const Table* table) override;
  void PieceChanged(const art::PieceState& piece, std::string_view text) override;
  void FocusChanged(std::string_view name) override;
  void ButtonChanged(std::string_view label, std::string_view name, const art::Rect* place, bool usable) override;
  void Announce(std::string_view text) override;
  // The window has the keyboard's focus, or has lost it.
  void Activated(bool active);
  // The presses of buttons that readers asked for, as window points, one at a time, and their
  // releases 60 ms later.
  // When TakePresses next has something: a wall clock time, -1 for never.
  std::int64_t PressesDue() const;
  void TakePresses(std::int64_t wallClock, std::vector<std::pair<int, int>>& presses,
                   std::vector<std::pair<int, int>>& releases);

  // Answers what the readers asked meanwhile; at most once every few milliseconds, and cheap
  // when nothing came.
  void Turn(std::int64_t wallClock);
  // Around a sleep: the sockets the readers ask on join the window's (after those given), and
  // what came on them is answered after it. The timeout may shorten for the bridge's own timers.
  void BeforeSleep(std::vector<pollfd>& fds, int& timeoutMs);
  void AfterSleep(const std::vector<pollfd>& fds, std::size_t first);

 private:
  AtkReader();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::int64_t nextTurn_ = 0;
  std::vector<std::pair<int, int>> held_;
  std::int64_t releaseAt_ = 0;
};

}  // namespace platform::sdl
