#pragma once
// The text table "nb.tex".
#include <cstdint>

class TextTable {
public:
    // Index of the text table's language (0 and 1 are the first two).
    int32_t languageIndex = 0;
};

extern TextTable gTextTable;
