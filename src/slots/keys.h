// The slot machine's keys, and the button a screen reader presses where no picture shows one.
#pragma once

#include "art/pieces.h"
#include "shell/screen_keys.h"

namespace slots::keys {

using screen::Key;
using screen::KeyAction;
using screen::KeyTable;
using shell::keys::Do;
using shell::keys::PressOn;
using shell::keys::TellState;

// The slot machine waiting for START: the bet's arrows and START.
inline constexpr KeyAction SlotWaitActions[] = {
    PressOn(Key::Up, art::BetUpArrow),        PressOn(Key::Down, art::BetDownArrow),
    PressOn(Key::Space, art::StartButton),    PressOn(Key::Return, art::StartButton),
    PressOn(Key::PadEnter, art::StartButton), TellState,
};
inline constexpr KeyTable SlotWait{SlotWaitActions};

// The reels spinning: the STOP buttons by number, and Space on the first reel from the left that
// still spins (one table for each).
constexpr KeyAction StopOn(Key key, int reel) { return PressOn(key, art::StopButton(reel)); }
inline constexpr KeyAction SlotSpinActions[3][8] = {
    {StopOn(Key::Space, 0), StopOn(Key::Digit1, 0), StopOn(Key::Digit2, 1), StopOn(Key::Digit3, 2),
     StopOn(Key::Pad1, 0), StopOn(Key::Pad2, 1), StopOn(Key::Pad3, 2), TellState},
    {StopOn(Key::Space, 1), StopOn(Key::Digit1, 0), StopOn(Key::Digit2, 1), StopOn(Key::Digit3, 2),
     StopOn(Key::Pad1, 0), StopOn(Key::Pad2, 1), StopOn(Key::Pad3, 2), TellState},
    {StopOn(Key::Space, 2), StopOn(Key::Digit1, 0), StopOn(Key::Digit2, 1), StopOn(Key::Digit3, 2),
     StopOn(Key::Pad1, 0), StopOn(Key::Pad2, 1), StopOn(Key::Pad3, 2), TellState},
};
inline constexpr KeyTable SlotSpin[3] = {KeyTable{SlotSpinActions[0]}, KeyTable{SlotSpinActions[1]},
                                          KeyTable{SlotSpinActions[2]}};

// The bonus offer: START takes it; Escape collects, as a press anywhere else does (here, on the
// credits).
inline constexpr KeyAction SlotOfferActions[] = {
    PressOn(Key::Space, art::StartButton),    PressOn(Key::Return, art::StartButton),
    PressOn(Key::PadEnter, art::StartButton), PressOn(Key::Escape, art::SlotCreditBox), TellState,
};
inline constexpr KeyTable SlotOffer{SlotOfferActions};
// A screen reader's button for what Escape does there (START takes the offer).
inline constexpr art::Button SlotOfferButtons[] = {{"collect", art::SlotCreditBox}};

}  // namespace slots::keys
