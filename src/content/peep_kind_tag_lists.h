#pragma once
// The tag lists of the peep and robot kinds, in the order the game builds
// them; the values are the game's own, the animations ours
// (peep_animations.h).
#include <cstddef>
#include <cstdint>

struct PeepKindTagList {
    int32_t kind;  // 1-69
    const char* name;
    const int32_t* words;
    size_t count;
    bool robot;
};

// The default definition's list.
const int32_t* defaultPeepKindTagList(size_t* count);
const PeepKindTagList* peepKindTagLists();
int32_t peepKindTagListCount();
