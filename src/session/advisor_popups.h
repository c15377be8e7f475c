#pragma once
// Advisor messages presented as a small video pop-up in the lower right of
// the game screen: a character comes on, says the message and goes. What
// one machine shows: nothing of it is saved or read by the simulation.
#include <cstdint>

// Who presents a pop-up.
enum AdvisorPopupStyle : uint16_t {
    POPUP_BOSS = 0,
    POPUP_ORLA = 1,
    POPUP_BRANN = 2,
    POPUP_KELD = 3,
};

constexpr int32_t POPUP_VIDEO_CHANNEL = 2;
constexpr int32_t PHRASE_POPUP_JINGLE_BOSS = 558;
constexpr int32_t PHRASE_POPUP_JINGLE = 559;
constexpr uint32_t POPUP_BOSS_WAIT_MS = 500;
constexpr uint32_t POPUP_WAIT_MS = 100;
constexpr int32_t POPUP_MOTTO_LINES = 5;
// The main window's dialog that a boss pop-up replaces by its own.
constexpr int32_t DIALOG_BOSS_BUSY = 456;
constexpr int32_t DIALOG_BOSS_POPUP = 451;

struct AdvisorPopup {
    uint16_t speechId = 0;  // 0: none pending
    uint32_t stamp = 0;
    uint16_t phase = 0;    // 0-5
    uint16_t channel = 0;  // the sound channel of the part now playing
    uint16_t style = POPUP_BOSS;
};
