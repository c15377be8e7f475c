#pragma once
// The advisor's phrase table: the file of each SpeechPhraseId below
// "fx\speech\". Rows 1-420 and 522-557 are the computer voice ("computer\"
// with a topic and a number), 236-241 and 407-420 the computer voice saying
// one character's name each, 421-508 mission-briefing lines of the three
// presenting characters, 509-521 lines of the corporate boss and 558-559 a
// rival company's announcements. Only some rows are known; the others are
// empty and say nothing.
#include <cstdint>

constexpr int32_t SPEECH_PHRASE_COUNT = 560;

// The corporate boss's folder and file prefix.
constexpr const char* BOSS_SPEAKER_NAME = "director";

// The phrase's file below "fx\speech\", or "" when the phrase has none
// (phrase 0, a row not known, a number outside 0-559).
const char* speechPhraseFile(int32_t phrase);
