/*
 * Fills the one shared training list for a structure. If the slot has no record, the structure
 * fields become 0, yet the rows are still built.
 */
#include "screens/training_list.h"

#include "session/mission_manager.h"
#include "structures/structure_manager.h"

TrainingList gTrainingList;

namespace {

constexpr int32_t FIRST_SKILL_CODE = 138;

}  // namespace

void setUpTrainingList(int32_t structure) {
    TrainingList& list = gTrainingList;
    list.selectedRow = -1;
    list.highlightedRow = -1;
    const StructureRecord* s = gStructureManager.structureAt(structure);
    list.structure = s != nullptr ? structure : 0;
    list.structureSerial = s != nullptr ? s->serial : 0;
    list.structureType = s != nullptr ? s->type() : 0;
    list.firstRow = 0;
    list.count = 0;
    for (int32_t k = 0; k < TRAINING_LIST_CODES; ++k) {
        // Entries from count on keep codes of an earlier fill.
        if (gMissionManager.isSkillAllowed(k) != 0) list.codes[list.count++] = FIRST_SKILL_CODE + k;
    }
}
