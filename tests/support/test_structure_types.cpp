/*
 * Builds structure definitions for tests and swaps them into the type registry for a limited time.
 * add() saves what a type number held before installing the new definition, and the destructor
 * undoes the saved entries.
 */
#include "support/test_structure_types.h"

namespace support {

// Fields not set here keep the defaults of StructureTypeDef.
StructureTypeDef testStructureType(int32_t footprint, int32_t occupancyMode) {
    StructureTypeDef d;
    d.objectClass = OBJECT_CLASS_STRUCTURE_TYPE;
    d.stampParamA = 200;
    d.stampParamB = 12;
    d.footprint = static_cast<int16_t>(footprint);
    d.tag1003Value = static_cast<int16_t>(occupancyMode);
    d.groupCount = 1;
    d.tag1014Value = 1;
    d.maxHitPoints = 10000;
    d.targetPriority = 1;
    d.tag1024Values[0] = -1;
    d.tag1030Value = 1;
    d.drawFloor = 1;
    d.minimapClass = 5;
    return d;
}

StructureTypeDef testCorridorType() {
    constexpr int32_t TYPE_CORRIDOR = 93;
    StructureTypeDef corridor = testStructureType(1);
    corridor.tag1014Value = 0;
    corridor.replaceable = 1;
    corridor.price = 100;
    corridor.groupPrice = 25;
    corridor.groupCount = 4;
    // The four entries cover the 2 x 2 square, one per position, and must agree in number with
    // groupCount.
    const StructureGroupEntry pieces[4] = {{0, 0, TYPE_CORRIDOR}, {1, 0, TYPE_CORRIDOR}, {0, 1, TYPE_CORRIDOR},
                                           {1, 1, TYPE_CORRIDOR}};
    for (int32_t k = 0; k < 4; ++k) corridor.group[k] = pieces[k];
    return corridor;
}

// Undone newest first. If a type was added twice, its second entry holds the first test
// definition, so the original must be put back last.
ScopedStructureTypes::~ScopedStructureTypes() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->had)
            installStructureTypeDef(it->type, it->def);
        else
            clearStructureTypeDef(it->type);
    }
}

ScopedStructureTypes& ScopedStructureTypes::add(int32_t type, const StructureTypeDef& def) {
    const StructureTypeDef* old = structureTypeDef(type);
    // The old definition is copied before the install, because the pointer may refer to the entry
    // about to be replaced.
    saved_.push_back({type, old != nullptr, old != nullptr ? *old : StructureTypeDef{}});
    installStructureTypeDef(type, def);
    return *this;
}

}  // namespace support
