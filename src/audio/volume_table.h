#pragma once
// The file volumes of "fx\volume.txt": one volume 0-127 per file name.
//
// The text is 8-bit, its lines ended by CR, LF or both. A line whose first
// character of interest is '-' is a group header holding two numbers: the
// first is skipped, the second adjusts every entry after it (negative with a
// '-' right before its digits). An entry is a quoted file name, blanks or
// tabs and a volume; it stores the volume plus the group's adjustment,
// clamped to 0-127. Anything else on the way to a '-' or a '"' is skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t VOLUME_TABLE_ENTRIES = 1000;
constexpr int32_t VOLUME_NOT_LISTED = 100;
constexpr int32_t VOLUME_MAX = 127;
// A volume file larger than this is refused rather than read.
constexpr size_t VOLUME_FILE_MAX_BYTES = 1u << 20;

class VolumeTable {
public:
    // Replaces the table with the entries of the text (the first 1000).
    void parse(std::string_view text);
    // The volume of the first entry named path without regard to case;
    // 100 when none is.
    int32_t volumeFor(std::string_view path) const;
    int32_t entryCount() const { return static_cast<int32_t>(entries_.size()); }
    const std::string& nameAt(int32_t i) const { return entries_[static_cast<size_t>(i)].name; }
    int32_t volumeAt(int32_t i) const { return entries_[static_cast<size_t>(i)].volume; }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::string name;  // lower case
        int32_t volume = 0;
    };
    std::vector<Entry> entries_;
};
