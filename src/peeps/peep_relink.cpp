// Binding loaded records to their kinds again when a loaded map comes into
// play, and bringing records of older save versions up to date.
#include "peeps/peep_manager.h"
#include "gfx/animation_def.h"

namespace {

// Versions whose records lack what later versions added.
constexpr uint32_t VERSION_SECOND_MOOD = 206;
constexpr uint32_t VERSION_NEED_WARNINGS = 209;
constexpr uint32_t VERSION_VOICE_HANDLE = 222;
constexpr int32_t LAST_NAMED_CAST = 20;

// What the world draw, the interface and the voice player leave in a
// record: nothing a decision reads.
void clearPresentationWords(PeepRecord& p) {
    p.screenX = 0;
    p.screenY = 0;
    for (uint16_t& w : p.drawListWords) w = 0;
    p.labelAnchorX = 0;
    p.labelAnchorY = 0;
    p.drawFade = 0;
    p.drawFlags = 0;
    p.thoughtBubble = 0;
    p.thoughtBubbleAge = 0;
    p.relationshipIconTicks = 0;
    p.highlightCounter = 0;
    p.voiceHandle = 0;
    p.speechHandle = 0;
    p.updateSubTileOffset();
}

}  // namespace

void PeepManager::relinkAfterLoad(uint32_t version) {
    // The registered names' sprite sets and cast ids, then the visitors.
    for (int32_t k = 0; k < colonistNameCount && k < MOST_COLONIST_NAMES; ++k) {
        const char* name = colonistNames[k];
        if (name[0] == 0) continue;
        const PeepKindDef* def = peepKindDef(k + 1);
        if (def != nullptr && def->animation != nullptr) def->animation->loadCharacterSets(name, k + 1);
        int32_t cast = castIdOfName(name);
        if (cast > LAST_NAMED_CAST) cast = 0;
        characterTemplates[k].words[TEMPLATE_PARAM_CAST_INDEX] = cast;
        if (cast != 0) copyCastAttributes(k, cast);
    }
    setUpVisitorKinds();

    for (PeepRecord& p : peeps) {
        if (p.state == PEEP_FREE) continue;
        const PeepKindDef* def = peepKindDef(p.kind);
        if (def == nullptr) continue;  // the load check freed such records
        p.sprite.rebind(def->animation);
        p.definition = def;
        p.sprite.setProperty(PROP_REBIND_CHARACTER_SET, 0);
        if (p.speedPercent == 0) p.speedPercent = 100;
        if (version < VERSION_SECOND_MOOD) p.happinessCopy = static_cast<int16_t>(p.happiness);
        if (version < VERSION_NEED_WARNINGS) {
            for (uint16_t& w : p.needWarnings) w = 0;
            const int32_t needs[8] = {p.happiness, p.cash, p.tiredness, p.dirtiness,
                                      p.fun,       p.stress, p.health, p.hunger};
            for (int32_t k = 0; k < 8; ++k) p.shownNeeds[k] = static_cast<uint16_t>(needs[k]);
        }
        clearPresentationWords(p);
    }
    for (RobotRecord& r : robots) {
        if (r.state == PEEP_FREE) continue;
        const RobotKindDef* def = robotKindDef(r.kind);
        if (def == nullptr) continue;
        r.sprite.rebind(def->animation);
        r.kindCopy = r.kind;
        r.definition = def;
        if (r.speedPercent == 0) r.speedPercent = 100;
        for (int32_t k = 0; k < def->partCount && k < ROBOT_PARTS; ++k) r.parts[k].sprite.rebind(def->partAnimation[k]);
        clearPresentationWords(r);
        for (int16_t& w : r.partScreenX) w = 0;
        for (int16_t& w : r.partScreenY) w = 0;
        for (int16_t& w : r.partLayer) w = 0;
    }
    peepSlotBound = PEEP_SLOTS;
    robotSlotBound = ROBOT_SLOTS;
}
