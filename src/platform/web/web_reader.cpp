// The page's screen readers: each change goes to the page's tree at once.
#include "platform/web/web_reader.h"

#include <string>

// What web_reader.js does for the program.
extern "C" {
void JsReaderDisplay(const char* text);
void JsReaderRow(int row, int isStatus, const char* text);
void JsReaderTable(const char* name, const char* rowHeaders, const char* columnHeaders);
void JsReaderPiece(const char* name, const char* text, int x, int y, int row, int column);
void JsReaderFocus(const char* name);
void JsReaderButton(const char* label, const char* name, int shown, int x, int y, int usable);
void JsReaderAnnounce(const char* text);
}

namespace platform::web {

using screen::StatusRow;

// A string_view need not end in a null, so the text is copied into a std::string for the call. The
// copy is gone once the call returns, so the JavaScript side must read it before then.
void WebReader::DisplayChanged(std::string_view text) { JsReaderDisplay(std::string(text).c_str()); }

void WebReader::RowChanged(int row, std::string_view text) {
  JsReaderRow(row, row == StatusRow ? 1 : 0, std::string(text).c_str());
}

void WebReader::TableChanged(const Table* table) {
  if (table == nullptr) {
    // Three empty strings stand for no table; the return keeps the null pointer from being read
    // below.
    JsReaderTable("", "", "");
    return;
  }
  // The headers a line each.
  std::string rows, columns;
  // The newline goes in only once there is text before it: "A" then "B" gives A, newline, B, with
  // none at the end.
  for (const std::string& header : table->rowHeaders) rows += (rows.empty() ? "" : "\n") + header;
  for (const std::string& header : table->columnHeaders) columns += (columns.empty() ? "" : "\n") + header;
  JsReaderTable(table->name.c_str(), rows.c_str(), columns.c_str());
}

void WebReader::PieceChanged(const art::PieceState& piece, std::string_view text) {
  // The piece is placed by its centre, rounded down to whole numbers: x 10 and w 5 give 10 + 2 =
  // 12.
  JsReaderPiece(piece.name.c_str(), std::string(text).c_str(), piece.place.x + piece.place.w / 2,
                piece.place.y + piece.place.h / 2, piece.row, piece.column);
}

void WebReader::ButtonChanged(std::string_view label, std::string_view name, const art::Rect* place, bool usable) {
  const std::string key(label), said(name);
  if (place == nullptr) {
    // Without a place the button goes over as not shown, at 0, 0 and not usable, whatever the
    // caller passed for usable.
    JsReaderButton(key.c_str(), said.c_str(), 0, 0, 0, 0);
  } else {
    JsReaderButton(key.c_str(), said.c_str(), 1, place->x + place->w / 2, place->y + place->h / 2, usable ? 1 : 0);
  }
}

void WebReader::FocusChanged(std::string_view name) { JsReaderFocus(std::string(name).c_str()); }

void WebReader::Announce(std::string_view text) { JsReaderAnnounce(std::string(text).c_str()); }

}  // namespace platform::web
