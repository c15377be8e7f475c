// Training levels and what training costs.
#include "peeps/peep_training.h"

#include "peeps/peep_record.h"

namespace {

constexpr int32_t NO_TRAINING = 10000000;
constexpr int32_t TRAINING_LEVELS = 5;  // the table's levels 0-4
constexpr int32_t LAST_TRAINING_CODE = 156;
constexpr int32_t WORK_CATEGORIES = 26;  // 0-25

// Units of training per level 0-4, by group.
constexpr int16_t GROUP_A[TRAINING_LEVELS] = {4, 7, 10, 20, 30};
constexpr int16_t GROUP_B[TRAINING_LEVELS] = {2, 5, 8, 12, 15};
constexpr int16_t GROUP_C[TRAINING_LEVELS] = {8, 15, 20, 30, 40};
constexpr int16_t GROUP_D[TRAINING_LEVELS] = {1, 3, 5, 7, 10};
constexpr int16_t GROUP_E[TRAINING_LEVELS] = {5, 10, 20, 30, 40};

// The group of each TrainingCode 138-156.
constexpr const int16_t* GROUP_OF_CODE[LAST_TRAINING_CODE - FIRST_TRAINING_CODE + 1] = {
    GROUP_A, GROUP_B, GROUP_A, GROUP_B, GROUP_A, GROUP_B, GROUP_A, GROUP_A,  // 138-145
    GROUP_C, GROUP_B, GROUP_B, GROUP_B, GROUP_C, GROUP_D, GROUP_B, GROUP_B,  // 146-153
    GROUP_E, GROUP_D, GROUP_D,                                               // 154-156
};

struct WorkTraining {
    int16_t code;
    int16_t index;
};
// By WorkCategory 0-25. Code 138 serves the three mining categories, each
// with an icon of its own.
constexpr WorkTraining TRAINING_OF_WORK[WORK_CATEGORIES] = {
    {0, 23},   {139, 2},  {138, 22}, {138, 20}, {138, 21}, {144, 7},  {140, 3},  {141, 4},  {143, 6},
    {142, 5},  {0, 23},   {146, 9},  {145, 8},  {147, 10}, {148, 11}, {149, 12}, {150, 13}, {151, 14},
    {152, 15}, {153, 16}, {154, 17}, {0, 23},   {0, 23},   {155, 18}, {144, 7},  {156, 19},
};

// Units of training for the code at the peep's level; 0 without a table row.
int32_t trainingUnits(const PeepRecord& p, int32_t code) {
    if (code < FIRST_TRAINING_CODE || code > LAST_TRAINING_CODE) return 0;
    // Levels reach 5 (starting levels, the library and the pod) while the
    // table stops at 4: level 5 reads level 4's row.
    int32_t level = p.getTrainingLevel(code);
    if (level < 0) level = 0;
    if (level >= TRAINING_LEVELS) level = TRAINING_LEVELS - 1;
    return GROUP_OF_CODE[code - FIRST_TRAINING_CODE][level];
}

}  // namespace

int32_t PeepRecord::getTrainingLevel(int32_t code) const {
    if (code < FIRST_TRAINING_CODE || code > LAST_TRAINING_CODE) return 0;
    return training[code - FIRST_TRAINING_CODE];
}

int32_t PeepRecord::getTrainingEffort(int32_t code) const {
    const int32_t t = trainingUnits(*this, code);
    if (t == 0) return NO_TRAINING;
    return 12 * t * (1000 - 9 * personality[0]);
}

int32_t PeepRecord::getTrainingTime(int32_t code) const {
    const int32_t t = trainingUnits(*this, code);
    if (t == 0) return NO_TRAINING;
    return 300 * t;
}

int32_t trainingCodeForWork(int32_t category) {
    if (category < 0 || category >= WORK_CATEGORIES) return 0;
    return TRAINING_OF_WORK[category].code;
}

int32_t trainingIndexForWork(int32_t category) {
    if (category < 0 || category >= WORK_CATEGORIES) return 23;
    return TRAINING_OF_WORK[category].index;
}
