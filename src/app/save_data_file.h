#pragma once
// Saved games and maps: the header sections, the block directory and the
// packed blocks.
#include <cstdint>

class SaveDataFile {
public:
    // Listing copies of the description words, filled by readHeaderSections.
    int32_t listingWordE = 0;

    // Reads only the leading sections of the file at the current path into
    // the listing copies; with preview, also expands the minimap preview.
    // Returns 1 when the sections were read, 0 otherwise.
    int32_t readHeaderSections(int32_t withPreview);
};

extern SaveDataFile gSaveDataFile;
