// The screen services over the driver: argument checks, the canvas and text layer, the mouse state.
#include "screen/services.h"

#include <algorithm>
#include <sstream>

#include "core/quoted.h"
#include "core/run_time_error.h"
#include "screen/geometry.h"

namespace screen {

namespace {

// A loop that keeps reading the mouse without drawing is waiting for the user: after this many
// such reads the services wait for the next event instead of spinning.
constexpr int IdleReads = 16;
constexpr std::int64_t IdleWait = 1'000'000;  // microseconds; any event ends the wait sooner
std::string Quoted(std::string_view text) { return quib::Quote(text); }

// Colours 0 to 15 pass. Callers check before they draw or store the colour, so a refused one
// leaves the canvas and the text colour as they were.
void CheckColour(int colour) {
  if (colour < 0 || colour > 15) {
    throw quib::RunTimeError("invalid colour");
  }
}

// The table runs in code order from U+FF61 to U+FF9F, 63 entries, and the index is not checked:
// the caller must have tested the range. U+FF76 is entry 21, カ.
char32_t FullWidthKatakana(char32_t half) {
  static constexpr char16_t Table[] = {
      u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
      u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
      u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
      u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};
  return Table[half - 0xFF61];
}

// Works by the order of full-width katakana in Unicode, where a voiced form directly follows its
// plain one. From カ to チ the plain kana are every second code; the small ッ then shifts the step,
// so the count starts again at ツ. From ハ to ホ they come in threes: plain, voiced, semi-voiced.
bool TakesVoicedMark(char32_t kana) {
  return (kana >= U'カ' && kana <= U'ト' && kana != U'ッ' && (kana <= U'チ' ? (kana - U'カ') % 2 == 0 : (kana - U'ツ') % 2 == 0)) ||
         (kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0) || kana == U'ウ';
}

}  // namespace

std::string ToFullWidth(std::string_view text) {
  std::string out;
  const std::vector<CellChar> chars = SplitCells(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t ch = chars[i].ch;
    if (ch == U' ') {
      // The blank needs its own case: the shift used for the other ASCII characters would give
      // U+FF00, which is no blank.
      out += EncodeUtf8(U'\u3000');
    } else if (ch >= 33 && ch <= 126) {
      // The full-width forms stand in ASCII order from U+FF01, so one shift serves them all: 'A',
      // 0x41, becomes U+FF21.
      out += EncodeUtf8(ch + 0xFEE0);
    } else if (ch >= 0xFF61 && ch <= 0xFF9F) {
      char32_t kana = FullWidthKatakana(ch);
      // A half-width voiced or semi-voiced mark joins the kana before it, as in the full-width forms.
      const char32_t next = i + 1 < chars.size() ? chars[i + 1].ch : 0;
      if (next == 0xFF9E && TakesVoicedMark(kana)) {
        // ヴ does not stand after ウ in Unicode, where the next code is the small ェ, so it cannot be
        // reached by adding one.
        kana = kana == U'ウ' ? U'ヴ' : kana + 1;
        // The mark is used up here; without this step it would come out a second time as a
        // character of its own.
        ++i;
      } else if (next == 0xFF9F && kana >= U'ハ' && kana <= U'ホ' && (kana - U'ハ') % 3 == 0) {
        // The semi-voiced form stands two after the plain one: ハ U+30CF gives パ U+30D1.
        kana += 2;
        ++i;
      }
      out += EncodeUtf8(kana);
    } else {
      // Whatever has no half-width form handled above, such as kanji or text already full-width,
      // goes through unchanged.
      out += EncodeUtf8(ch);
    }
  }
  return out;
}

Services::Services(DriverPort& driver, std::span<const art::Panel* const> panels)
    : driver_(driver), tracing_(driver.Tracing()), compositor_(fonts_), reader_(driver.ScreenReader()) {
  static_assert(TextRows <= 32, "a bit for every row");
  // The watch exists exactly when there is a reader, so code that has tested reader_ may use
  // pieces_ without a test of its own.
  if (reader_ != nullptr) pieces_.emplace(*reader_, panels);
  driver_.Attach(*this);
}

Services::~Services() = default;

void Services::LoadBitmap(art::BitmapId id, std::span<const unsigned char> bmpFile) {
  Bitmap& bitmap = bitmaps_[static_cast<int>(id)];
  bitmap = DecodeBmp(bmpFile);
  canvas_.Adopt(bitmap);
}

const Bitmap& Services::Get(art::BitmapId id) const { return bitmaps_[static_cast<int>(id)]; }

void Services::TraceLine(const std::string& line) { driver_.Trace(line); }

// Each drawing call ends here. Setting the count back keeps a loop that draws between its mouse
// reads from being taken for an idle one. The area's right and bottom edges are inclusive.
void Services::Drew(const Area& area) {
  readsSinceDraw_ = 0;
  driver_.FrameChanged(area);
}

void Services::CheckClosed() {
  if (driver_.CloseRequested()) {
    throw WindowClosed{};
  }
}

void Services::ServiceEvents() {
  // Whatever comes after a text shows it: the reader hears it now.
  if (rowsWritten_ != 0) TellReader();
  // The rows have been told by now, so a state asked for is put together from rowsTold_ as it
  // stands after the latest writing.
  if (pieces_) {
    pieces_->Cursor(driver_.KeyFocus());
    if (driver_.TakeStateAsked()) {
      const std::string state = pieces_->State(rowsTold_);
      if (!state.empty()) reader_->Announce(state);
    }
  }
  ServiceText();
}

// Leaves rowsWritten_ alone, so the parts of a text stay together until a full service point. The
// close check comes after the driver has handled its events, so that a close among them is raised
// at once.
void Services::ServiceText() {
  // Input wakes a waiting loop; only drawing-free reads after it count towards the next wait.
  if (driver_.Service()) readsSinceDraw_ = 0;
  CheckClosed();
}

std::string Services::RowText(int row) const {
  std::u32string chars;
  for (int column = 0; column < TextColumns; ++column) {
    const Cell& cell = text_.At(column, row);
    // An empty cell reads as a blank, the second half of a double-byte character as nothing.
    if (cell.ch != 0) {
      chars += cell.ch;
    } else if (column == 0 || text_.At(column - 1, row).width != 2) {
      chars += U' ';
    }
  }
  // Blanks at either end, half- or full-width, are not read.
  const auto first = chars.find_first_not_of(U" \u3000");
  if (first == std::u32string::npos) return {};
  const auto last = chars.find_last_not_of(U" \u3000");
  std::string text;
  for (std::size_t i = first; i <= last; ++i) text += EncodeUtf8(chars[i]);
  return text;
}

void Services::TellReader() {
  // A text written in pieces (a score, its dash, the other score) is told once, whole, by the
  // first call that is not one more piece.
  for (int row = 0; rowsWritten_ != 0; ++row) {
    if ((rowsWritten_ & (1U << row)) == 0) continue;
    // The loop has no other end than an empty mask, so each bit must be cleared as its row is
    // dealt with, and no bit at or above TextRows may ever be set.
    rowsWritten_ &= ~(1U << row);
    std::string text = standIns_[row] ? *standIns_[row] : RowText(row);
    if (text != rowsTold_[row]) {
      rowsTold_[row] = std::move(text);
      reader_->RowChanged(row, pieces_->Named(row, rowsTold_[row]));
    }
  }
}

void Services::ReadRowAs(int row, std::string_view standIn) {
  if (reader_ == nullptr || row < 0 || row >= TextRows) return;
  standIns_[row] = std::string(standIn);
  // Marking the row makes the next telling look at it even if no cell has been written since.
  rowsWritten_ |= 1U << row;
}

void Services::ReadRowAsShown(int row) {
  if (reader_ == nullptr || row < 0 || row >= TextRows || !standIns_[row]) return;
  standIns_[row].reset();
  rowsWritten_ |= 1U << row;
}

void Services::ReadPoint() {
  ServiceEvents();
  // The first 16 reads in a row return at once and the 17th waits. If the wait ends without input
  // the count stays high, so each further read waits again until input or drawing sets it back.
  if (++readsSinceDraw_ > IdleReads) {
    if (driver_.WaitUntil(driver_.Now() + IdleWait)) readsSinceDraw_ = 0;
    CheckClosed();
  }
}

void Services::ComposeFrame(Frame& frame) {
  compositor_.Compose(canvas_, text_, display_, clientWidth_, art::ClientHeight, frame);
}

void Services::ComposeFrame(Frame& frame, const Area& area) {
  compositor_.Compose(canvas_, text_, display_, clientWidth_, art::ClientHeight, frame, area);
}

void Services::DrawImage(double x, double y, double w, double h, art::BitmapId bitmap, double sx, double sy) {
  ServiceEvents();
  // Rounded once, so that the canvas, the trace, the piece watch and the changed area all speak of
  // the same pixels.
  const int px = ToPixel(x), py = ToPixel(y), pw = ToPixel(w), ph = ToPixel(h);
  const int psx = ToPixel(sx), psy = ToPixel(sy);
  canvas_.Copy(Get(bitmap), psx, psy, pw, ph, px, py);
  if (tracing_) {
    std::ostringstream line;
    line << "image " << art::Info(bitmap).traceName << ' ' << psx << ' ' << psy << ' ' << pw << ' ' << ph << ' '
         << px << ' ' << py;
    TraceLine(line.str());
  }
  if (pieces_) pieces_->Copied(bitmap, {.x = psx, .y = psy, .w = pw, .h = ph}, px, py);
  // Inclusive corners: a piece 32 wide drawn at 100 changes columns 100 to 131.
  Drew({px, py, px + pw - 1, py + ph - 1});
}

void Services::DrawBox(double x1, double y1, double x2, double y2, int colour) { Box(false, x1, y1, x2, y2, colour); }

void Services::FillBox(double x1, double y1, double x2, double y2, int colour) { Box(true, x1, y1, x2, y2, colour); }

void Services::Box(bool filled, double x1, double y1, double x2, double y2, int colour) {
  ServiceEvents();
  CheckColour(colour);
  const int px1 = ToPixel(x1), py1 = ToPixel(y1), px2 = ToPixel(x2), py2 = ToPixel(y2);
  if (filled) {
    canvas_.FillRect(px1, py1, px2, py2, colour);
  } else {
    canvas_.Outline(px1, py1, px2, py2, colour);
  }
  if (pieces_) pieces_->Boxed(filled, px1, py1, px2, py2, colour);
  if (tracing_) {
    std::ostringstream line;
    line << (filled ? "fill " : "box ") << px1 << ' ' << py1 << ' ' << px2 << ' ' << py2 << ' ' << colour;
    TraceLine(line.str());
  }
  // The corners may be given in either order, but an area needs the smaller first: (50, 10) and
  // (20, 40) give 20, 10, 50, 40.
  Drew({std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2)});
}

void Services::ClearWindow() {
  ServiceEvents();
  canvas_.Fill(White);
  text_.Clear();
  if (reader_ != nullptr) {
    // Sets the low 24 bits, one for each row. TellReader then reports as empty the rows that had a
    // text and passes over those already told as blank.
    rowsWritten_ = ~0U >> (32 - TextRows);
    standIns_ = {};
    pieces_->Cleared();
  }
  textColumn_ = 0;
  textRow_ = 0;
  if (tracing_) TraceLine("clear");
  Drew(WholeWindow);
}

// Takes the lighter service point, as Locate and the printing calls do, so that a message written
// in several colours or places is still told whole.
void Services::SetTextColors(int foreground) {
  ServiceText();
  CheckColour(foreground);
  textColour_ = foreground;
}

void Services::Locate(int column, int row) {
  ServiceText();
  if (column < 0 || column >= TextColumns || row < 0 || row >= TextRows) {
    throw quib::RunTimeError("invalid text position");
  }
  textColumn_ = column;
  textRow_ = row;
}

// Handles no events itself; its callers have done so. The text is not carried over to the next
// row: four cells from column 78 show two, and the position then moves to the start of the next
// row.
void Services::Write(std::string_view text, bool stay) {
  if (tracing_) {
    std::ostringstream line;
    line << "text " << textColumn_ << ' ' << textRow_ << ' ' << textColour_ << ' ' << Quoted(text);
    TraceLine(line.str());
  }
  const int column = textColumn_, row = textRow_;
  const int cells = text_.Write(column, row, text, textColour_);
  if (reader_ != nullptr) {
    rowsWritten_ |= 1U << row;
    pieces_->Wrote();
  }
  textColumn_ += cells;
  // With the column back at 0 the wrap test below cannot move down a second time. After the last
  // row the position returns to row 0; nothing scrolls.
  if (!stay) {
    textColumn_ = 0;
    textRow_ = (textRow_ + 1) % TextRows;
  }
  // Past the last column the next text starts on the next row, as a console would wrap.
  if (textColumn_ >= TextColumns) {
    textColumn_ = 0;
    textRow_ = (textRow_ + 1) % TextRows;
  }
  // Cells to pixels, edges inclusive: three cells from column 2 of row 1 cover x 16 to 39 and y 18
  // to 35.
  Drew({column * CellWidth, row * CellHeight, (column + cells) * CellWidth - 1, (row + 1) * CellHeight - 1});
}

void Services::PrintText(std::string_view text, bool stay) {
  ServiceText();
  Write(text, stay);
}

// Only the length of the picture counts. With "###", 7 is written as two blanks and 7, -5 as one
// blank and -5, and 1234 in full, wider than the picture.
void Services::PrintNumber(long value, std::string_view picture, bool stay) {
  ServiceText();
  std::string digits = std::to_string(value);
  if (digits.size() < picture.size()) {
    digits.insert(0, picture.size() - digits.size(), ' ');
  }
  Write(digits, stay);
}

int Services::MouseX() {
  ReadPoint();
  return driver_.PointerX();
}

int Services::MouseY() {
  ReadPoint();
  return driver_.PointerY();
}

bool Services::ButtonDown(int button) {
  ReadPoint();
  if (button != 0 && button != 1) {
    throw quib::RunTimeError("invalid button");
  }
  return driver_.ReadButton(button);
}

void Services::ListenToKeys(bool on) { driver_.ListenToKeys(on); }

std::optional<KeyStroke> Services::NextKey() { return driver_.NextKey(); }

// Counts as a read like the mouse calls, so WaitForKeyRelease soon sleeps between its looks
// instead of spinning.
bool Services::KeyHeld() {
  ReadPoint();
  return driver_.KeyHeld();
}

void Services::DoneWithKey() { driver_.DoneWithKey(); }

void Services::SetClipboard(std::string_view text) {
  ServiceEvents();
  if (tracing_) TraceLine("clipboard " + Quoted(text));
  driver_.WriteClipboard(text);
}

void Services::Pause(int hundredths) {
  ServiceEvents();
  if (hundredths < 0 || hundredths > 3276) {
    throw quib::RunTimeError("invalid pause");
  }
  // A hundredth of a second is 10,000 microseconds, so a pause of 50 lasts 500,000.
  WaitFor(std::int64_t{hundredths} * 10'000);
  readsSinceDraw_ = 0;
}

void Services::WaitFor(std::int64_t microseconds) {
  if (rowsWritten_ != 0) TellReader();
  // The deadline is fixed once, so input that ends a wait early does not lengthen the whole. With
  // a time of zero the loop is not entered.
  const std::int64_t deadline = driver_.Now() + microseconds;
  while (driver_.Now() < deadline) {
    if (driver_.WaitUntil(deadline)) readsSinceDraw_ = 0;
    CheckClosed();
  }
}

void Services::PaceFrame(int microseconds) {
  ServiceEvents();
  WaitFor(microseconds);
}

void Services::Beep() {
  ServiceEvents();
  if (tracing_) TraceLine("beep");
  driver_.Beep();
}

namespace {
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}
}  // namespace

double Services::Random() {
  ServiceEvents();
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
  // -53: the result is at least 0 and always below 1.
  return static_cast<double>(SplitMix(randomState_) >> 11) * 0x1.0p-53;
}

// Stirs the number into the present state instead of replacing it, so the same n gives the same
// sequence only from the same state. Even 0 moves the state on.
void Services::SeedRandom(std::uint32_t n) {
  ServiceEvents();
  std::uint64_t mix = randomState_ ^ (std::uint64_t{n} * 0xD1B54A32D192ED03ULL);
  randomState_ = SplitMix(mix);
}

void Services::SetDisplay(std::string_view text) {
  ServiceEvents();
  if (reader_ != nullptr) {
    // The display keeps a place for the sign: a reader says the number alone.
    const std::size_t first = text.find_first_not_of(' ');
    const std::string_view shown = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(' ') + 1 - first);
    if (shown != displayTold_) {
      displayTold_ = shown;
      reader_->DisplayChanged(displayTold_);
    }
  }
  // The display keeps the text with its blanks, and is drawn and traced even when the reader has
  // nothing new to hear.
  display_ = text;
  if (tracing_) TraceLine("display " + Quoted(text));
  Drew({art::DisplayBox.x, art::DisplayBox.y, art::DisplayBox.x + art::DisplayBox.w - 1,
        art::DisplayBox.y + art::DisplayBox.h - 1});
}

void Services::SetWindowSize(int outerWidth, int outerHeight) {
  ServiceEvents();
  // The given size includes the frame and the caption; what is left is the client area.
  // ComposeFrame takes its width from here, but its height is always art::ClientHeight.
  clientWidth_ = outerWidth - 2 * art::FrameSide;
  if (pieces_) pieces_->Widened(clientWidth_ > art::NarrowClientWidth);
  const int clientHeight = outerHeight - 2 * art::FrameSide - art::CaptionHeight;
  if (tracing_) {
    std::ostringstream line;
    line << "size " << clientWidth_ << ' ' << clientHeight;
    TraceLine(line.str());
  }
  // The driver must know the new size before it hears of the change: a backend may drop changes
  // that lie outside the width it knows.
  driver_.SetClientSize(clientWidth_, clientHeight);
  Drew(WholeWindow);
}

}  // namespace screen
