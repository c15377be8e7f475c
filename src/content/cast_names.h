#pragma once
// Character names by cast index: 0 "none", 1-20 the colonist characters,
// 21-24 the tourist family, 25 the android, 26 the fribulan. They name the
// characters' folders of clips, voices and sprite sets, and are matched
// exactly (case included) to find a character's cast index.
#include <cstdint>

constexpr int32_t CAST_COUNT = 27;

// The name of a cast index 0-26; nullptr for any other index.
const char* castName(int32_t castIndex);
