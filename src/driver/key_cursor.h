// The screen's table of keys and the keyboard's cursor over its grid: what a key of the table does,
// where the cursor stands, and its outline over the frames the driver shows.
#pragma once

#include <optional>
#include <string_view>

#include "screen/compositor.h"
#include "screen/keys.h"

namespace driver {

// Where the cursor's changes go: the pixels to show again, and the trace's lines.
class CursorView {
 public:
  virtual void FrameChanged(const screen::Area& area) = 0;
  virtual bool Tracing() const = 0;
  virtual void Trace(std::string_view line) = 0;

 protected:
  ~CursorView() = default;
};

class KeyCursor {
 public:
  explicit KeyCursor(CursorView& view) : view_(view) {}

  // The table in force: nothing while the keypad takes strokes or the mouse alone plays. A new
  // table puts the cursor at its first cell; hide the cursor first, so that no outline is left.
  const screen::KeyTable* Table() const { return table_; }
  void SetTable(const screen::KeyTable* table);
  // Where the cursor stands until a key shows it.
  void Home(const screen::KeyCell& cell);

  // Whether the table makes the key a move of the cursor and nothing else.
  bool MovesOnly(const screen::KeyStroke& stroke) const;
  // What the table makes of a key: nothing at all (a key it does not list, or a choice while the
  // cursor shows none), a move of the cursor or a question to a screen reader, or the press a
  // mouse would make at (x, y).
  struct Taken {
    enum Kind { Nothing, Moved, Press };
    Kind kind = Nothing;
    int x = 0;
    int y = 0;
  };
  Taken Take(const screen::KeyStroke& stroke);
  // Whether a key asked a screen reader for the state of the game since the last call.
  bool TakeStateAsked();

  // The mouse takes over from the cursor, or an arrow shows it.
  void Show(bool shown);
  bool Shown() const { return shown_; }
  // The cell whose outline is drawn, while a key shows it.
  std::optional<screen::Area> ShownCell() const { return shown_ ? Cell() : std::nullopt; }
  // The outline over the frame's pixels within the area, never on the canvas: what the program
  // drew stays as it was.
  void Draw(screen::Frame& frame, const screen::Area& area) const;

 private:
  std::optional<screen::Area> Cell() const;

  CursorView& view_;
  const screen::KeyTable* table_ = nullptr;
  int column_ = 0;
  int row_ = 0;
  bool shown_ = false;
  bool stateAsked_ = false;
};

}  // namespace driver
