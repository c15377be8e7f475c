#pragma once
// The map editor's words that the running simulation reads.
#include <cstdint>

class MapEditor {
public:
    // TODO: set from the editor's tool menu and cleared after 30,000 ms
    // (the scenario editor's work). While it is set the building tick runs
    // its sight passes in the map editor.
    uint32_t timedPreviewFlag = 0;

    void reset() { *this = MapEditor{}; }
};

extern MapEditor gMapEditor;
