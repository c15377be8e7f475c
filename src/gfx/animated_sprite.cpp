/*
 * Plays one action of a bound definition and turns the sprite step by step toward a target facing,
 * leaving in image the picture to draw. Binding starts action 0, which copies the action's pace,
 * mode and sets into the sprite; setProperty then adjusts those copies. A tick turns first and
 * advances frames only once the target facing is reached. The lookup that picks a picture from
 * frame and facing also sets mirrored, so the two belong together.
 */
#include "gfx/animated_sprite.h"

#include <cmath>

#include "gfx/animation_def.h"
#include "gfx/animation_set_access.h"
#include "gfx/facing.h"
#include "gfx/part_animation.h"
#include "world/map_grid.h"

namespace {

constexpr int32_t FIRST_CACHE_SET = 1024;
// 64 / 360 as the single-precision constant the angle is scaled by.
constexpr float DEGREES_TO_64_CODES = 0.17777778f;

// The encoding a facing is brought into when an action starts: an action
// of more than 32 directions takes 64 codes, and only the ranges below are
// converted; anything else stays as it is.
int32_t facingForActionStart(int32_t f, int32_t directions) {
    // Codes 0 to 7 already fit and fall through, as do numbers between the ranges: 92 is converted
    // to 8 codes, while 5 and 80 come back unchanged.
    if (directions <= 8) {
        if ((f >= 60 && f <= 75) || (f >= 90 && f <= 121) || f >= 130) return convertFacing(f, 8);
    } else if (directions <= 16) {
        if (f <= 7 || (f >= 90 && f <= 121) || f >= 130) return convertFacing(f, 16);
    } else if (directions <= 32) {
        if (f <= 75 || (f >= 130 && f <= 193)) return convertFacing(f, 32);
    } else {
        if (f <= 121) return convertFacing(f, 64);
    }
    return f;
}

// The range (first code and count) a facing turns within, by its value.
void turningRange(int32_t facing, int32_t* start, int32_t* codes) {
    if (facing < 8) {
        *start = FACING8_FIRST;
        *codes = 8;
    } else if (facing < 76) {
        *start = FACING16_FIRST;
        *codes = 16;
    } else if (facing > 121) {
        *start = FACING64_FIRST;
        *codes = 64;
    } else {
        *start = FACING32_FIRST;
        *codes = 32;
    }
}

// A float truncated toward zero into an int; values beyond the int range
// are held at its ends and NaN gives 0.
int32_t truncateFloat(float v) {
    if (std::isnan(v)) return 0;
    // Casting a float outside the int range is undefined, so both ends are tested first.
    // 2147483648 is exact as a float while INT32_MAX is not; the lower end itself fits an int,
    // hence the strict comparison there.
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

const AnimationAction* AnimatedSprite::currentAction() const {
    return definition != nullptr ? definition->action(action) : nullptr;
}

uint32_t AnimatedSprite::imageOf(int32_t f, int32_t dir) {
    const AnimationAction* a = currentAction();
    if (a == nullptr) {
        mirrored = 0;
        return 0;
    }
    return a->imageForFrame(f, dir, &mirrored);
}

void AnimatedSprite::bind(AnimationDef* def) {
    *this = AnimatedSprite{};
    definition = def;
    // The reset left action at 0, which would name a slot; -1 stands until startAction succeeds,
    // and remains when there is no definition.
    action = -1;
    if (def != nullptr) startAction(0);
}

void AnimatedSprite::rebind(AnimationDef* def) {
    definition = def;
    if (def == nullptr) {
        action = -1;
        return;
    }
    const AnimationAction* a = currentAction();
    if (a == nullptr) {
        // An action the new definition does not have (a record read from a
        // file may hold anything) starts over on its first action.
        startAction(0);
        return;
    }
    // Frame, facing and pace carry on; only the set numbers are taken again, as the same action of
    // another definition may draw from other sets.
    spriteSet = static_cast<int16_t>(a->spriteSet);
    alphaSet = static_cast<int16_t>(a->alphaSet);
}

void AnimatedSprite::startAction(int32_t n) {
    // An action beyond the definition's slots is not started.
    if (definition == nullptr || definition->action(n) == nullptr) return;
    // Must come before the set numbers are copied below, since binding can change them in the
    // action.
    if (definition->usesCharacterSets()) definition->bindCharacterSet(n);
    const AnimationAction* a = definition->action(n);
    action = static_cast<int16_t>(n);
    delay = a->delay;
    frame = 0;
    tickCount = 0;
    playMode = static_cast<int16_t>(a->playMode);
    spriteSet = static_cast<int16_t>(a->spriteSet);
    alphaSet = static_cast<int16_t>(a->alphaSet);
    finished = 0;
    facing = static_cast<int16_t>(facingForActionStart(facing, a->directions));
    drawnFacing = facing;
    image = imageOf(0, facing);
    // The stored target may still be in the previous action's codes. Facing and target are
    // compared as plain numbers, so it is converted here.
    setTargetFacing(targetFacing);
    markSetUsed();
}

void AnimatedSprite::setFacing(int32_t value) {
    const AnimationAction* a = currentAction();
    if (a == nullptr) return;
    const int32_t codes = encodingForDirections(a->directions);
    if (codes == 0) {
        targetFacing = facing;
        return;
    }
    const int16_t before = facing;
    facing = static_cast<int16_t>(convertFacing(value, codes));
    drawnFacing = static_cast<int16_t>(unrotateFacing(facing, codes, gMapGrid.rotation));
    targetFacing = facing;
    if (facing != before) image = imageOf(frame, drawnFacing);
}

void AnimatedSprite::setTargetFacing(int32_t value) {
    const AnimationAction* a = currentAction();
    if (a == nullptr) return;
    // The "same point" codes of the 8- and 16-way directions.
    if (value == 15) value = 0;
    if (value == 76) value = 60;
    const int32_t codes = encodingForDirections(a->directions);
    if (codes != 0) targetFacing = static_cast<int16_t>(convertFacing(value, codes));
    // A full counter lets the first step happen at once, and later ones wait: with a turnDelay of
    // 3 the call below steps now, then each third counted tick steps again.
    turnCount = static_cast<int16_t>(definition->turnDelay);
    if (definition->turnDelay == 0) {
        facing = targetFacing;
    } else {
        turnTowardTarget(0);
    }
}

int32_t AnimatedSprite::turnTowardTarget(int32_t counting) {
    if (facing == targetFacing) return 1;
    const int32_t delayTicks = definition != nullptr ? definition->turnDelay : 0;
    if (counting != 0) ++turnCount;
    if (turnCount < delayTicks) return 0;
    turnCount = 0;
    int32_t start = 0;
    int32_t codes = 8;
    turningRange(facing, &start, &codes);
    // The shorter way round wins and a tie goes up. With 8 codes, from 1 to 6 is 5 up and 3 down,
    // so the facing goes 0, 7, 6.
    const int32_t up = wrapIndex(targetFacing - facing, codes);
    const int32_t down = wrapIndex(facing - targetFacing, codes);
    const int32_t step = up > down ? -1 : 1;
    // Wrapping works on the index within the range, so start is taken off and put back: one step
    // up from 75 gives index 16, which wraps to 0 and code 60.
    facing = static_cast<int16_t>(wrapIndex(facing - start + step, codes) + start);
    return facing == targetFacing ? 1 : 0;
}

void AnimatedSprite::markSetUsed() const {
    const AnimationAction* a = currentAction();
    if (a == nullptr || !definition->usesCharacterSets()) return;
    markCachedClipUsed(definition->characterId, a->characterClip);
}

void AnimatedSprite::tick() {
    previousFrame = frame;
    const AnimationAction* a = currentAction();
    if (a == nullptr) {
        image = 0;
        return;
    }
    bool atTarget = true;
    if (facing != targetFacing) atTarget = turnTowardTarget(1) == 1;
    drawnFacing = facing;
    // tickCount and frame stand still while turning; the action resumes on the tick that reaches
    // the target.
    if (!atTarget) {
        image = imageOf(frame, facing);
        return;
    }
    // The part's driver does the rest of the tick. This comes before the hold test, so held does
    // not keep the event from the driver.
    if (a->kindTag == KIND_TAG_ROBOT_PART) {
        if (PartAnimation* part = PartAnimation::ofSprite(this)) part->handleEvent(part->partIndex, PART_EVENT_TICK, 0);
        return;
    }
    // finished stays 1 here for a held last frame, because the line that clears it is not reached.
    // The image is still chosen again, as the facing may have changed.
    if (held != 0 || playMode == PLAY_FROZEN || (playMode == PLAY_HOLD_LAST && finished != 0)) {
        image = imageOf(frame, facing);
        return;
    }
    ++tickCount;
    // In a looping action finished thus lasts only until the next counted tick, so a reader has to
    // look at it before then.
    finished = 0;
    const int32_t count = a->frameCount;
    const int32_t lastFrame = count > 0 ? count - 1 : 0;
    if (delay >= 0) {
        // Delays of 0 and 1 both advance on each counted tick. With delay 3 and 4 frames, the 12th
        // tick wraps to frame 0, or stays on 3 for PLAY_HOLD_LAST, and sets finished.
        if (tickCount < delay) return;
        ++frame;
        tickCount = 0;
        if (frame >= count) {
            frame = static_cast<int16_t>(playMode == PLAY_HOLD_LAST ? lastFrame : 0);
            finished = 1;
        }
    } else {
        const int32_t duration = -static_cast<int32_t>(delay);
        bool ended = false;
        if (tickCount >= duration) {
            finished = 1;
            if (playMode == PLAY_HOLD_LAST) {
                frame = static_cast<int16_t>(lastFrame);
                // Skips the formula below, which at the full duration would give the frame count,
                // one past the last frame.
                ended = true;
            } else {
                tickCount = 0;
            }
        }
        // Spreads the frames over the duration: with 10 ticks and 4 frames, tick 3 gives 12 / 10 =
        // frame 1, tick 5 frame 2 and tick 8 frame 3. The duration is at least 1, as delay is
        // negative here.
        if (!ended) frame = static_cast<int16_t>(tickCount * count / duration);
    }
    image = imageOf(frame, facing);
}

void AnimatedSprite::setProperty(int32_t property, int32_t value) {
    if (property == PROP_DEFINITION) {
        bind(animationDefForProperty(value));
        return;
    }
    if (property == PROP_REBIND) {
        rebind(animationDefForProperty(value));
        return;
    }
    if (definition == nullptr) return;
    switch (property) {
    case PROP_ACTION:
        if (value != action) startAction(value);
        break;
    case PROP_RESTART_ACTION: startAction(value); break;
    case PROP_DELAY: delay = static_cast<int16_t>(value); break;
    case PROP_DURATION: delay = static_cast<int16_t>(-value); break;
    case PROP_FACING: setFacing(value); break;
    case PROP_FINISHED: finished = 1; break;
    case PROP_PLAY_MODE: playMode = static_cast<int16_t>(value); break;
    case PROP_REFRESH_IMAGE: image = imageOf(frame, drawnFacing); break;
    case PROP_FRAME: {
        const AnimationAction* a = currentAction();
        if (a == nullptr) break;
        // Up to the count itself, which shows the empty end of the list.
        int32_t f = value < 0 ? 0 : value;
        if (f > a->frameCount) f = a->frameCount;
        frame = static_cast<int16_t>(f);
        image = imageOf(frame, drawnFacing);
        break;
    }
    case PROP_TARGET_FACING: setTargetFacing(value); break;
    case PROP_REBIND_CHARACTER_SET: {
        const AnimationAction* a = currentAction();
        if (a == nullptr || !definition->usesCharacterSets()) break;
        definition->bindCharacterSet(action);
        spriteSet = static_cast<int16_t>(a->spriteSet);
        alphaSet = static_cast<int16_t>(a->alphaSet);
        break;
    }
    case PROP_HOLD: held = 1; break;
    case PROP_RELEASE: held = 0; break;
    default: break;
    }
}

int32_t AnimatedSprite::getProperty(int32_t property) {
    const AnimationAction* a = currentAction();
    switch (property) {
    case PROP_ACTION: return action;
    case PROP_DELAY: return delay >= 0 ? delay : 0;
    case PROP_DURATION: return delay < 0 ? -delay : 0;
    case PROP_FACING: return facing;
    case PROP_FINISHED: return finished;
    case PROP_DRAWN_FACING: return drawnFacing;
    case PROP_FRAME: return frame;
    case PROP_IMAGE: return static_cast<int32_t>(image);
    case PROP_SPRITE_SET: return spriteSet;
    case PROP_FACING_8: return convertFacing(facing, 8);
    case PROP_DRAWN_FACING_8: return convertFacing(drawnFacing, 8);
    case PROP_FACING_16: return convertFacing(facing, 16);
    case PROP_DRAWN_FACING_16: return convertFacing(drawnFacing, 16);
    case PROP_FACING_32: return convertFacing(facing, 32);
    case PROP_DRAWN_FACING_32: return convertFacing(drawnFacing, 32);
    // A plain difference that is not wrapped: facing 1 and target 7 give -6, though they are two
    // steps apart.
    case PROP_FACING_MINUS_TARGET: return facing - targetFacing;
    case PROP_MIRRORED: return mirrored;
    case PROP_SIGNED_IMAGE: return mirrored != 0 ? -static_cast<int32_t>(image) : static_cast<int32_t>(image);
    case PROP_ALPHA_SET: return alphaSet;
    case PROP_FACING_64: return convertFacing(facing, 64);
    case PROP_DRAWN_FACING_64: return convertFacing(drawnFacing, 64);
    // tickCount is 0 when an action starts and, with a per-frame delay, on each tick that moves to
    // a new frame; while it is above 0 the answer is -1.
    case PROP_FRAME_CHANGED: return tickCount == 0 ? frame : -1;
    case PROP_EVENT_FRAME: {
        if (tickCount != 0 || spriteSet < FIRST_CACHE_SET) return 0;
        const int32_t eventFrame = cachedSetEventFrame(spriteSet);
        if (eventFrame < 0) return finished;
        return frame == eventFrame ? 1 : 0;
    }
    default: break;
    }
    // The rest read the current action; without one there is nothing to say.
    if (a == nullptr) return -1;
    switch (property) {
    case PROP_FACE_NOW:
        // A read that changes the sprite, which is one reason getProperty is not const.
        drawnFacing = facing;
        image = imageOf(frame, facing);
        return static_cast<int32_t>(image);
    case PROP_FRAME_ENTRY: {
        const int32_t entry = a->frameListEntry(frame);
        // At the count a script list holds its end mark.
        if (entry < 0 && a->frameWords == nullptr && a->frameBytes != nullptr && frame == a->frameCount)
            return EMPTY_FRAME_BYTE;
        return entry;
    }
    case PROP_USER_A0: return a->userBytesA[0];
    case PROP_USER_A1: return a->userBytesA[1];
    case PROP_FRAME_COUNT: return a->frameCount;
    case PROP_USER_B0: return a->userBytesB[0];
    case PROP_USER_B1: return a->userBytesB[1];
    default: return -1;
    }
}

void AnimatedSprite::setPropertyFromAngle(int32_t property, float angle) {
    if (property == PROP_FACING || property == PROP_TARGET_FACING) {
        const float scaled = angle * DEGREES_TO_64_CODES;
        // Wrapping brings negative and large angles into one turn: 100 degrees scale to 17.8 and
        // give step 17; -50 scale to -8.9, are cut to -8 and wrap to 56.
        const int32_t code = wrapIndex(truncateFloat(scaled), 64) + FACING64_FIRST;
        setProperty(property, code);
        return;
    }
    setProperty(property, truncateFloat(angle));
}
