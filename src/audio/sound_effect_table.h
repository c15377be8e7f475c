#pragma once
// The files of every sound-effect type: 225 rows of up to eight names.
// The exact text "Null.wav" ends a row (a full row has none); any other
// text is a file name, "null.wav" among them. Each row's files say what the
// type is: a type has no name of its own.
#include <cstddef>
#include <cstdint>

constexpr int32_t SOUND_EFFECT_TYPES = 225;
constexpr int32_t EFFECT_ROW_NAMES = 8;
// Names are kept in 80-byte fields, their end byte included.
constexpr size_t EFFECT_NAME_BYTES = 80;
constexpr const char* EFFECT_ROW_END = "Null.wav";

// Entries after a row's end are nullptr.
extern const char* const SOUND_EFFECT_FILES[SOUND_EFFECT_TYPES][EFFECT_ROW_NAMES];

// The broom sweeps of type 51 are picked at random; every other type plays
// its files in turn.
constexpr int32_t EFFECT_TYPE_RANDOM_PICK = 51;
