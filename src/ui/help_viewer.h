#pragma once
// The help pages viewer.
#include <cstdint>

class HelpViewer {
public:
    int32_t windowOpen = 0;

    void openPage(int32_t page);
    void close();
    void reset();
};

extern HelpViewer gHelpViewer;
