#include "support/test_structure_types.h"

namespace support {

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
    saved_.push_back({type, old != nullptr, old != nullptr ? *old : StructureTypeDef{}});
    installStructureTypeDef(type, def);
    return *this;
}

}  // namespace support
