// The screen services: rounding, boxes, text cells, argument checks, pauses and the mouse rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/run_time_error.h"
#include "screen/geometry.h"
#include "screen/palette.h"
#include "tests/screen/fixture.h"

namespace {

using testing_support::Headless;
using screen::DrawingPalette;

// Calls the screen services on a headless driver and checks what they leave behind: canvas pixels,
// text cells, composed frames, trace lines and mouse state. The tests that draw or read input
// build a fresh Headless from a short script, so no drawing or clock time carries over from one to
// another. Script times are in milliseconds, Pause takes hundredths of a second and the driver's
// clock counts microseconds. Events take effect as the services let that clock run, so a mouse
// test pauses past an event before it reads the state.
TEST(Rounding, HalvesGoAwayFromZero) {
  // The halves tell this rounding from its neighbours: rounding to even would give 2 for 2.5, and
  // adding a half and taking the floor would give -2 for -2.5.
  const struct {
    double value;
    int pixel;
  } cases[] = {{207.5, 208}, {78.5, 79}, {0.5, 1}, {-0.5, -1}, {0.4, 0}, {-0.4, 0}, {2.5, 3}, {-2.5, -3}, {32767, 32767}};
  for (const auto& c : cases) {
    EXPECT_EQ(screen::ToPixel(c.value), c.pixel) << c.value;
  }
}

TEST(Rounding, ValuesBeyondSixteenBitsOverflow) {
  // 32767.5 rounds to 32768 and -32768.5 to -32769, each one step past a signed 16-bit number. NaN
  // compares false with both limits, so a range check must be written to refuse it as well.
  for (const double value : {32767.5, -32768.5, 1e9, std::nan("")}) {
    EXPECT_THROW(screen::ToPixel(value), quib::RunTimeError) << value;
  }
  // The limit applies to the rounded value: -32768.4 is itself below the range but rounds to
  // -32768, which fits.
  EXPECT_EQ(screen::ToPixel(-32768.4), -32768);
}

TEST(DrawImage, RoundsEveryArgument) {
  Headless h;
  // Position and size are rounded each on its own: 254.5 gives 255, 78.5 gives 79, 11.5 gives 12
  // and 11.4 gives 11. The trace puts the source corner first, then the size, then the
  // destination.
  h.services.DrawImage(184 + 70.5, 8 + 70.5, 11.5, 11.4, art::BitmapId::Sprite, 23.5, 47.5);
  EXPECT_EQ(h.trace.texts.back(), "image sprite 24 48 12 11 255 79");
}

TEST(DrawImage, CopiesPixelForPixelAndKeepsWhatLiesOutsideTheWindow) {
  Headless h;
  h.services.DrawImage(0, 0, 320, 128, art::BitmapId::Artwork, 0, 128);
  const screen::Bitmap bitmap = screen::DecodeBmp(art::Resource("artwork.bmp"));
  // The steps of 7 and 5 take a sample spread over the whole area rather than every pixel.
  for (int y = 0; y < 128; y += 7) {
    for (int x = 0; x < 320; x += 5) {
      ASSERT_EQ(h.services.GetCanvas().At(x, y), bitmap.At(x, 128 + y)) << x << "," << y;
    }
  }
  // Narrow, the frame stops at 168; widened, the game area drawn meanwhile shows.
  EXPECT_EQ(h.Frame().width, 168);
  // The size given is that of the window with its border: 328 leaves a client area 320 wide.
  h.services.SetWindowSize(328, 155);
  const screen::Frame wide = h.Frame();
  ASSERT_EQ(wide.width, 320);
  // Frame pixels lie row by row. Column 300 was beyond the narrow window when it was drawn, and
  // frame row 100 comes from row 128 + 100 = 228 of the artwork.
  EXPECT_EQ(wide.pixels[100 * 320 + 300], bitmap.At(300, 228));
}

TEST(Boxes, OutlineCoversBothCornersAfterRounding) {
  Headless h;
  // The corners round to 208 and 288, and both belong to the box. With only rows 63 and 64 there
  // is no inside, so every pixel of the two rows is edge.
  h.services.DrawBox(207.5, 63, 287.5, 64, 0);
  const auto& canvas = h.services.GetCanvas();
  const screen::Rgb black = DrawingPalette[screen::Black];
  for (int x = 208; x <= 288; ++x) {
    EXPECT_EQ(canvas.At(x, 63), black) << x;
    EXPECT_EQ(canvas.At(x, 64), black) << x;
  }
  // One pixel beyond each of three sides, to catch an outline that is a pixel too large.
  EXPECT_NE(canvas.At(207, 63), black);
  EXPECT_NE(canvas.At(289, 64), black);
  EXPECT_NE(canvas.At(250, 62), black);
  EXPECT_EQ(h.trace.texts.back(), "box 208 63 288 64 0");
}

TEST(Boxes, OutlineLeavesTheInsideAndFillCoversIt) {
  Headless h;
  // The fill comes first so that the inside has a colour of its own; an outline that also filled
  // would turn the yellow at 15,15 blue.
  h.services.FillBox(10, 10, 20, 20, screen::Yellow);
  h.services.DrawBox(10, 10, 20, 20, screen::Blue);
  const auto& canvas = h.services.GetCanvas();
  EXPECT_EQ(canvas.At(10, 15), DrawingPalette[screen::Blue]);
  EXPECT_EQ(canvas.At(20, 20), DrawingPalette[screen::Blue]);
  EXPECT_EQ(canvas.At(15, 15), DrawingPalette[screen::Yellow]);
}

TEST(Boxes, FillOverACardBlackensItsUpperLeftFifteenByTwentyThree) {
  Headless h;
  const int x = 200, y = 40;
  h.services.FillBox(x - 5, y - 5, x + 20, y + 30, screen::White);
  // Both corners are included, so adding 14 and 22 covers 15 columns and 23 rows: 200 to 214 and
  // 40 to 62.
  h.services.FillBox(x, y, x + 14, y + 22, 0);
  const auto& canvas = h.services.GetCanvas();
  const screen::Rgb black = DrawingPalette[screen::Black];
  EXPECT_EQ(canvas.At(x, y), black);
  EXPECT_EQ(canvas.At(x + 14, y + 22), black);
  EXPECT_NE(canvas.At(x + 15, y), black);
  EXPECT_NE(canvas.At(x, y + 23), black);
}

// Boxes and fills that lie partly or wholly off the canvas draw what lies on it and nothing else;
// an edge off the canvas is no edge at all.
TEST(Boxes, WhatLiesOffTheCanvasIsClippedAway) {
  constexpr int W = screen::CanvasWidth, H = screen::CanvasHeight;
  const struct {
    const char* name;
    bool filled;
    int x1, y1, x2, y2;
  } cases[] = {
      {"a fill wholly left of and above the canvas", true, -20, -20, -5, -5},
      {"a fill wholly right of the canvas", true, W + 10, 10, W + 30, 20},
      {"a fill wholly below the canvas", true, 10, H + 5, 20, H + 50},
      {"a fill whose corners are given the wrong way round, off the left", true, -5, 20, -30, 10},
      {"a fill over the left edge", true, -10, 10, 5, 20},
      {"a fill over the bottom-right corner", true, W - 3, H - 2, W + 40, H + 40},
      {"a box wholly off the canvas", false, -30, -30, -10, -10},
      {"a box whose left edge is off the canvas", false, -10, 10, 20, 30},
      {"a box whose right edge is off the canvas", false, W - 20, 10, W + 5, 30},
      {"a box whose top and bottom are off the canvas", false, 30, -5, 40, H + 5},
      {"a box around the whole canvas", false, -1, -1, W, H},
  };
  for (const auto& c : cases) {
    // The check below expects white wherever no blue belongs, so each case needs an untouched
    // canvas.
    Headless h;
    if (c.filled) {
      h.services.FillBox(c.x1, c.y1, c.x2, c.y2, screen::Blue);
    } else {
      h.services.DrawBox(c.x1, c.y1, c.x2, c.y2, screen::Blue);
    }
    // The corners may come in either order. The fill from -5 to -30 is taken as -30 to -5, which
    // lies wholly left of the canvas and must draw nothing.
    const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
    const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
    const auto& canvas = h.services.GetCanvas();
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        // Compared with the box's true sides, not with sides moved in to the canvas. For the box
        // from x = -10 no canvas column equals the left side, so that side is missing and only the
        // other three appear.
        const bool edge = x == left || x == right || y == top || y == bottom;
        const bool blue = inside && (c.filled || edge);
        // Counts the wrong pixels, so a bad case fails with one line instead of one for each
        // pixel.
        wrong += canvas.At(x, y) != DrawingPalette[blue ? screen::Blue : screen::White];
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST(Boxes, TheDrawingPaletteIsNotTheTextPalette) {
  // The same number means dark blue in one palette and red in the other, so a colour constant
  // belongs only with the calls that use its palette.
  EXPECT_EQ(DrawingPalette[2], screen::MakeRgb(0, 0, 128));
  EXPECT_EQ(screen::TextPalette[2], screen::MakeRgb(255, 0, 0));
  EXPECT_EQ(DrawingPalette[14], screen::MakeRgb(192, 192, 192));
}

TEST(Text, ANewMessageCoversTheOldAndSpacesRestoreTheGraphics) {
  Headless h;
  h.services.DrawImage(0, 0, 320, 128, art::BitmapId::Artwork, 0, 0);
  const screen::Frame before = h.Frame();
  h.services.Locate(1, 2);
  h.services.PrintText("２枚選んで下さい");
  h.services.Locate(1, 2);
  // Four spaces, four characters of two cells each and four more spaces make 16 cells, exactly the
  // width of the eight-character message before it.
  h.services.PrintText("    外れです    ");
  // Looks through all 16 cells for leftovers of the first message. A cell may also read 0, so that
  // is accepted beside the new characters.
  for (int column = 1; column < 17; ++column) {
    const char32_t ch = h.services.GetText().At(column, 2).ch;
    EXPECT_TRUE(ch == 0 || ch == U' ' || ch == U'外' || ch == U'れ' || ch == U'で' || ch == U'す') << column;
  }
  EXPECT_EQ(h.services.GetText().At(5, 2).ch, U'外');
  h.services.Locate(1, 2);
  h.services.PrintText(std::string(16, ' '));
  // Text lies over the canvas without changing it: once the cells hold spaces, the composed frame
  // is again what it was before any text.
  EXPECT_EQ(h.Frame().pixels, before.pixels);
}

TEST(Text, GlyphsAreDrawnInTheTextColourWithNoBackground) {
  Headless h;
  h.services.FillBox(0, 0, 167, 127, screen::Yellow);
  h.services.SetTextColors(screen::TextRed);
  h.services.Locate(2, 4);
  h.services.PrintText("外");
  const screen::Frame frame = h.Frame();
  int red = 0, yellow = 0;
  // A cell is 8 pixels wide and 18 high, so column 2 and row 4 start at 16,72, and a full-width
  // character covers 16 by 18 pixels.
  for (int y = 72; y < 90; ++y) {
    for (int x = 16; x < 32; ++x) {
      const screen::Rgb c = frame.pixels[y * frame.width + x];
      red += c == screen::TextPalette[screen::TextRed];
      yellow += c == DrawingPalette[screen::Yellow];
      // Only the two exact colours may occur, which rules out both a painted background and
      // blended edges on the glyph.
      ASSERT_TRUE(c == screen::TextPalette[screen::TextRed] || c == DrawingPalette[screen::Yellow]) << x << "," << y;
    }
  }
  // The two lower bounds make sure that a glyph was drawn at all and that it did not fill its
  // cell.
  EXPECT_GT(red, 20);
  EXPECT_GT(yellow, 100);
}

TEST(Text, StayKeepsTheTextPositionAfterTheCellsWritten) {
  Headless h;
  h.services.Locate(23, 6);
  // Three full-width characters take six cells, so the position moves from 23 to 29. With the last
  // argument true it stays in that row; the next print lacks it and ends at the start of row 7.
  h.services.PrintText(screen::ToFullWidth(" 37"), true);
  EXPECT_EQ(h.services.TextColumn(), 29);
  h.services.PrintText("手で終了");
  EXPECT_EQ(h.trace.texts.back(), "text 29 6 0 \"手で終了\"");
  EXPECT_EQ(h.services.TextColumn(), 0);
  EXPECT_EQ(h.services.TextRow(), 7);
}

TEST(Text, PrintNumberRightAlignsInItsPicture) {
  Headless h;
  h.services.SetTextColors(screen::TextBlue);
  h.services.Locate(30, 1);
  // The picture's length sets the width: 7 in "###" becomes two spaces and a digit, three cells,
  // so the next number starts at column 33.
  h.services.PrintNumber(7, "###", true);
  h.services.PrintNumber(12345678, "########");
  EXPECT_EQ(h.trace.texts[h.trace.texts.size() - 2], "text 30 1 1 \"  7\"");
  EXPECT_EQ(h.trace.texts.back(), "text 33 1 1 \"12345678\"");
}

TEST(Text, ClearWindowEmptiesCellsWhitensTheCanvasAndHomesThePosition) {
  Headless h;
  // The canvas is blackened to its far corner first; otherwise the white pixel checked there later
  // would prove nothing.
  h.services.FillBox(0, 0, 639, 431, 0);
  h.services.Locate(5, 5);
  h.services.PrintText("ABC");
  h.services.ClearWindow();
  EXPECT_EQ(h.services.GetText().At(5, 5).ch, 0U);
  EXPECT_EQ(h.services.GetCanvas().At(639, 431), DrawingPalette[screen::White]);
  EXPECT_EQ(h.services.TextColumn(), 0);
  EXPECT_EQ(h.services.TextRow(), 0);
}

TEST(ToFullWidth, ReplacesSingleByteCharacters) {
  // Half-width kana followed by a sound mark merge into one character, so the eleven of the fifth
  // case become six. A mark with nothing to join, at the start or after a kana that has no such
  // form, becomes a full-width mark of its own.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {" 37", "　３７"},
      {" 0", "　０"},
      {"Az!~", "Ａｚ！～"},
      {"漢字 1", "漢字　１"},
      {"ｶﾞｷﾞｸﾞﾊﾟｳﾞｱ", "ガギグパヴア"},
      {"ﾟｱﾞ", "゜ア゛"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screen::ToFullWidth(c.in), c.out) << c.in;
  }
}

TEST(ArgumentChecks, OutOfRangeArgumentsRaiseARunTimeErrorAndDoNothing) {
  // Most numbers lie one step past a limit, so a check that is off by one shows up. In the last
  // case 32767.5 overflows only after rounding.
  const std::vector<std::pair<const char*, std::function<void(screen::Services&)>>> cases = {
      {"DrawBox colour 16", [](screen::Services& s) { s.DrawBox(0, 0, 10, 10, 16); }},
      {"FillBox colour 16", [](screen::Services& s) { s.FillBox(0, 0, 10, 10, 16); }},
      {"FillBox colour -1", [](screen::Services& s) { s.FillBox(0, 0, 10, 10, -1); }},
      {"SetTextColors 16", [](screen::Services& s) { s.SetTextColors(16); }},
      {"Locate column 80", [](screen::Services& s) { s.Locate(80, 0); }},
      {"Locate row 24", [](screen::Services& s) { s.Locate(0, 24); }},
      {"Locate column -1", [](screen::Services& s) { s.Locate(-1, 0); }},
      {"Pause -1", [](screen::Services& s) { s.Pause(-1); }},
      {"Pause 3277", [](screen::Services& s) { s.Pause(3277); }},
      {"ButtonDown 2", [](screen::Services& s) { s.ButtonDown(2); }},
      {"DrawImage x overflow", [](screen::Services& s) { s.DrawImage(40000, 0, 1, 1, art::BitmapId::Artwork, 0, 0); }},
      {"DrawImage source overflow", [](screen::Services& s) { s.DrawImage(0, 0, 1, 1, art::BitmapId::Artwork, 0, -40000); }},
      {"DrawBox corner overflow", [](screen::Services& s) { s.DrawBox(0, 0, 32767.5, 1, 0); }},
  };
  for (const auto& [name, call] : cases) {
    Headless h;
    // This pixel lies inside the fills from 0 to 10, so a fill that drew before it checked its
    // colour would change it.
    const screen::Rgb before = h.services.GetCanvas().At(5, 5);
    EXPECT_THROW(call(h.services), quib::RunTimeError) << name;
    // Holds only because the fixture's loading of bitmaps writes no trace line; if it did, every
    // case would fail here.
    EXPECT_TRUE(h.trace.texts.empty()) << name;
    EXPECT_EQ(h.services.GetCanvas().At(5, 5), before) << name;
  }
  // The largest accepted values, so that the checks cannot become stricter unnoticed.
  Headless h;
  EXPECT_NO_THROW(h.services.SetTextColors(15));
  EXPECT_NO_THROW(h.services.Locate(79, 23));
}

TEST(PauseTest, WaitsAtLeastItsHundredthsOnTheClock) {
  // The pauses add up to just under 33 seconds, so a close at 40 seconds leaves them undisturbed.
  Headless h("40000 close\n");
  const std::int64_t start = h.driver.Now();
  h.services.Pause(0);
  EXPECT_LT(h.driver.Now() - start, 1000);
  const std::int64_t before = h.driver.Now();
  h.services.Pause(7);
  // Seven hundredths are 70,000 microseconds; the wait may run over, but by less than a
  // millisecond.
  EXPECT_GE(h.driver.Now() - before, 70'000);
  EXPECT_LT(h.driver.Now() - before, 71'000);
  const std::int64_t longest = h.driver.Now();
  h.services.Pause(3276);
  EXPECT_GE(h.driver.Now() - longest, 32'760'000);
}

TEST(PauseTest, HandlesEventsThroughoutTheWait) {
  Headless h("100 press left 20 20\n200 close\n");
  // Runs to 150 ms, past the press at 100 and short of the close at 200.
  h.services.Pause(15);
  EXPECT_TRUE(h.services.ButtonDown(0));
  EXPECT_EQ(h.services.MouseX(), 20);
  // This pause would last until about 350 ms, but the close cuts it short: the exception leaves at
  // 200 ms, not when the wait is over.
  EXPECT_THROW(h.services.Pause(20), screen::WindowClosed);
  EXPECT_GE(h.driver.Now(), 200'000);
  EXPECT_LT(h.driver.Now(), 201'000);
}

// The real window composes only what changed: a frame kept and brought up to date piece by
// piece equals one composed whole, whatever the pieces (graphics, text over them, the display).
TEST(ComposeFrame, AFrameUpdatedWhereItChangedEqualsOneComposedWhole) {
  Headless h;
  h.services.DrawImage(0, 0, 320, 128, art::BitmapId::Artwork, 0, 128);
  h.services.SetWindowSize(328, 155);
  screen::Frame kept;
  // The first call composes everything. Later calls touch only their area and rely on the rest of
  // the kept frame being right already.
  h.services.ComposeFrame(kept);
  // Areas include both corners. The text starts at 23 * 8 = 184 and 6 * 18 = 108 and covers 16
  // cells in one row, so it ends at 311,125. The last image reaches column 399 although the frame
  // is 320 wide, so the area has to be cut to the frame.
  const struct {
    const char* name;
    void (*draw)(screen::Services&);
    screen::Area area;
  } changes[] = {
      {"a box", [](screen::Services& s) { s.DrawBox(207.5, 63, 287.5, 64, 5); }, {208, 63, 288, 64}},
      {"a text over graphics", [](screen::Services& s) { s.Locate(23, 6); s.PrintText("２枚選んで下さい"); },
       {184, 108, 311, 125}},
      {"a box cutting through the text", [](screen::Services& s) { s.FillBox(200, 100, 230, 115, 13); },
       {200, 100, 230, 115}},
      {"the display", [](screen::Services& s) { s.SetDisplay("12345"); }, {8, 8, 159, 23}},
      {"an image reaching past the window", [](screen::Services& s) {
         s.DrawImage(300, 100, 100, 40, art::BitmapId::Artwork, 0, 0); }, {300, 100, 399, 139}},
  };
  // The changes build on each other: the third draws under the text printed by the second, so
  // their order matters.
  for (const auto& change : changes) {
    change.draw(h.services);
    h.services.ComposeFrame(kept, change.area);
    const screen::Frame whole = h.Frame();
    ASSERT_EQ(kept.pixels.size(), whole.pixels.size()) << change.name;
    // Compared inside EXPECT_TRUE so that a failure names the change instead of printing both
    // frames.
    EXPECT_TRUE(kept.pixels == whole.pixels) << "after " << change.name;
  }
}

// The mouse state after a script of events, all over by 100 ms.
struct MouseCase {
  const char* name;
  const char* script;
  int x, y;
  bool left, right;
};

TEST(MouseState, FollowsWhatHappensOverTheClientAreaAndTheReleaseOfWhatWasPressedThere) {
  // The narrow client area ends at 167, so a move to 168 is ignored. A release counts wherever it
  // happens if the press was inside, but one outside does not move the pointer.
  const MouseCase cases[] = {
      {"nothing yet", "", 0, 0, false, false},
      {"a move over the window", "10 move 30 40\n", 30, 40, false, false},
      {"a move outside is not seen", "10 move 30 40\n20 move 500 40\n30 move 30 -1\n", 30, 40, false, false},
      {"the right edge of the narrow window", "10 move 167 127\n20 move 168 10\n", 167, 127, false, false},
      {"a press outside is not seen", "10 press left 200 10\n", 0, 0, false, false},
      {"press inside, release outside: released, the pointer stays",
       "10 press left 20 20\n20 release left 400 20\n", 20, 20, false, false},
      {"the right button too", "10 press right 20 20\n20 release right 30 -5\n", 20, 20, false, false},
      {"only the released button", "10 press right 5 6\n20 press left\n30 release left -1 6\n", 5, 6, false, true},
      {"press outside, release inside: nothing held", "10 press left 200 10\n20 release left 20 20\n", 20, 20,
       false, false},
      {"a click", "10 click right 50 60 30\n", 50, 60, false, false},
      {"held buttons", "10 press right 5 6\n20 press left\n", 5, 6, true, true},
  };
  for (const MouseCase& c : cases) {
    // The close comes long after the read at 100 ms, so the window is still open then.
    Headless h(std::string(c.script) + "1000 close\n");
    // At 100 ms each release in the table lies at least 60 ms back, so no short tap is still
    // waiting to be reported as held.
    h.services.Pause(10);
    EXPECT_EQ(h.services.MouseX(), c.x) << c.name;
    EXPECT_EQ(h.services.MouseY(), c.y) << c.name;
    EXPECT_EQ(h.services.ButtonDown(0), c.left) << c.name;
    EXPECT_EQ(h.services.ButtonDown(1), c.right) << c.name;
  }
}

// Reads of the buttons at chosen moments after a script: a tap shorter than the gap between two
// reads is still seen by the next read, once, unless that read comes more than 20 ms after it.
struct TapCase {
  const char* name;
  const char* script;
  struct Read {
    int at;  // hundredths from the start
    int button;
    bool held;
  };
  // Made in this order on one Headless, since a read uses up the tap it reports: the first read
  // after a short tap gives true and the second, at the same moment, false.
  std::vector<Read> reads;
};

TEST(MouseState, ATapBetweenTwoReadsIsSeenOnceByTheNextRead) {
  // A 1 ms click at 10 is released at 11, so reads at 20 and 30 come 9 and 19 ms later and see it,
  // while one at 50 is 39 ms late. A press already seen while held leaves nothing behind: released
  // at 30, it reads false at 40.
  const TapCase cases[] = {
      {"a 1 ms tap, read 9 ms later", "10 click left 20 20 1\n", {{2, 0, true}, {2, 0, false}}},
      {"a 1 ms tap, read 19 ms later", "10 click left 20 20 1\n", {{3, 0, true}, {3, 0, false}}},
      {"a 1 ms tap, read 39 ms later: gone", "10 click left 20 20 1\n", {{5, 0, false}}},
      {"a press seen while held ends at its release", "10 press left 20 20\n30 release left\n",
       {{2, 0, true}, {4, 0, false}}},
      {"the right button's tap waits for a read of the right button", "10 click right 20 20 1\n",
       {{2, 0, false}, {2, 1, true}, {2, 1, false}}},
      {"a tap outside the window is not seen", "10 click left 200 20 1\n", {{2, 0, false}}},
      {"a tap released outside is seen once", "10 press left 20 20\n11 release left 200 20\n",
       {{2, 0, true}, {2, 0, false}}},
      {"two taps before a read count as one", "10 click left 20 20 1\n15 click left 20 20 1\n",
       {{2, 0, true}, {2, 0, false}}},
      {"a tap pressed again is held until its release", "10 click left 20 20 1\n15 press left\n",
       {{2, 0, true}, {4, 0, true}}},
  };
  for (const TapCase& c : cases) {
    Headless h(std::string(c.script) + "1000 close\n");
    for (const TapCase::Read& read : c.reads) {
      // Pause takes a length, not a moment, so the hundredths already gone are subtracted. A
      // second read at the same moment becomes Pause(0).
      h.services.Pause(read.at - static_cast<int>(h.driver.Now() / 10'000));
      EXPECT_EQ(h.services.ButtonDown(read.button), read.held) << c.name << ", read at " << read.at << "0 ms";
    }
  }
}

TEST(MouseState, TheWideWindowSeesTheGameArea) {
  Headless h("10 press left 200 50\n30 release left 200 50\n40 press left 250 60\n1000 close\n");
  // At 20 ms the button is down at x = 200, outside the narrow window, so it is not seen.
  h.services.Pause(2);
  EXPECT_FALSE(h.services.ButtonDown(0));
  h.services.SetWindowSize(328, 155);
  // The window was widened at 20 ms; by 50 ms the press at x = 250, made at 40, falls inside it.
  h.services.Pause(3);
  EXPECT_TRUE(h.services.ButtonDown(0));
  EXPECT_EQ(h.services.ClientWidth(), 320);
}

TEST(MouseState, AClosedWindowEndsTheScriptAtTheNextServicePoint) {
  Headless h("50 close\n");
  // There is no Pause here: the loop can end only because reading the mouse also lets the clock
  // run and handles events. The close must show within 100 microseconds of its time.
  EXPECT_THROW(
      {
        for (;;) h.services.MouseX();
      },
      screen::WindowClosed);
  EXPECT_GE(h.driver.Now(), 50'000);
  EXPECT_LT(h.driver.Now(), 50'100);
}

TEST(RandomTest, EqualSeedsGiveEqualSequencesInTheUnitInterval) {
  Headless a, b, c;
  a.services.SeedRandom(42);
  b.services.SeedRandom(42);
  c.services.SeedRandom(43);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.services.Random();
    EXPECT_EQ(x, b.services.Random());
    // The third generator is drawn from on every turn, so the sequences are compared number by
    // number. A few chance matches are allowed, hence 990 and not 1000 below.
    differ += x != c.services.Random();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
  }
  EXPECT_GT(differ, 990);
}

TEST(RandomTest, WholeNumbersAreSpreadEvenly) {
  Headless h;
  h.services.SeedRandom(7);
  std::array<int, 10> counts{};
  for (int i = 0; i < 100'000; ++i) {
    // Relies on Random staying below 1: a result of 1.0 would give index 10, past the end of the
    // array.
    ++counts[static_cast<int>(h.services.Random() * 10)];
  }
  for (const int count : counts) {
    // About 10,000 are expected in each bin with a standard deviation near 95, so 500 is a wide
    // margin. The fixed seed gives the same counts on each run.
    EXPECT_NEAR(count, 10'000, 500);
  }
}

}  // namespace
