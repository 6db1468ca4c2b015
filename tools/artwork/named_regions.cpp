/*
 * Pairs rectangles from the art namespace with short labels, one list for each bitmap. The
 * rectangles pass through as they are, except that the menu's titles are shifted to where the menu
 * picture lies. The three region lists are built anew on each call, while the face table is built
 * once and copied into the sprite list.
 */
#include "named_regions.h"

namespace artgen {

const std::vector<NamedRegion>& RobotFaces() {
  static const std::vector<NamedRegion> faces = {
      {"IDLE A", art::FaceIdleA},   {"IDLE B", art::FaceIdleB},       {"THINK", art::FaceThinking},
      {"POINT", art::FacePointing}, {"REFUSE", art::FaceRefusing},    {"BEHIND", art::FaceFromBehind},
      {"DOWN", art::FaceCollapsed}, {"CHEER", art::FaceCheering},     {"SHADES", art::FaceSunglasses},
      {"GLASSES", art::FaceGlasses}, {"WAVE", art::FaceWaving}};
  return faces;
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
  // These rectangles count y from the top of the menu picture, so its y in the bitmap is added; x
  // stays as it is.
  for (int i = 0; i < 5; ++i) {
    art::Rect r = titles[i];
    r.y += art::MenuPicture.y;
    out.push_back({names[i], r});
  }
  return out;
}

std::vector<NamedRegion> SpriteRegions() {
  // Indexed by cap number, so the order must match art::PressedCap: cap 14 becomes "14 DIV".
  static const char* const CapNames[19] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                           ".", "+", "-", "X", "DIV", "=", "AC", "C", "DG"};
  std::vector<NamedRegion> out;
  for (int n = 0; n < art::PressedCapCount; ++n)
    out.push_back({std::to_string(n) + " " + CapNames[n], art::PressedCap(n)});
  out.push_back({"STOP", art::StopPressedSprite});
  out.push_back({"START", art::StartPressedSprite});
  out.push_back({"UP", art::BetUpPressedSprite});
  out.push_back({"DN", art::BetDownPressedSprite});
  for (int p = 1; p <= 2; ++p)
    for (int f = 0; f < art::DiscFrameCount; ++f)
      out.push_back({std::string(p == 1 ? "R" : "B") + std::to_string(f), art::DiscSprite(p, f)});
  // Both iterators must come from one vector, which holds because RobotFaces returns a reference
  // to its static table.
  out.insert(out.end(), RobotFaces().begin(), RobotFaces().end());
  // Kinds count from 1 but stages from 0, so the first label is "1.0".
  for (int k = 1; k <= art::CardKindCount; ++k)
    for (int s = 0; s < art::CardStageCount; ++s) out.push_back({std::to_string(k) + "." + std::to_string(s), art::CardPicture(k, s)});
  return out;
}

std::vector<NamedRegion> ReelRegions() {
  std::vector<NamedRegion> out;
  for (int k = 0; k < art::ReelSymbolCount; ++k)
    out.push_back({std::to_string(k), {0, art::ReelSlotHeight * k, 24, art::ReelSlotHeight}});
  // A reel window starting at row ReelStripLength - 1 reaches ReelWindowHeight - 1 rows into this
  // region.
  out.push_back({"WRAP", {0, art::ReelStripLength, 24, art::ReelWindowHeight}});
  return out;
}

}  // namespace artgen
