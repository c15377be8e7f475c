#pragma once
// The tag lists of the structure types: the default list and one list per
// defined type, with the values of the type catalogue and our own parts,
// approach tiles, spots, names, minimap classes and looks.
#include <cstddef>
#include <cstdint>

struct StructureTypeTagList {
    int32_t type;  // StructureType 1-155
    const char* name;
    const int32_t* words;
    size_t count;
};

// The list the default definition is built from.
const int32_t* defaultStructureTypeTagList(size_t* count);
// The lists in type order.
const StructureTypeTagList* structureTypeTagLists();
int32_t structureTypeTagListCount();
