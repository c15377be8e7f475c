#pragma once
// The behaviours of the purely visual flies, of the hit particle and of the
// frozen trail copies (fly_effects.cpp); the behaviour table of
// fly_behaviours.cpp names them.
#include "flies/fly_record.h"

namespace fly_effects {

// Explosions (1) and bubbles (10): the fade follows the animation frame.
void explosion(FlyRecord& f);
// Sparks, smoke puffs, litter steam and the spray's goop: gone when played.
void playOnce(FlyRecord& f);
void debrisSpark(FlyRecord& f);    // 2
void fragment(FlyRecord& f);       // 6
void meteorite(FlyRecord& f);      // 7
void trailCopy(FlyRecord& f);      // 9
void spray(FlyRecord& f);          // 24
void hitParticle(FlyRecord& f);    // 29
void footprint(FlyRecord& f);      // 41
void slugTrail(FlyRecord& f);      // 58
void moodIcon(FlyRecord& f);       // 66
void steamPuff(FlyRecord& f);      // 70
void rockChip(FlyRecord& f);       // 71
void floatingNumber(FlyRecord& f); // 73

}  // namespace fly_effects
