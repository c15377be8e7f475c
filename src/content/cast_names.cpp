#include "content/cast_names.h"

const char* castName(int32_t castIndex) {
    if (castIndex < 0 || castIndex >= CAST_COUNT) return nullptr;
    if (castIndex == 0) return "none";
    // TODO: the names of cast indexes 1-26 (with the speech table); until
    // then their clips and voices are not found.
    return nullptr;
}
