// The screen services: the only way the screens draw, read the mouse, wait and beep.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/window.h"
#include "screen/bitmap.h"
#include "screen/canvas.h"
#include "screen/compositor.h"
#include "screen/driver_port.h"
#include "screen/fonts.h"
#include "screen/piece_watch.h"
#include "screen/text_layer.h"

namespace screen {

// Closing the window: raised at the next service point, it unwinds whatever screen is running.
class WindowClosed {};

// Replaces every single-byte character by its full-width form.
std::string ToFullWidth(std::string_view text);

class Services final : private FrameSource {
 public:
  // `panels`: the pictures whose pieces a screen reader is told (the menu's, each game's).
  explicit Services(DriverPort& driver, std::span<const art::Panel* const> panels = {});
  ~Services();

  void LoadBitmap(art::BitmapId id, std::span<const unsigned char> bmpFile);

  void DrawImage(double x, double y, double w, double h, art::BitmapId bitmap, double sx, double sy);
  // Copies the whole of a bitmap's rectangle with its top-left corner at (x, y).
  void DrawPiece(double x, double y, art::BitmapId bitmap, const art::Rect& source) {
    DrawImage(x, y, source.w, source.h, bitmap, source.x, source.y);
  }
  void DrawBox(double x1, double y1, double x2, double y2, int colour);
  void FillBox(double x1, double y1, double x2, double y2, int colour);
  void ClearWindow();
  void SetTextColors(int foreground);
  void Locate(int column, int row);
  void PrintText(std::string_view text, bool stay = false);
  void PrintNumber(long value, std::string_view picture, bool stay = false);
  int MouseX();
  int MouseY();
  bool ButtonDown(int button);
  // Stands still, handling events, until the button is up.
  void WaitForRelease(int button) {
    while (ButtonDown(button)) {
    }
  }
  void Pause(int hundredths);
  // The frame time of an animation that draws with no pause of its own (the game-area
  // transitions, the card sweeps, the bonus offer): so brief that no pause can give it, so that
  // a person still sees the frames. Window events are handled meanwhile; nothing is traced.
  void PaceFrame(int microseconds);
  void Beep();
  double Random();
  void SeedRandom(std::uint32_t n);
  void SetDisplay(std::string_view text);
  void SetWindowSize(int outerWidth, int outerHeight);
  void ServiceEvents();

  // The keyboard. Keys go down into a queue while a screen listens, and each waits its turn:
  // NextKey gives the oldest, again at each call until the screen is done with it. A stroke
  // that went down and up before any look is still given once, as a quick tap is not lost.
  // Auto-repeat is no new stroke. NextKey and DoneWithKey take no look at the events of their
  // own: a loop reads the keys right after the mouse buttons, so a key is taken in the very pass
  // in which a mouse press would be.
  void ListenToKeys(bool on);
  std::optional<KeyStroke> NextKey();
  // Whether the stroke NextKey gave is still down.
  bool KeyHeld();
  void DoneWithKey();
  // Stands still, handling events, until the stroke NextKey gave is up; then is done with it.
  void WaitForKeyRelease() {
    while (KeyHeld()) {
    }
    DoneWithKey();
  }
  // The screen's keys: each key of the table becomes the press a mouse would make at its place
  // (or moves the keyboard's cursor), and takes the mouse's path from there. The table stays in
  // force until another is handed over; nothing, for a screen the mouse alone plays. A new table
  // puts the cursor away at its first cell, or at `home`; the same table again moves the cursor
  // to `home`, if given, while no key shows it.
  void SetKeys(const KeyTable* table, const std::optional<KeyCell>& home = std::nullopt) {
    driver_.SetKeys(table, home);
  }

  // For a screen reader alone; nothing of it is drawn or traced. Buttons a reader may press
  // besides those the pictures show, each a press at the middle of its place, in place of those
  // offered before; they go with the game's panel.
  void OfferButtons(std::span<const art::Button> buttons) {
    if (pieces_) pieces_->Offer(buttons);
  }
  // A reader's words for the pieces and buttons in English, or in Japanese (the default), as the
  // program shows its texts.
  void ReadIn(bool english) {
    if (pieces_) pieces_->ReadIn(english);
  }
  // The row takes turns between texts faster than anyone could hear them: until ReadRowAsShown, a
  // reader hears `standIn` in its place, once, and then the row as it reads at that call.
  void ReadRowAs(int row, std::string_view standIn);
  void ReadRowAsShown(int row);

  // What the desktop's clipboard held when Ctrl+V last went down, or the program's own copy.
  const std::string& ClipboardText() const { return driver_.ClipboardText(); }
  void SetClipboard(std::string_view text);

  // For tests and tools: what is on screen now.
  const std::string& DisplayText() const { return display_; }
  int ClientWidth() const { return clientWidth_; }
  int TextColumn() const { return textColumn_; }
  int TextRow() const { return textRow_; }
  const Canvas& GetCanvas() const { return canvas_; }
  const TextLayer& GetText() const { return text_; }
  void ComposeFrame(Frame& frame) override;
  void ComposeFrame(Frame& frame, const Area& area) override;

 private:
  void Drew(const Area& area);
  void ReadPoint();
  void CheckClosed();
  // Handles window events until the time has passed.
  void WaitFor(std::int64_t microseconds);
  void Write(std::string_view text, bool stay);
  void Box(bool filled, double x1, double y1, double x2, double y2, int colour);
  void TraceLine(const std::string& line);
  // A service point that keeps what the screen reader is to hear: between the pieces of a text.
  void ServiceText();
  // Tells the screen reader the rows written since it last heard, as they read now.
  void TellReader();
  std::string RowText(int row) const;
  const Bitmap& Get(art::BitmapId id) const;

  DriverPort& driver_;
  const bool tracing_;
  Fonts fonts_;
  Compositor compositor_;
  Canvas canvas_;
  TextLayer text_;
  std::array<Bitmap, art::BitmapCount> bitmaps_;
  std::string display_;
  int clientWidth_ = art::NarrowClientWidth;
  int textColour_ = 0;
  int textColumn_ = 0;
  int textRow_ = 0;
  int readsSinceDraw_ = 0;
  Reader* reader_ = nullptr;
  std::optional<PieceWatch> pieces_;  // with the reader
  std::uint32_t rowsWritten_ = 0;  // one bit a row
  std::array<std::string, TextRows> rowsTold_;
  std::array<std::optional<std::string>, TextRows> standIns_;
  std::string displayTold_;
  std::uint64_t randomState_ = 0x853C49E6748FEA9BULL;
};

}  // namespace screen
