// The list of games. A new game is its folder, its artwork and one line here.
#include "top/games.h"

#include "pairs/descriptor.h"
#include "reversi/descriptor.h"
#include "slots/descriptor.h"

namespace top {

namespace {

constexpr const shell::Game* List[] = {
    &slots::Descriptor,
    &reversi::Descriptor,
    &pairs::Descriptor,
};

}  // namespace

const shell::GameList& Games() {
  static const shell::GameList games{List};
  return games;
}

}  // namespace top
