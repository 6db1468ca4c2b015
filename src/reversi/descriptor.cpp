// Reversi on the menu: its title, its panel, its screen and its keys.
#include "reversi/descriptor.h"

#include "reversi/keys.h"
#include "reversi/reversi.h"

namespace reversi {

namespace {

constexpr const screen::KeyTable* Keys[] = {&keys::Reversi};

}  // namespace

const shell::Game Descriptor{.name = "reversi",
                             .title = art::ReversiTitle,
                             .panel = art::ReversiPanel,
                             .play = PlayReversi,
                             .keys = Keys,
                             .panelButtons = {},
                             .offeredButtons = keys::ReversiButtons};

}  // namespace reversi
