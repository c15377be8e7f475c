#pragma once
// What taking a kind starts alike on a peep and a robot: the anchor of the
// sprite set bound, the kind's pace and full health, and the owner's
// player bits.
#include <cstdint>

#include "gfx/gfx_manager.h"
#include "peeps/peep_record.h"

template <class KindDef>
void startKindBasics(PeepRecord& r, const KindDef& def) {
    r.anchorX = static_cast<int16_t>(gGfxManager.getSetOriginX(r.sprite.spriteSet));
    r.anchorY = static_cast<int16_t>(gGfxManager.getSetOriginY(r.sprite.spriteSet));
    r.moveDelay = static_cast<int16_t>(def.moveDelay);
    r.baseMoveDelay = r.moveDelay;
    r.moveCounter = 0;
    r.lastMoveCounter = 0;
    r.hitPoints = def.maxHitPoints;
    r.maxHitPoints = def.maxHitPoints;
    r.hitPercent = 100;
    r.playerBit = PeepRecord::playerBitOf(r.owner);
    r.playerMask = r.owner >= 1 && r.owner <= 4 ? static_cast<uint8_t>(~r.playerBit) : 255;
}
