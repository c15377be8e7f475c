#pragma once
// The editors' map selection's words that the front end's new-map screens set.
#include <cstdint>

class ScenarioEditor {
public:
    // TODO: read by the editors' map selection (the map editor issue): a new
    // map was made and is being edited.
    int32_t mapLoaded = 0;
    int32_t editingMap = 0;

    void reset() { *this = ScenarioEditor{}; }
};

extern ScenarioEditor gScenarioEditor;
