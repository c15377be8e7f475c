// How the visual flies rise, drift and fade, and when they go. The fade
// counter is what the draw shows: 0 opaque, 1-31 fainter, 32 or more
// nothing. The fragment, the steam puff and the mood icon draw from the main
// cursor: effect flies are simulation on both machines like any other.
#include "flies/fly_effects.h"

#include <cmath>

#include "app/random_table.h"
#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"

namespace fly_effects {

namespace {

constexpr int32_t FADE_HIDDEN = 32;
constexpr int32_t FADE_FAINTEST = 31;

void removeFly(FlyRecord& f) { f.state = FLY_REMOVED; }

bool finished(FlyRecord& f) { return f.sprite.getProperty(PROP_FINISHED) != 0; }

int16_t& age(FlyRecord& f) { return f.typeI16(FLY_WORD_AGE); }

float inCircle(float heading) {
    if (!(heading == heading) || std::fabs(heading) > 3.6e6f) return 0.0f;
    while (heading < 0.0f) heading += 360.0f;
    while (heading >= 360.0f) heading -= 360.0f;
    return heading;
}

// The drift of fragments and steam: they slow their rise, speed up across
// and wander by a degree either way.
void drift(FlyRecord& f) {
    f.verticalSpeed -= 0.05f;
    f.headingSpeed += 0.01f;
    f.heading = inCircle(f.heading + static_cast<float>(1 - gRandomTable.next() % 3));
}

// The fade of an explosion's frame f.
int32_t explosionFade(int32_t frame) {
    int32_t fade = 31;
    if (frame < 20) {
        fade = 20 - frame;
    } else if (frame < 40) {
        fade = 0;
    } else if (frame < 72) {
        fade = frame - 40;
    }
    return fade < 0 ? 0 : fade > FADE_FAINTEST ? FADE_FAINTEST : fade;
}

// The splat images of a hit particle by its random value mod 8.
constexpr int32_t SPLAT_ACTIONS[8] = {3, 4, 5, 6, 7, 8, 9, 9};

constexpr int32_t MOOD_ICON_SHORT_A = 9;
constexpr int32_t MOOD_ICON_SHORT_B = 10;

}  // namespace

void explosion(FlyRecord& f) {
    if (finished(f)) {
        removeFly(f);
        return;
    }
    f.fadeCounter = static_cast<int16_t>(explosionFade(f.sprite.getProperty(PROP_FRAME)));
}

void playOnce(FlyRecord& f) {
    if (finished(f)) removeFly(f);
}

void debrisSpark(FlyRecord& f) {
    ++age(f);
    if (age(f) > f.parameter + 10 && f.state == FLY_LIVE) f.state = FLY_FADING_MOVING;
    if (f.holdCounter != 0) removeFly(f);
}

void fragment(FlyRecord& f) {
    drift(f);
    ++age(f);
    if (age(f) > 10 && f.verticalSpeed <= 0.0f) {
        removeFly(f);
        return;
    }
    f.floatZ += f.verticalSpeed;
}

void steamPuff(FlyRecord& f) {
    drift(f);
    f.floatZ += f.verticalSpeed;
    ++age(f);
    if (age(f) < 32 && f.fadeCounter < 16) ++f.fadeCounter;
    if (age(f) > 200 || (finished(f) && f.state == FLY_LIVE)) removeFly(f);
}

void rockChip(FlyRecord& f) {
    f.verticalSpeed -= 0.1f;
    f.floatZ += f.verticalSpeed;
    ++age(f);
    if (age(f) < 32 && f.fadeCounter < 8) ++f.fadeCounter;
    if (age(f) > 200) {
        removeFly(f);
        return;
    }
    if (f.height <= 8) {
        removeFly(f);
        if (f.typeI16(FLY_WORD_CHIP_MODE) == 1) gFlyPool.spawnExplosion(f.pixelX, f.pixelY, f.height, 2);
        return;
    }
    // Chips falling on a defence shield fade on it rather than land.
    if (f.verticalSpeed < 0.0f && f.state == FLY_LIVE && gStructureManager.isShielded(f.tileX, f.tileY) != 0)
        f.state = FLY_FADING_MOVING;
}

void meteorite(FlyRecord& f) {
    if (f.holdCounter != 0) {
        if (--f.holdCounter < 1) f.state = FLY_FADING;
    }
    int16_t& phase = f.subState();
    if (phase == 0 && f.height < 200) {
        phase = 1;
        if (gStructureManager.isShielded(f.tileX, f.tileY) != 0) {
            // It bursts on the shield in the air.
            f.arrived = 1;
            f.sprite.setProperty(PROP_ACTION, f.parameter / 2 + 8);
            phase = 2;
        }
    }
    if (phase == 2 && finished(f)) removeFly(f);
}

void trailCopy(FlyRecord& f) {
    // A copy's level counts up from 0 to its trail's: a file's level below 0
    // (with a trail of 0 it would divide by 0) ends the copy.
    if (f.trailCopyLevel >= 0 && f.trailCopyLevel < f.trailLevel) {
        f.fadeCounter = static_cast<int16_t>(f.trailCopyLevel * 32 / f.trailLevel);
        ++f.trailCopyLevel;
    } else {
        removeFly(f);
    }
}

void spray(FlyRecord& f) {
    if (f.fadeCounter > 0 && f.state != FLY_FADING && f.state != FLY_FADING_MOVING) --f.fadeCounter;
    if (!finished(f) || f.state != FLY_LIVE) return;
    int16_t& repeats = f.typeI16(FLY_WORD_SPRAY_REPEATS);
    --repeats;
    if (repeats <= 0) {
        f.state = FLY_FADING_MOVING;
    } else {
        f.sprite.setProperty(PROP_RESTART_ACTION, f.sprite.getProperty(PROP_ACTION));
    }
}

void hitParticle(FlyRecord& f) {
    if (f.holdCounter == 0) return;
    f.sprite.setProperty(PROP_ACTION, SPLAT_ACTIONS[f.randomValue % 8]);
    ++age(f);
    if (age(f) < 100) {
        f.fadeCounter = 16;
        return;
    }
    if (++f.fadeCounter > FADE_FAINTEST) removeFly(f);
}

void footprint(FlyRecord& f) {
    if (finished(f)) {
        removeFly(f);
        return;
    }
    const int32_t frame = f.sprite.getProperty(PROP_FRAME);
    if (frame >= 4) f.fadeCounter = static_cast<int16_t>(frame * 8 - 32);
}

void slugTrail(FlyRecord& f) {
    f.sprite.setProperty(PROP_ACTION, f.randomValue % 8);
    ++age(f);
    if (age(f) < 2000) {
        f.fadeCounter = static_cast<int16_t>(22 + f.randomValue % 4);
        return;
    }
    if (++f.fadeCounter > FADE_FAINTEST) removeFly(f);
}

void floatingNumber(FlyRecord& f) {
    ++age(f);
    f.floatZ += 0.9f;
    f.heading = 0.0f;
    f.headingSpeed = 0.0f;
    if (age(f) < 51) {
        f.fadeCounter = 8;
        return;
    }
    if (++f.fadeCounter >= FADE_HIDDEN) removeFly(f);
}

void moodIcon(FlyRecord& f) {
    const int32_t lifetime =
        f.parameter == MOOD_ICON_SHORT_A || f.parameter == MOOD_ICON_SHORT_B ? 60 : 80;
    int16_t& delay = f.typeI16(FLY_WORD_ICON_DELAY);
    if (delay > 0) {
        f.hidden = 1;
        --delay;
        return;
    }
    f.hidden = 0;
    const bool firstTick = age(f) == 0;
    if (!firstTick) {
        const int32_t link = f.typeI16(FLY_WORD_PARENT_SLOT);
        if (link != -1) {
            const PeepRecord* p = gPeepManager.peepRecord(link);
            if (p == nullptr || p->state != 2 || p->serial != f.typeU32(FLY_WORD_PARENT_SERIAL)) {
                removeFly(f);
                return;
            }
            f.floatX = static_cast<float>(p->pixelX);
            f.floatY = static_cast<float>(p->pixelY);
        }
        f.headingSpeed = 0.0f;
        ++age(f);
    }
    if (f.verticalSpeed <= 1.0f) f.verticalSpeed += 0.01f;
    if (f.headingSpeed < 0.8f) {
        f.headingSpeed = std::fmin(f.headingSpeed + 0.01f, 0.8f);
    } else if (f.headingSpeed > 0.8f) {
        f.headingSpeed = std::fmax(f.headingSpeed - 0.01f, 0.8f);
    }
    if (firstTick || age(f) >= lifetime) {
        if (f.fadeCounter >= FADE_HIDDEN) {
            removeFly(f);
            return;
        }
        f.fadeCounter = static_cast<int16_t>(f.fadeCounter + 2);
    } else if (f.fadeCounter > 0) {
        f.fadeCounter = static_cast<int16_t>(f.fadeCounter - 4 < 0 ? 0 : f.fadeCounter - 4);
    }
    if (firstTick) {
        age(f) = 1;
        f.fadeCounter = FADE_HIDDEN;
        f.verticalSpeed = 0.0f;
        f.headingSpeed = 0.0f;
        f.heading = inCircle(f.heading + static_cast<float>(gRandomTable.next() % 60));
        f.sprite.setProperty(PROP_ACTION, f.parameter);
    }
    f.floatZ += f.verticalSpeed;
}

}  // namespace fly_effects
