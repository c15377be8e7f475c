#include "structures/building_marks.h"

void markBuildingsOfType(int32_t, int32_t) {
    // TODO: the panel's 19 list flags and the structures' list-slot words
    // (the structure order panel's issue); nothing reads the flags yet.
}
