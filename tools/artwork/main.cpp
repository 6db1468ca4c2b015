// quib-artwork: composes Quib's three bitmaps and its icon from the drawing
// code and the XPM pieces, and on request a labelled contact sheet of them.
//
//   quib-artwork XPM_DIR OUT_DIR            writes artwork.bmp, sprites.bmp,
//                                           reels.bmp, quib.png, quib-icon.bmp, quib-64.png,
//                                           quib-128.png, quib-256.png into OUT_DIR
//   quib-artwork --sheet XPM_DIR SHEET.png  writes the contact sheet
#include <cstdio>
#include <exception>
#include <string>

#include "art/window.h"
#include "bmp.h"
#include "compose.h"
#include "pieces.h"
#include "png.h"
#include "sheet.h"

int main(int argc, char** argv) {
  using namespace artgen;
  try {
    if (argc == 4 && std::string(argv[1]) == "--sheet") {
      const Bitmaps b = Compose(LoadPieces(argv[2]));
      WritePng(argv[3], ContactSheet(b));
      return 0;
    }
    if (argc != 3) {
      std::fprintf(stderr, "usage: %s XPM_DIR OUT_DIR | --sheet XPM_DIR SHEET.png\n", argv[0]);
      return 2;
    }
    const std::string out = argv[2];
    const Bitmaps b = Compose(LoadPieces(argv[1]));
    WriteBmp4(out + "/" + std::string(art::Info(art::BitmapId::Artwork).fileName), b.artwork, StandardPalette());
    WriteBmp4(out + "/" + std::string(art::Info(art::BitmapId::Sprite).fileName), b.sprites, StandardPalette());
    WriteBmp4(out + "/" + std::string(art::Info(art::BitmapId::Reel).fileName), b.reels, ReelPalette());
    WritePng(out + "/quib.png", Upscale(b.icon, 1));
    WriteBmp32(out + "/quib-icon.bmp", Upscale(b.icon, 1));
    WritePng(out + "/quib-64.png", Upscale(b.icon, 2));
    WritePng(out + "/quib-128.png", Upscale(b.icon, 4));
    WritePng(out + "/quib-256.png", Upscale(b.icon, 8));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quib-artwork: %s\n", e.what());
    return 1;
  }
}
