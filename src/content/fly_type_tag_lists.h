#pragma once
// The tag lists of the fly types, as the type table gives them.
#include <cstddef>
#include <cstdint>

struct FlyTypeTagList {
    int32_t type;
    const uint32_t* words;
    size_t count;
};

// The default definition's list.
const uint32_t* defaultFlyTypeTagList(size_t* count);
// The 77 type lists in type order (every type but 3 and 4).
const FlyTypeTagList* flyTypeTagLists();
int32_t flyTypeTagListCount();
