// The slot machine on the menu: its title, its panel, its screen and its keys.
#include "slots/descriptor.h"

#include "slots/keys.h"
#include "slots/slot_machine.h"

namespace slots {

namespace {

constexpr const screen::KeyTable* Keys[] = {&keys::SlotWait, &keys::SlotSpin[0], &keys::SlotSpin[1],
                                            &keys::SlotSpin[2], &keys::SlotOffer};

}  // namespace

const shell::Game Descriptor{.name = "slot machine",
                             .title = art::SlotMachineTitle,
                             .panel = art::SlotMachinePanel,
                             .play = PlaySlotMachine,
                             .keys = Keys,
                             .panelButtons = art::SlotButtons,
                             .offeredButtons = keys::SlotOfferButtons};

}  // namespace slots
