// Every region of the bitmaps that the program copies, by a short name: the contact sheet outlines
// and labels them, and the artwork test checks that the sprite bitmap's lie inside it apart.
#pragma once

#include <string>
#include <vector>

#include "art/regions.h"

namespace artgen {

struct NamedRegion {
  std::string name;
  art::Rect rect;
};

// The robot's faces in the order of their pictures (idle A, idle B, thinking, pointing, refusing,
// from behind, collapsed, cheering, sunglasses, glasses, waving).
const std::vector<NamedRegion>& RobotFaces();

std::vector<NamedRegion> ArtworkRegions();
std::vector<NamedRegion> SpriteRegions();
std::vector<NamedRegion> ReelRegions();

}  // namespace artgen
