#pragma once
// Structure types of the tests' own, with the definition words the map
// grid's placement, stamping and preview read, installed under type
// numbers for as long as a test needs them.
//
//   support::ScopedStructureTypes types;
//   types.add(support::TEST_TYPE_A, support::testStructureType(3));
#include <cstdint>
#include <vector>

#include "structures/structure_types.h"

namespace support {

// Type numbers the game leaves without a definition.
constexpr int32_t TEST_TYPE_A = 56;
constexpr int32_t TEST_TYPE_B = 57;
constexpr int32_t TEST_TYPE_C = 58;
constexpr int32_t TEST_TYPE_D = 152;
constexpr int32_t TEST_TYPE_E = 153;
constexpr int32_t TEST_TYPE_F = 154;

// The words of the game's default definition that placement reads (laid
// whole, not as corridor pieces; seen tiles needed; 10,000 hit points; one
// member), a footprint and an occupancy mode; no sprites.
StructureTypeDef testStructureType(int32_t footprint, int32_t occupancyMode = 0);

// A corridor of the tests' own: a 2 x 2 of corridor pieces (type 93) laid
// one by one, paid by the piece.
StructureTypeDef testCorridorType();

// Installs definitions under type numbers and puts back, when it goes,
// what the registry held there before.
class ScopedStructureTypes {
public:
    ScopedStructureTypes() = default;
    ~ScopedStructureTypes();
    ScopedStructureTypes(const ScopedStructureTypes&) = delete;
    ScopedStructureTypes& operator=(const ScopedStructureTypes&) = delete;

    ScopedStructureTypes& add(int32_t type, const StructureTypeDef& def);

private:
    struct Saved {
        int32_t type;
        bool had;
        StructureTypeDef def;
    };
    std::vector<Saved> saved_;
};

}  // namespace support
