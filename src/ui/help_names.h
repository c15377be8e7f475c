#pragma once
// Tables of 8-bit names (page names, a page's pictures and sounds): looked
// up without regard to the case of A-Z, appended when missing, never
// removed one by one.
#include <cstdint>
#include <cstring>

#include "ui/help_code.h"

// True when a and b are equal but for the case of the letters A-Z.
bool helpNamesEqual(const char* a, const char* b);

template <int32_t N>
struct HelpNameTable {
    char names[N][HELP_NAME_BYTES] = {};
    int32_t count = 0;

    // Index of a name, or -1.
    int32_t find(const char* name) const {
        if (name == nullptr) return -1;
        for (int32_t i = 0; i < count; ++i) {
            if (helpNamesEqual(names[i], name)) return i;
        }
        return -1;
    }
    // Index of a name, appended when missing; -1 for an empty name, one
    // longer than 79 characters or holding a control character, or a full
    // table.
    int32_t add(const char* name) {
        if (name == nullptr || name[0] == '\0') return -1;
        size_t length = strnlen(name, HELP_NAME_BYTES);
        if (length >= static_cast<size_t>(HELP_NAME_BYTES)) return -1;
        for (size_t i = 0; i < length; ++i) {
            if (static_cast<uint8_t>(name[i]) < 32) return -1;
        }
        int32_t found = find(name);
        if (found >= 0 || count >= N) return found;
        std::memcpy(names[count], name, length);
        names[count][length] = '\0';
        return count++;
    }
    // The name at an index, "" outside the table.
    const char* at(int32_t i) const { return i >= 0 && i < count ? names[i] : ""; }
    void clear() {
        std::memset(names, 0, sizeof names);
        count = 0;
    }
};
