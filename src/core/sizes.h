// The games' sizes as plain numbers: the rules count with them and the artwork's rectangles are cut by them.
#pragma once

namespace sizes {

// The slot machine: three reels on one strip of 16 slots of 28 rows, and a pay table of nine rows.
inline constexpr int ReelCount = 3;
inline constexpr int ReelSymbolCount = 16;
inline constexpr int ReelSlotHeight = 28;
inline constexpr int ReelStripLength = ReelSymbolCount * ReelSlotHeight;  // 448
inline constexpr int PayTableRows = 9;

// The pairs table: 8 x 4 cards, four of each of 8 kinds.
inline constexpr int TableColumns = 8;
inline constexpr int TableRows = 4;
inline constexpr int CardCount = TableColumns * TableRows;
inline constexpr int CardKindCount = 8;
// Each card's cell is 16 x 24 pixels; the table's top-left corner is window pixel (184, 8).
inline constexpr int CardWidth = 16;
inline constexpr int CardHeight = 24;
inline constexpr int CardTableLeft = 184;
inline constexpr int CardTableTop = 8;

}  // namespace sizes
