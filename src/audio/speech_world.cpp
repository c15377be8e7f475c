/*
 * Answers speech's questions about peeps, robots, flies and structures by wrapping lookups in the
 * global managers as plain functions, then handing them out as one table of function pointers.
 * Each wrapper takes a context pointer to fit the table's signatures and ignores it, because the
 * managers are globals. Where a wrapper looks up a record itself, it does so afresh on each call
 * and turns a null record into a neutral answer, so speech may ask about a slot that has since
 * emptied.
 */
#include "audio/speech_world.h"

#include "flies/fly_pool.h"
#include "peeps/peep_manager.h"
#include "structures/structure_manager.h"

namespace {

int32_t peepOwner(void*, int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    return record != nullptr ? record->owner : -1;
}

// An empty slot answers 0, and row 0 of the voice index has to be empty for a voice index file to
// be accepted.
int32_t peepCastIndex(void*, int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    return record != nullptr ? record->getTemplateParam(TEMPLATE_PARAM_CAST_INDEX) : 0;
}

// Screen position (0, 0) stands for "not drawn": a peep at (0, 5) counts as on screen, one at
// exactly (0, 0) does not.
bool peepOnScreen(void*, int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    return record != nullptr && (record->screenX != 0 || record->screenY != 0);
}

// The record's field is 16 bits wide, which the voice channels 3-6 fit easily. For an empty slot
// the channel is dropped without notice.
void notePeepVoiceChannel(void*, int32_t peep, int32_t channel) {
    PeepRecord* record = gPeepManager.peepInSlot(peep);
    if (record != nullptr) record->voiceHandle = static_cast<int16_t>(channel);
}

int32_t peepKind(void*, int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    return record != nullptr ? record->kind : 0;
}

int32_t robotKind(void*, int32_t robot) {
    const RobotRecord* record = gPeepManager.robotInSlot(robot);
    return record != nullptr ? record->kind : 0;
}

int32_t flyType(void*, int32_t fly) {
    const FlyRecord* record = gFlyPool.flyInSlot(fly);
    return record != nullptr ? record->type() : 0;
}

int32_t findRosterPeepByCastId(void*, int32_t player, int32_t castId) {
    return gPeepManager.findRosterPeepByCastId(player, castId);
}

bool canPresent(void*, int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    return record != nullptr && record->engaged == 0 && record->isAvailable();
}

// A reference of 0 or below means no lodging and is refused before the structure manager is asked.
// The serial goes along with the slot, since the slot number alone cannot tell the old structure
// from a later one.
bool hasValidLodging(void*, int32_t peep) {
    const PeepRecord* record = gPeepManager.peepInSlot(peep);
    return record != nullptr && record->assignedStructure > 0 &&
           gStructureManager.isReferenceValid(record->assignedStructure, record->assignedStructureSerial);
}

int32_t countColonistsWithCondition(void*, int32_t player) {
    return gPeepManager.countLivingColonistsWithCondition(player);
}

int32_t countUnhealthyColonists(void*, int32_t player) { return gPeepManager.countUnhealthyColonists(player); }

int32_t countColonistsWithTraining(void*, int32_t player, int32_t code) {
    return gPeepManager.countColonistsWithTraining(player, code);
}

int32_t findFirstOfType(void*, int32_t owner, int32_t type) { return gStructureManager.findFirstOfType(owner, type); }

int32_t countWarehouseStock(void*, int32_t owner, int32_t goods) {
    return gStructureManager.countWarehouseStock(owner, goods);
}

}  // namespace

// Sets each function pointer and leaves context null. A member added to SpeechWorld needs a line
// here too, or it stays null and calling it fails. SpeechManager's default initialiser calls this,
// so its reset() also replaces an installed world with these functions.
SpeechWorld gameSpeechWorld() {
    SpeechWorld world;
    world.peepOwner = peepOwner;
    world.peepCastIndex = peepCastIndex;
    world.peepOnScreen = peepOnScreen;
    world.notePeepVoiceChannel = notePeepVoiceChannel;
    world.peepKind = peepKind;
    world.robotKind = robotKind;
    world.flyType = flyType;
    world.findRosterPeepByCastId = findRosterPeepByCastId;
    world.canPresent = canPresent;
    world.hasValidLodging = hasValidLodging;
    world.countColonistsWithCondition = countColonistsWithCondition;
    world.countUnhealthyColonists = countUnhealthyColonists;
    world.countColonistsWithTraining = countColonistsWithTraining;
    world.findFirstOfType = findFirstOfType;
    world.countWarehouseStock = countWarehouseStock;
    return world;
}
