#pragma once
// Colonists, creatures and robots.
class PeepManager {
public:
    void clearColonistNames();
};

extern PeepManager gPeepManager;
