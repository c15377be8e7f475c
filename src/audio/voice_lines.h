#pragma once
// The tables speech is built from: the colonists' voice lines, the phrases
// that speak a character's name, and the spoken kind names of units.
#include <cstdint>

constexpr int32_t VOICE_LINE_COUNT = 140;
// Voice lines exist for cast indexes 1-20; the index file keeps rows 0-20.
constexpr int32_t VOICED_CAST_COUNT = 21;

// Channel kind 0 speaks on channel 3, kind 1 on channel 4, kind 2 on
// channel 5, or on 6 while 5 is busy. A range of 10 or less makes the line
// positional.
struct VoiceLine {
    int16_t channelKind;
    int16_t range;
    const char* name;
};

constexpr int32_t VOICE_LINE_POSITIONAL_RANGE = 10;

// Row 0 is empty; nullptr for a line outside 0-139.
const VoiceLine* voiceLine(int32_t line);

// The phrase that speaks the name of cast index 0-20; 0 for any other index.
int32_t castNamePhrase(int32_t castIndex);

// Spoken kind names; 0 for a kind that has none.
int32_t peepKindPhrase(int32_t peepKind);
int32_t flyTypePhrase(int32_t flyType);
int32_t robotKindPhrase(int32_t robotKind);
// Kind names by index 1-13; 0 for other indexes.
int32_t unitKindPhraseId(int32_t index);
