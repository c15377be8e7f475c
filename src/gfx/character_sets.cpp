// Per-character sprite sets: a character definition names its clips by
// suffix, and the files "people\<name>\gm\<name><suffix>" are bound through
// the animation-set cache.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/file_service.h"
#include "gfx/animation_def.h"
#include "gfx/animation_set_access.h"
#include "platform/files.h"

namespace {

constexpr const char* CLIP_SUFFIXES[CHARACTER_CLIP_COUNT] = {
    "_walk.gm2", "_run.gm2", "_sleeping.gm2", "_eating.gm2", "_death.gm2", "_death_impact.gm2",
    "_computer.gm2", "_stairmaster.gm2", "_meditating.gm2", "_angry.gm2", "_idle.gm2", "_rowing.gm2",
    "_lounge.gm2", "_arrivals_lounge.gm2", "_slop.gm2", "_operating_cab_control.gm2", "_training_pod.gm2",
    "_jacuzzi.gm2", "_library.gm2", "_detention_pod.gm2", "_jacuzzi_2.gm2", "_counselling_pod.gm2",
    "_sauna.gm2", "_chat_up.gm2", "_chat_up_reaction_positive.gm2", "_chat_up_reaction_negative.gm2",
    "_disco_1.gm2", "_greeting.gm2", "_hard_blow.gm2", "_hard_blow_reaction.gm2", "_physical_insult.gm2",
    "_physical_insult_reaction.gm2", "_push.gm2", "_push_reaction.gm2", "_soft_blow.gm2",
    "_soft_blow_reaction.gm2", "_verbal_insult.gm2", "_verbal_insult_reaction.gm2", "_interface.gm2",
    "_attack_1.gm2", "_attack_2.gm2", "_beckon.gm2", "_targeting.gm2", "_laser_1_shooting.gm2",
    "_observation_deck.gm2", "_golf_swing.gm2", "_golf_putt.gm2", "_golf_kart.gm2", "_bar.gm2",
    "_bridge_power_terminal.gm2", "_designer_bar.gm2", "_restaurant.gm", "_casino.gm2",
    "_bridge_o2_terminal_1.gm2", "_bridge_o2_terminal_2.gm2", "_cryo_pod_defrost.gm2", "_cryo_pod_frost.gm2",
    "_virtual_theatre.gm2", "_medical_bay_lie_down.gm2", "_medical_bay_surgery.gm2",
    "_medical_bay_wakeup.gm2", "_greeting_reaction.gm2", "_kiss.gm2", "_collapse.gm2", "_power_down.gm2",
    "_showering.gm2", "_clean.gm2", "_cash_machine.gm2", "_zero_gravity_playroom.gm2", "_maintenance.gm2",
    "_skateboard.gm2", "_skateboard_poses.gm2", "_anim_bed.gm2", "_sit.gm2", "_madness.gm2",
};

// The clip's file for the definition's character into out; false when the
// clip is unknown or the path does not fit.
bool clipPath(const AnimationDef& def, const AnimationAction& a, char* out, size_t capacity) {
    const char* suffix = characterClipSuffix(a.characterClip);
    if (suffix == nullptr || def.characterPath[0] == '\0') return false;
    const std::string_view prefix(def.characterPath, strnlen(def.characterPath, CHARACTER_PATH_BYTES));
    return platform::joinBounded(out, capacity, {prefix, suffix});
}

// A character name becomes two components of a path; it may come from a
// saved game. The file name's extension is found at its first dot, so a
// dot in the name is refused too.
bool isSafeCharacterName(const char* name) {
    if (name == nullptr) return false;
    const std::string_view n(name, strnlen(name, CHARACTER_PATH_BYTES));
    return n.size() < CHARACTER_PATH_BYTES && platform::isSafeName(n) && n.find('.') == std::string_view::npos;
}

}  // namespace

const char* characterClipSuffix(int32_t clip) {
    return clip >= 0 && clip < CHARACTER_CLIP_COUNT ? CLIP_SUFFIXES[clip] : nullptr;
}

bool AnimationDef::loadCharacterSets(const char* characterName, int32_t id) {
    if (!isSafeCharacterName(characterName)) {
        std::fprintf(stderr, "nembrel: character name refused for its sprite sets\n");
        return false;
    }
    char prefix[CHARACTER_PATH_BYTES];
    const int written = std::snprintf(prefix, sizeof prefix, "people\\%s\\gm\\%s", characterName, characterName);
    if (written < 0 || static_cast<size_t>(written) >= sizeof prefix) {
        std::fprintf(stderr, "nembrel: character name too long for its sprite-set path\n");
        return false;
    }
    std::memcpy(characterPath, prefix, sizeof prefix);
    characterId = static_cast<uint16_t>(id);
    for (int32_t n = 0; n < capacity; ++n) {
        AnimationAction& a = actions[n];
        if (a.characterSetMode != CHARACTER_SET_AT_SETUP) continue;
        char path[PATH_BYTES];
        if (!clipPath(*this, a, path, sizeof path)) continue;
        bindActionToCachedSet(&a, path, characterId, 1, false);
    }
    return true;
}

void AnimationDef::bindCharacterSet(int32_t actionNumber) {
    AnimationAction* a = action(actionNumber);
    if (a == nullptr || a->characterSetMode != CHARACTER_SET_AT_START) return;
    char path[PATH_BYTES];
    if (!clipPath(*this, *a, path, sizeof path)) return;
    bindActionToCachedSet(a, path, characterId, 0, true);
}

void AnimationDef::dropCharacterSets() {
    if (characterTemplate != nullptr && characterTemplate != this) {
        // The frame data the character's sets gave its actions goes with them.
        std::memcpy(static_cast<void*>(this), characterTemplate, sizeof *this);
        return;
    }
    characterPath[0] = '\0';
    characterId = 0;
}
