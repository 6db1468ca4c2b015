/*
 * Builds the artwork and sprite sheets by copying or drawing each picture into the place the art
 * regions give it, and returns them with the reel strip and the icon.
 */
#include "compose.h"

#include "art/regions.h"
#include "games.h"
#include "shell.h"
#include "titles.h"

namespace artgen {

Bitmaps Compose(const Pieces& pieces) {
  Bitmaps b;
  const art::BitmapInfo& a = art::Info(art::BitmapId::Artwork);
  const art::BitmapInfo& s = art::Info(art::BitmapId::Sprite);

  // Made first because SlotPanel takes the finished strip to fill its reel windows.
  b.reels = ReelStrip(pieces);

  // The part of the artwork bitmap that is never drawn stays white.
  b.artwork = Image(a.width, a.height, White);
  const Image calculator = CalculatorPicture();
  b.artwork.Blit(calculator, art::CalculatorPicture.x, art::CalculatorPicture.y);
  b.artwork.Blit(MenuPicture(MenuTitles()), art::MenuPicture.x, art::MenuPicture.y);
  const Image slot = SlotPanel(pieces, b.reels);
  b.artwork.Blit(slot, art::SlotMachinePanel.x, art::SlotMachinePanel.y);
  b.artwork.Blit(ReversiPanel(), art::ReversiPanel.x, art::ReversiPanel.y);
  b.artwork.Blit(PairsPanel(), art::PairsPanel.x, art::PairsPanel.y);

  b.sprites = Image(s.width, s.height, Black);
  for (int n = 0; n < art::PressedCapCount; ++n) {
    const art::Rect cap = art::PressedCap(n);
    b.sprites.Blit(PressedCap(n), cap.x, cap.y);
  }
  // These draw straight into the sheet, so it must already have its full size and background.
  DrawSlotSprites(b.sprites);
  DrawDiscSprites(b.sprites);
  DrawFaceSprites(b.sprites, pieces);
  DrawCardSprites(b.sprites, pieces);

  b.icon = pieces.icon;
  return b;
}

}  // namespace artgen
