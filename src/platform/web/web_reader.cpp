// The page's screen readers: each change goes to the page's tree at once.
#include "platform/web/web_reader.h"

#include <string>

// What web_reader.js does for the program.
extern "C" {
void JsReaderDisplay(const char* text);
void JsReaderRow(int row, int isStatus, const char* text);
void JsReaderPiece(const char* name, const char* text);
void JsReaderFocus(const char* name);
void JsReaderButton(const char* label, int shown, int x, int y);
void JsReaderAnnounce(const char* text);
}

namespace screen {

// A string_view need not end in a zero byte, so the text is copied into a std::string first. The
// copy dies when the call returns, so the JavaScript side must read the text during the call and
// keep no pointer to it.
void WebReader::DisplayChanged(std::string_view text) { JsReaderDisplay(std::string(text).c_str()); }

void WebReader::RowChanged(int row, std::string_view text) {
  JsReaderRow(row, row == StatusRow ? 1 : 0, std::string(text).c_str());
}

void WebReader::PieceChanged(std::string_view name, std::string_view text) {
  JsReaderPiece(std::string(name).c_str(), std::string(text).c_str());
}

// A null place means the button is not shown, and its position is then passed as 0, 0. Otherwise
// the page gets the button's centre, not its corner: x 10 and w 24 give 22.
void WebReader::ButtonChanged(std::string_view label, const art::Rect* place) {
  if (place == nullptr) {
    JsReaderButton(std::string(label).c_str(), 0, 0, 0);
  } else {
    JsReaderButton(std::string(label).c_str(), 1, place->x + place->w / 2, place->y + place->h / 2);
  }
}

void WebReader::FocusChanged(std::string_view name) { JsReaderFocus(std::string(name).c_str()); }

void WebReader::Announce(std::string_view text) { JsReaderAnnounce(std::string(text).c_str()); }

}  // namespace screen
