// The keyboard's cursor: the screen's table of keys taken, the cursor moved over its grid and drawn.
#include "driver/key_cursor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "screen/palette.h"

namespace driver {

using screen::KeyAction;

// Only the position starts over: shown_ stays as it was, and Cell() measures by the new grid from
// here on. A cursor still showing has to be hidden through Show(false) before this call, while the
// old table can still name the area to repaint.
void KeyCursor::SetTable(const screen::KeyTable* table) {
  table_ = table;
  column_ = 0;
  row_ = 0;
}

void KeyCursor::Home(const screen::KeyCell& cell) {
  // A shown cursor stays where it is; moving it here would leave its outline behind, since no
  // change is reported.
  if (shown_) return;
  column_ = cell.column;
  row_ = cell.row;
}

// Uses the same lookup as Take but changes nothing. Actions that can press give false, and so does
// TellState, although Take answers Moved for it.
bool KeyCursor::MovesOnly(const screen::KeyStroke& stroke) const {
  const KeyAction* action = table_ != nullptr && !stroke.ctrl ? table_->Find(stroke.key) : nullptr;
  if (action == nullptr) return false;
  switch (action->kind) {
    case KeyAction::CursorLeft:
    case KeyAction::CursorRight:
    case KeyAction::CursorUp:
    case KeyAction::CursorDown:
    case KeyAction::CursorColumn:
      return true;
    default:
      return false;
  }
}

KeyCursor::Taken KeyCursor::Take(const screen::KeyStroke& stroke) {
  const KeyAction* action = table_ != nullptr && !stroke.ctrl ? table_->Find(stroke.key) : nullptr;
  if (action == nullptr) return {};  // a key the screen does not list does nothing
  const screen::KeyGrid& grid = table_->grid;
  // The cell before the action, kept to tell whether the cursor moved and which area it left.
  const int column = column_, row = row_;
  switch (action->kind) {
    case KeyAction::Press:
      return {.kind = Taken::Press, .x = action->x, .y = action->y};
    case KeyAction::CursorLeft:
    case KeyAction::CursorRight:
    case KeyAction::CursorUp:
    case KeyAction::CursorDown:
      // The first arrow shows the cursor where it stands; the next ones move it, up to the edges.
      if (shown_) {
        const int dx = action->kind == KeyAction::CursorRight ? 1 : action->kind == KeyAction::CursorLeft ? -1 : 0;
        const int dy = action->kind == KeyAction::CursorDown ? 1 : action->kind == KeyAction::CursorUp ? -1 : 0;
        // At an edge the cell stays the same: with 7 columns, a right arrow at column 6 gives 6
        // again, so nothing is redrawn.
        column_ = std::clamp(column + dx, 0, grid.columns - 1);
        row_ = std::clamp(row + dy, 0, grid.rows - 1);
      }
      break;
    case KeyAction::CursorColumn:
      // Here x is a column number, and y below a row number, not pixels as for Press. Neither is
      // clamped, so the table has to keep them within its grid.
      column_ = action->x;
      break;
    case KeyAction::CursorRowPress:
      row_ = action->y;
      break;
    case KeyAction::PressAtCursor:
      break;
    case KeyAction::PressAtShownCursor:
      // Nothing is chosen yet.
      if (!shown_) return {};
      break;
    case KeyAction::TellState:
      stateAsked_ = true;
      return {.kind = Taken::Moved};
  }
  const bool presses = action->kind == KeyAction::CursorRowPress || action->kind == KeyAction::PressAtCursor ||
                       action->kind == KeyAction::PressAtShownCursor;
  // A cursor shown moves to its new cell before it presses there (a coordinate's row), so that
  // no outline is left on the cell it left.
  const bool moved = shown_ && (column != column_ || row != row_);
  if (moved) {
    const screen::Area old{grid.left + column * grid.pitchX, grid.top + row * grid.pitchY,
                           grid.left + column * grid.pitchX + grid.width - 1,
                           grid.top + row * grid.pitchY + grid.height - 1};
    // Show(false) would not do here: column_ and row_ are already the new cell, so it would report
    // the wrong area and trace a "cursor off". Clearing shown_ by hand also lets Show(true) below
    // get past its early return.
    view_.FrameChanged(old);
    shown_ = false;
  }
  // A press with the cursor hidden leaves it hidden and still lands on the stored cell.
  if (moved || !presses) Show(true);
  if (!presses) return {.kind = Taken::Moved};
  // The middle of the cell: with left 10, pitchX 20 and width 16, column 2 gives 10 + 40 + 8 = 58.
  return {.kind = Taken::Press,
          .x = grid.left + column_ * grid.pitchX + grid.width / 2,
          .y = grid.top + row_ * grid.pitchY + grid.height / 2};
}

// Reading clears the request, so several asks before one read count once.
bool KeyCursor::TakeStateAsked() { return std::exchange(stateAsked_, false); }

std::optional<screen::Area> KeyCursor::Cell() const {
  if (table_ == nullptr || table_->grid.columns == 0) return std::nullopt;
  const screen::KeyGrid& grid = table_->grid;
  const int x = grid.left + column_ * grid.pitchX, y = grid.top + row_ * grid.pitchY;
  // Both corners are inclusive: x 50 and width 16 end at 65.
  return screen::Area{x, y, x + grid.width - 1, y + grid.height - 1};
}

void KeyCursor::Show(bool shown) {
  if (shown == shown_) return;
  const std::optional<screen::Area> cell = Cell();
  // Without a grid shown_ keeps its value, so a cursor is never marked shown with no cell to draw.
  if (!cell) return;
  shown_ = shown;
  view_.FrameChanged(*cell);
  if (!view_.Tracing()) return;
  if (!shown) {
    view_.Trace("cursor off");
    return;
  }
  view_.Trace("cursor " + std::to_string(cell->x1) + ' ' + std::to_string(cell->y1) + ' ' + std::to_string(cell->x2) +
              ' ' + std::to_string(cell->y2));
}

void KeyCursor::Draw(screen::Frame& frame, const screen::Area& area) const {
  const std::optional<screen::Area> cell = ShownCell();
  if (!cell) return;
  const auto plot = [&](int x, int y) {
    // Clips to the inclusive area and to the frame, so a cell partly outside either is drawn in
    // part.
    if (x < std::max(area.x1, 0) || x > std::min(area.x2, frame.width - 1) || y < std::max(area.y1, 0) ||
        y > std::min(area.y2, frame.height - 1)) {
      return;
    }
    frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = screen::KeyCursorColour;
  };
  // Each pass draws one outline a pixel further in: a ring of 2 on columns 50 to 65 fills 50, 51,
  // 64 and 65 at the sides.
  for (int k = 0; k < table_->grid.ring; ++k) {
    const int x1 = cell->x1 + k, y1 = cell->y1 + k, x2 = cell->x2 - k, y2 = cell->y2 - k;
    for (int x = x1; x <= x2; ++x) {
      plot(x, y1);
      plot(x, y2);
    }
    for (int y = y1; y <= y2; ++y) {
      plot(x1, y);
      plot(x2, y);
    }
  }
}

}  // namespace driver
