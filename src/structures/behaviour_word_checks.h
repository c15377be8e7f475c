#pragma once
// The load check of the words that the bridge, the shuttle pad complex, the
// tourist structures and the small mission structures keep.
struct StructureRecord;

// Why a loaded record's words cannot stand, or null when they can.
const char* behaviourWordFault(const StructureRecord& r);
