#pragma once
// The characters of the closing sequence's first page: the clip each
// appears in and the line each says.
#include <cstdint>

constexpr int32_t CLOSING_CHARACTERS = 3;

struct ClosingCharacter {
    const char* video;  // in "binks\"
    const char* voice;  // a sound file
};

extern const ClosingCharacter CLOSING_CHARACTER_MEDIA[CLOSING_CHARACTERS];
