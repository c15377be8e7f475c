#pragma once
// The training list of dialogs 412 and 413: the structure the picked
// colonist is sent to and the skills the mission lets it offer.
#include <cstdint>

constexpr int32_t TRAINING_LIST_CODES = 19;

class TrainingList {
public:
    // The structure (slot, serial) and its type.
    int32_t structure = 0;
    uint32_t structureSerial = 0;
    int32_t structureType = 0;
    // TrainingCode 138-156 of each row, and their count.
    int32_t codes[TRAINING_LIST_CODES] = {};
    int32_t count = 0;
    int32_t firstRow = 0;
    int32_t selectedRow = -1;
    int32_t highlightedRow = -1;

    void reset() { *this = TrainingList{}; }
};

extern TrainingList gTrainingList;

// A fresh list for the structure: nothing selected, from the first row,
// the skills 138 + k whose allowed-skill flag the mission sets.
void setUpTrainingList(int32_t structure);
