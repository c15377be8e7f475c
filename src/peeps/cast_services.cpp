// The colonist names and the character templates the cast gives them.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "content/cast_attributes.h"
#include "content/cast_names.h"
#include "gfx/animation_def.h"
#include "gfx/gfx_manager.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "session/game_session.h"

namespace {

// The highest cast id a registered name may take its attributes from; registerColonistName treats
// a match above it as cast 0.
constexpr int32_t LAST_NAMED_CAST = 20;
constexpr int32_t FIRST_VISITOR_CAST = 21;
// Visitor cast ids run from 21 to 26, one for each of the name slots that follow the colonists'
// slots.
constexpr int32_t VISITOR_KINDS = 6;
constexpr int32_t NOT_USED = -1;

// The template word each column of the cast attribute table fills.
constexpr int16_t WORD_OF_COLUMN[CAST_ATTRIBUTE_COLUMNS] = {
    1,                                                                         // intelligence
    92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106,  // likes
    107, 108, 109, 110,                                                        // further likes
    115, 116, 117, 118,                                                        // pacing, overlay
    138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152,  // starting training
    153, 154, 155, 156,                                                        //
    161,                                                                       // bite size
    163, 164, 165, 166, 167,                                                   // reliefs and stored values
    173, 174, 175,                                                             // spending, contentment
    168, 169, 170, 171, 172,                                                   // litter, intervals
    176,                                                                       // fun interval
    0,   7,   9,   8,                                                          // sex, showers, value
    NOT_USED,                                                                  //
    80,  81,  82,  83,  84,  85,  86,                                          // emphases
    177,                                                                       // breakdown rate
};

// A name fit for a name slot and for the sprite-set paths it becomes.
bool isUsableName(const char* name) {
    // A length equal to COLONIST_NAME_BYTES means no terminator was found within a slot's size.
    // Such a name is refused rather than cut short, since a cut name could match a different
    // colonist.
    if (name == nullptr) return false;
    const size_t n = strnlen(name, COLONIST_NAME_BYTES);
    return n > 0 && n < static_cast<size_t>(COLONIST_NAME_BYTES) && platform::isSafeName(std::string_view(name, n));
}

// Copies a usable name into its slot, always terminated.
void storeName(char (&slot)[COLONIST_NAME_BYTES], const char* name) {
    // One byte is kept back for the terminator and the rest of the slot is zeroed, so nothing of a
    // longer earlier name stays behind the new one.
    const size_t n = strnlen(name, COLONIST_NAME_BYTES - 1);
    std::memcpy(slot, name, n);
    std::memset(slot + n, 0, COLONIST_NAME_BYTES - n);
}

// Kinds without a definition or animation are skipped silently, so registering a name still
// succeeds for them.
void loadSetsOfKind(const char* name, int32_t kind) {
    const PeepKindDef* def = peepKindDef(kind);
    if (def != nullptr && def->animation != nullptr) def->animation->loadCharacterSets(name, kind);
}

}  // namespace

// Empties the visitor slots along with the colonists', so setUpVisitorKinds has to run again
// before visitors have names. The character templates stay as they are; each is reset when its
// slot is filled again.
void PeepManager::clearColonistNames() {
    for (char* name : colonistNames) name[0] = 0;
    colonistNameCount = 0;
    // The characters' sets leave the cache, and their definitions forget
    // them, so that a character registered later under another kind number
    // never shows the sets of the one before.
    for (int32_t kind = 1; kind <= COLONIST_NAME_SLOTS; ++kind) {
        const PeepKindDef* def = peepKindDef(kind);
        if (def != nullptr && def->animation != nullptr) def->animation->dropCharacterSets();
    }
    gGfxManager.clearSetTables();
}

// Overlays one cast member's attributes on a template. Only words listed in WORD_OF_COLUMN are
// written, for example column 0 into word 1 and column 1 into word 92; the others keep their
// values, so callers blank the template first. An index or id out of range changes nothing.
void PeepManager::copyCastAttributes(int32_t templateIndex, int32_t castId) {
    if (templateIndex < 0 || templateIndex >= COLONIST_NAME_SLOTS) return;
    if (castId < 1 || castId >= CAST_ATTRIBUTE_IDS) return;
    CharacterTemplate& t = characterTemplates[templateIndex];
    for (int32_t column = 0; column < CAST_ATTRIBUTE_COLUMNS; ++column) {
        const int32_t word = WORD_OF_COLUMN[column];
        if (word != NOT_USED) t.words[word] = castAttribute(column, castId);
    }
}

// Returns the kind number, which is the slot index plus one, or 0 for an unusable name or a full
// table. A name already known gets its old kind back with sets and template untouched. The third
// new name goes into slot 2 and returns 3.
int32_t PeepManager::registerColonistName(const char* name) {
    // Names come from mission events, that is from files.
    if (!isUsableName(name)) return 0;
    // The clamp keeps the search and the write below inside the colonists' slots; the visitors'
    // slots start at MOST_COLONIST_NAMES.
    const int32_t count = std::min<int32_t>(colonistNameCount, MOST_COLONIST_NAMES);
    for (int32_t k = 0; k < count; ++k)
        if (std::strncmp(colonistNames[k], name, COLONIST_NAME_BYTES) == 0) return k + 1;
    if (count >= MOST_COLONIST_NAMES) return 0;
    storeName(colonistNames[count], name);
    colonistNameCount = static_cast<uint16_t>(count + 1);
    const int32_t kind = count + 1;
    loadSetsOfKind(colonistNames[count], kind);
    CharacterTemplate& t = characterTemplates[count];
    // The slot may still hold a template from before the names were cleared, and
    // copyCastAttributes would leave its unlisted words standing.
    t = CharacterTemplate{};
    int32_t cast = castIdOfName(colonistNames[count]);
    // A colonist whose name matches a visitor's entry is registered all the same, but with cast 0
    // and a blank template.
    if (cast > LAST_NAMED_CAST) cast = 0;
    t.words[TEMPLATE_PARAM_CAST_INDEX] = cast;
    if (cast != 0) copyCastAttributes(count, cast);
    return kind;
}

// Fills the slots behind the colonists' without raising colonistNameCount, so registerColonistName
// neither finds nor overwrites them. For i = 2 the cast id is 23 and the kind is
// MOST_COLONIST_NAMES + 3.
void PeepManager::setUpVisitorKinds() {
    for (int32_t i = 0; i < VISITOR_KINDS; ++i) {
        const int32_t slot = MOST_COLONIST_NAMES + i;
        const int32_t cast = FIRST_VISITOR_CAST + i;
        storeName(colonistNames[slot], castName(cast));
        loadSetsOfKind(colonistNames[slot], slot + 1);
        characterTemplates[slot] = CharacterTemplate{};
        characterTemplates[slot].words[TEMPLATE_PARAM_CAST_INDEX] = cast;
        copyCastAttributes(slot, cast);
    }
}

// The result points into the name table itself, so the text changes when the slot is cleared or
// refilled. An empty peep slot or a kind out of range gives an empty string.
const char* PeepManager::getPeepName(int32_t slot) {
    const PeepRecord* p = peepInSlot(slot);
    if (p == nullptr || p->kind < 1 || p->kind > COLONIST_NAME_SLOTS) return "";
    return colonistNames[p->kind - 1];
}

// The search starts at 1 because 0 is the answer for no match. The comparison is exact, including
// upper and lower case.
int32_t castIdOfName(const char* name) {
    if (name == nullptr) return 0;
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast)
        if (std::strncmp(castName(cast), name, COLONIST_NAME_BYTES) == 0) return cast;
    return 0;
}

// ---- The template in the record ------------------------------------------------

namespace {

constexpr int32_t WORD_SEX = 0;
constexpr int32_t WORD_PERSONALITY = 1;
constexpr int32_t WORD_SHOWER_STYLE = 7;
constexpr int32_t WORD_LIKES_IN_MALES = 23;
constexpr int32_t WORD_LIKES_IN_FEMALES = 46;
constexpr int32_t WORD_WALK_DELAY = 115;
constexpr int32_t WORD_HURRY_DELAY = 116;
constexpr int32_t WORD_HURRY_STEP = 117;
constexpr int32_t WORD_TRAINING = 138;
constexpr int32_t WORD_BITE_SIZE = 161;

// Template words have 32 bits but many record fields have 16, so only the low half is kept: 65535
// arrives as -1.
int16_t low16(int32_t v) { return static_cast<int16_t>(v); }

}  // namespace

// Gives a peep the traits of its kind and starting needs. Kinds count from 1 and templates from 0;
// a kind out of range leaves the record unchanged.
void PeepRecord::applyCharacterTemplate(int32_t templateKind) {
    if (templateKind < 1 || templateKind > COLONIST_NAME_SLOTS) return;
    const int32_t* w = gPeepManager.characterTemplates[templateKind - 1].words;
    sex = low16(w[WORD_SEX]);
    for (int32_t k = 0; k < 6; ++k) personality[k] = low16(w[WORD_PERSONALITY + k]);
    for (int32_t k = 0; k < 7; ++k) {
        likesInMales[k] = low16(w[WORD_LIKES_IN_MALES + k]);
        likesInFemales[k] = low16(w[WORD_LIKES_IN_FEMALES + k]);
    }
    biteSize = low16(w[WORD_BITE_SIZE]);
    showerStyle = w[WORD_SHOWER_STYLE];
    baseMoveDelay = low16(w[WORD_WALK_DELAY]);
    walkDelay = low16(w[WORD_WALK_DELAY]);
    runDelay = low16(w[WORD_HURRY_DELAY]);
    runStepPixels = low16(w[WORD_HURRY_STEP]);
    for (int32_t k = 0; k < TRAINING_ENTRIES; ++k) {
        training[k] = w[WORD_TRAINING + k];
        trainingProgress[k] = 0;
    }
    // High is good for cash, fun and health, low is good for stress, tiredness, hunger and
    // dirtiness. The pairs mirror each other on a scale of 10000: 8000 and 2000 normally, 3000 and
    // 7000 for a low start.
    const bool low = gGameSession.lowStartFlag != 0;
    const int32_t good = low ? 3000 : 8000;
    const int32_t bad = low ? 7000 : 2000;
    cash = fun = health = good;
    stress = tiredness = hunger = bad;
    dirtiness = static_cast<int16_t>(bad);
    // The mood is computed after the needs have their starting values. Only the copy below is
    // limited to 0 to 10000.
    happiness = computeMood();
    happinessCopy = static_cast<int16_t>(std::clamp<int32_t>(happiness, 0, 10000));
    // The order of this list fixes which need each index of shownNeeds stands for.
    const int32_t shown[8] = {happiness, cash, tiredness, dirtiness, fun, stress, health, hunger};
    for (int32_t k = 0; k < 8; ++k) shownNeeds[k] = static_cast<uint16_t>(shown[k]);
}
