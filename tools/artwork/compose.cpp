/*
 * Assembles the finished bitmaps from the separately drawn pictures and lists where the copied
 * parts lie in them. Panels come back as images of their own and are blitted to their rectangles,
 * while most sprite groups are drawn straight into the sprite bitmap. Both the composing and the
 * region lists take their rectangles from the art namespace, so a moved rectangle moves the
 * picture and its label together.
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

  // The strip has to exist before the slot panel, which copies the top of it into its reel
  // windows.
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

  // Must come before the drawing below, since it replaces the whole sprite image.
  b.sprites = Image(s.width, s.height, Black);
  for (int n = 0; n < art::PressedCapCount; ++n) {
    const art::Rect cap = art::PressedCap(n);
    b.sprites.Blit(PressedCap(n), cap.x, cap.y);
  }
  DrawSlotSprites(b.sprites);
  DrawDiscSprites(b.sprites);
  DrawFaceSprites(b.sprites, pieces);
  DrawCardSprites(b.sprites, pieces);

  b.icon = pieces.icon;
  return b;
}

std::vector<NamedRegion> ArtworkRegions() {
  std::vector<NamedRegion> out = {
      {"CALCULATOR", art::CalculatorPicture},
      {"MENU", art::MenuPicture},
      {"SLOT PANEL", art::SlotMachinePanel},
      {"REVERSI PANEL", art::ReversiPanel},
      {"PAIRS PANEL", art::PairsPanel},
      {"START", art::StartUpPicture},
      {"ARROWS", art::BetArrowsUpPicture},
  };
  for (int i = 0; i < art::ReelCount; ++i) out.push_back({"STOP" + std::to_string(i + 1), art::StopUpPicture(i)});
  const art::Rect titles[] = {art::SlotMachineTitle, art::ReversiTitle, art::PairsTitle, art::MenuLabel, art::BackButton};
  const char* names[] = {"SLOT TITLE", "REVERSI TITLE", "PAIRS TITLE", "LABEL", "BACK"};
  for (int i = 0; i < 5; ++i) {
    art::Rect r = titles[i];
    // These rectangles count y from the top of the menu picture, so its offset turns them into
    // artwork rows; x is used unchanged.
    r.y += art::MenuPicture.y;
    out.push_back({names[i], r});
  }
  return out;
}

std::vector<NamedRegion> SpriteRegions() {
  // Indexed by cap number, so PressedCapCount may not exceed 19. The number goes in front of the
  // name: cap 14 is labelled "14 DIV".
  static const char* const CapNames[19] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                           ".", "+", "-", "X", "DIV", "=", "AC", "C", "DG"};
  std::vector<NamedRegion> out;
  for (int n = 0; n < art::PressedCapCount; ++n)
    out.push_back({std::to_string(n) + " " + CapNames[n], art::PressedCap(n)});
  out.push_back({"STOP", art::StopPressedSprite});
  out.push_back({"START", art::StartPressedSprite});
  out.push_back({"UP", art::BetUpPressedSprite});
  out.push_back({"DN", art::BetDownPressedSprite});
  // Player 1 has the red discs and player 2 the blue, so the labels run from R0 and then from B0.
  for (int p = 1; p <= 2; ++p)
    for (int f = 0; f < art::DiscFrameCount; ++f)
      out.push_back({std::string(p == 1 ? "R" : "B") + std::to_string(f), art::DiscSprite(p, f)});
  const std::pair<const char*, art::Rect> faces[] = {
      {"IDLE A", art::FaceIdleA},       {"IDLE B", art::FaceIdleB},     {"THINK", art::FaceThinking},
      {"POINT", art::FacePointing},     {"REFUSE", art::FaceRefusing},  {"BEHIND", art::FaceFromBehind},
      {"DOWN", art::FaceCollapsed},     {"CHEER", art::FaceCheering},   {"SHADES", art::FaceSunglasses},
      {"GLASSES", art::FaceGlasses},    {"WAVE", art::FaceWaving}};
  for (const auto& [n, r] : faces) out.push_back({n, r});
  // Kinds count from 1 but stages from 0: "3.2" is the third kind at its middle stage, the card
  // seen edge on.
  for (int k = 1; k <= art::CardKindCount; ++k)
    for (int s = 0; s < art::CardStageCount; ++s) out.push_back({std::to_string(k) + "." + std::to_string(s), art::CardPicture(k, s)});
  return out;
}

std::vector<NamedRegion> ReelRegions() {
  std::vector<NamedRegion> out;
  // The label is the position on the strip, not the symbol's number; symbols repeat, so position 7
  // shows symbol 2.
  for (int k = 0; k < art::ReelSymbolCount; ++k)
    out.push_back({std::to_string(k), {0, art::ReelSlotHeight * k, 24, art::ReelSlotHeight}});
  // The rows after the strip's end repeat its first window height, so a window starting near the
  // end can be copied in one piece.
  out.push_back({"WRAP", {0, art::ReelStripLength, 24, art::ReelWindowHeight}});
  return out;
}

}  // namespace artgen
