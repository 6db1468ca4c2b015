// The pairs game on the menu: its title, its panel, its screen and its keys.
#include "pairs/descriptor.h"

#include "pairs/keys.h"
#include "pairs/pairs.h"

namespace pairs {

namespace {

constexpr const screen::KeyTable* Keys[] = {&keys::Pairs};

}  // namespace

const shell::Game Descriptor{.name = "pairs",
                             .title = art::PairsTitle,
                             .panel = art::PairsPanel,
                             .play = PlayPairs,
                             .keys = Keys,
                             .panelButtons = {},
                             .offeredButtons = {}};

}  // namespace pairs
