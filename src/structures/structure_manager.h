#pragma once
// The building manager: structure records, the queries other subsystems ask
// of them, and the animated parts that structures place on the map.
#include <cstdint>

#include "gfx/anim_object.h"
#include "structures/structure_record.h"

constexpr int32_t ANIM_OBJECT_SLOTS = 3000;  // slot 0 is never used

class StructureManager {
public:
    // The animated-object pass's record bound, set to the slot count on every pass.
    uint32_t animObjectBound = 0;
    // The slot the animated-object pass is processing.
    int32_t currentAnimObject = 0;
    AnimObject animObjects[ANIM_OBJECT_SLOTS] = {};
    StructureRecord records[STRUCTURE_SLOTS] = {};
    // Per player 0-4: a structure of the player was damaged, so its condition
    // statistics are due again (the under-attack flag).
    uint32_t statsDirty[5] = {};

    // The slot of the owner's first live structure of the type, 0 when none.
    int32_t findFirstOfType(int32_t owner, int32_t type);
    // Units of the goods kind held in the owner's active warehouses.
    int32_t countWarehouseStock(int32_t owner, int32_t goodsKind);
    // Whether the record at the slot still has the serial (a structure
    // reference stays valid only that long).
    bool isReferenceValid(int32_t slot, uint32_t serial);
    // Non-zero when the tile lies under a live defence shield.
    int32_t isShielded(int32_t tileX, int32_t tileY);
    // The record of a slot; the empty record of slot 0 for any other value.
    const StructureRecord& record(int32_t slot) const;

    // Creates an object of definition `number` at a tile; returns its slot,
    // or 0 when slots 1-2999 are all taken, the definition does not exist
    // or the tile lies off the map.
    int32_t createAnimObject(int32_t owner, int32_t tileX, int32_t tileY, int32_t number, int32_t structure);
    void clearAnimObjects();
    void tickAnimObjects();
    // After a saved game is read: binds every live record to its
    // definition again, drops records of no definition or off the map,
    // and cuts tile chains that loop, cross or lead to free records.
    void rebindAnimObjectDefs();

    // The record of a slot 1-2999, or null.
    AnimObject* animObject(int32_t slot);

    // ---- Asked by the people ----------------------------------------------
    // The main structure of the structure's placement group (link entry 0),
    // 0 when the slot holds no live structure.
    int32_t getMainLink(int32_t structure);
    // The serial of the structure in the slot, 0 when none.
    uint32_t serialOf(int32_t structure);
    // The owner's first live, operating medical bay with a free place, 0
    // when none.
    int32_t findReadyMedicalBay(int32_t owner);
    // Clears the structure's unit slot and serial when the structure still
    // has `serial` and names the unit (slot and serial) as its unit.
    void releaseUnitIfNamed(int32_t structure, uint32_t serial, int32_t unit, uint32_t unitSerial);
    // The template parameter (an interest 92-110) its type names as the
    // like that using it serves; 0 for none.
    int32_t interestOf(int32_t structure);
    // A tile of the ring around the structure reachable from the peep's
    // (or, for the bridge form, the bridge's) tile at ring offset r; 0
    // with (x, y) unchanged when none.
    int32_t findRingTileNearPeep(int32_t structure, int32_t peep, int32_t ring, int32_t* x, int32_t* y);
    int32_t findRingTileNearBridge(int32_t structure, int32_t ring, int32_t* x, int32_t* y);
    // Whether the structure can be worked now, for a station mode and a
    // query source (0 the simulation).
    int32_t canOperate(int32_t structure, int32_t mode, int32_t source);
    // Units of a goods kind the structure holds.
    int32_t stockOf(int32_t structure, int32_t goodsKind);

    void reset();

private:
    int32_t createAnimObjectAt(int32_t owner, int32_t tileX, int32_t tileY, int32_t number, int32_t structure,
                               int32_t depth);
    void repairAnimObjectChains();

public:
    // Writes airlockState into every live airlock and type-106 structure and
    // recomputes the passability around each (its footprint grown by one
    // tile): 0 closes them while the movement zones are labelled, 1 opens them.
    void setAirlockState(int32_t value);
};

extern StructureManager gStructureManager;
