#pragma once
// The colonist working a structure, as every workplace checks it.
#include <cstdint>
#include <initializer_list>

class PeepRecord;
struct StructureRecord;

// The structure's colonist while the reference holds and it does one of
// the activities; otherwise the structure forgets it and null is returned.
PeepRecord* countWorker(StructureRecord& r, std::initializer_list<int32_t> activities);
