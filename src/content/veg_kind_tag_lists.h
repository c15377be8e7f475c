#pragma once
// The tag lists of the vegetation kinds, with the values of the kind table.
#include <cstddef>
#include <cstdint>

struct VegKindTagList {
    int32_t kind;
    const uint32_t* words;
    size_t count;
};

// The default definition's list.
const uint32_t* defaultVegKindTagList(size_t* count);
// The 17 kind lists in kind order.
const VegKindTagList* vegKindTagLists();
int32_t vegKindTagListCount();
