/*
 * Turns voice line numbers, cast indexes and unit kinds into the rows and phrase numbers that
 * speech is built from. The tables are constant and the functions below only look things up, so
 * calls can come in any order and from several threads. Input that a table or switch does not
 * cover is answered with nullptr or 0, so a caller tests the result rather than the argument.
 */
#include "audio/voice_lines.h"

namespace {

const VoiceLine kVoiceLines[VOICE_LINE_COUNT] = {
    {0, 0, ""},  // 0
    {2, 10, "base_condition01"},  // 1
    {2, 10, "base_condition02"},  // 2
    {2, 10, "base_condition03"},  // 3
    {2, 10, "base_condition04"},  // 4
    {2, 10, "base_condition05"},  // 5
    {2, 10, "base_condition06"},  // 6
    {2, 10, "base_condition07"},  // 7
    {2, 10, "base_condition08"},  // 8
    {2, 10, "base_condition09"},  // 9
    {2, 10, "base_condition10"},  // 10
    {2, 10, "base_condition11"},  // 11
    {2, 10, "chat01"},  // 12
    {2, 10, "chat02"},  // 13
    {2, 10, "chat03"},  // 14
    {1, 20, "commands01"},  // 15
    {1, 20, "commands02"},  // 16
    {1, 20, "commands03"},  // 17
    {0, 20, "commands04"},  // 18
    {0, 0, "commands05"},  // 19
    {0, 10, "commands06"},  // 20
    {1, 20, "commands07"},  // 21
    {0, 10, "commands08"},  // 22
    {0, 10, "current_action01"},  // 23
    {0, 10, "current_action02"},  // 24
    {0, 10, "current_action03"},  // 25
    {0, 10, "current_action04"},  // 26
    {0, 10, "current_action05"},  // 27
    {0, 10, "current_action06"},  // 28
    {0, 10, "current_action07"},  // 29
    {0, 10, "current_action08"},  // 30
    {0, 10, "current_action09"},  // 31
    {0, 10, "current_action10"},  // 32
    {2, 10, "greetings01"},  // 33
    {2, 10, "greetings02"},  // 34
    {2, 10, "greetings03"},  // 35
    {2, 10, "greetings04"},  // 36
    {2, 10, "insult01"},  // 37
    {2, 10, "insult02"},  // 38
    {2, 10, "insult03"},  // 39
    {2, 10, "insult04"},  // 40
    {2, 10, "insult05"},  // 41
    {2, 10, "insult06"},  // 42
    {2, 10, "insult07"},  // 43
    {2, 10, "insult08"},  // 44
    {2, 10, "insult09"},  // 45
    {2, 10, "insult10"},  // 46
    {2, 10, "insult11"},  // 47
    {2, 10, "insult12"},  // 48
    {2, 10, "insult13"},  // 49
    {2, 10, "insult14"},  // 50
    {2, 10, "invitation01"},  // 51
    {2, 10, "invitation02"},  // 52
    {2, 10, "invitation03"},  // 53
    {2, 10, "invitation04"},  // 54
    {2, 10, "invitation05"},  // 55
    {2, 10, "invitation06"},  // 56
    {2, 10, "invitation07"},  // 57
    {2, 10, "invitation08"},  // 58
    {2, 10, "invitation09"},  // 59
    {2, 10, "invitation10"},  // 60
    {2, 10, "invitation11"},  // 61
    {0, 10, "military_action01"},  // 62
    {0, 10, "military_action02"},  // 63
    {0, 10, "military_action03"},  // 64
    {0, 10, "military_action04"},  // 65
    {0, 10, "military_action05"},  // 66
    {0, 10, "military_action06"},  // 67
    {0, 10, "military_action07"},  // 68
    {0, 10, "military_action08"},  // 69
    {0, 10, "needs01"},  // 70
    {0, 10, "needs02"},  // 71
    {0, 10, "needs03"},  // 72
    {0, 10, "needs04"},  // 73
    {0, 10, "needs05"},  // 74
    {0, 10, "needs06"},  // 75
    {0, 10, "needs07"},  // 76
    {0, 10, "needs08"},  // 77
    {0, 10, "needs09"},  // 78
    {0, 10, "needs10"},  // 79
    {0, 10, "needs12"},  // 80
    {0, 10, "needs11"},  // 81
    {0, 10, "current_action11"},  // 82
    {0, 20, "current_action12"},  // 83
    {0, 20, "current_action13"},  // 84
    {0, 20, "current_action14"},  // 85
    {0, 10, "current_action15"},  // 86
    {0, 20, "current_action16"},  // 87
    {2, 10, "greetings05"},  // 88
    {2, 10, "greetings06"},  // 89
    {2, 10, "invitation12"},  // 90
    {2, 10, "base_condition12"},  // 91
    {2, 10, "base_condition13"},  // 92
    {2, 10, "base_condition14"},  // 93
    {2, 10, "base_condition15"},  // 94
    {2, 10, "base_condition16"},  // 95
    {2, 10, "base_condition17"},  // 96
    {2, 10, "base_condition18"},  // 97
    {2, 10, "base_condition19"},  // 98
    {2, 10, "base_condition20"},  // 99
    {2, 10, "about_self01"},  // 100
    {2, 10, "about_self02"},  // 101
    {2, 10, "about_self03"},  // 102
    {2, 10, "about_self04"},  // 103
    {2, 10, "about_self05"},  // 104
    {2, 10, "about_self06"},  // 105
    {2, 10, "about_self07"},  // 106
    {2, 10, "about_self08"},  // 107
    {2, 10, "about_self09"},  // 108
    {2, 10, "about_self10"},  // 109
    {2, 10, "about_self11"},  // 110
    {2, 10, "about_self12"},  // 111
    {2, 10, "about_self13"},  // 112
    {2, 10, "chit_chat01"},  // 113
    {2, 10, "chit_chat02"},  // 114
    {2, 10, "chit_chat03"},  // 115
    {2, 10, "chit_chat04"},  // 116
    {2, 10, "chit_chat05"},  // 117
    {2, 10, "chit_chat06"},  // 118
    {2, 10, "response01"},  // 119
    {2, 10, "response02"},  // 120
    {2, 10, "response03"},  // 121
    {2, 10, "response04"},  // 122
    {2, 10, "response05"},  // 123
    {2, 10, "response06"},  // 124
    {2, 10, "response07"},  // 125
    {2, 10, "response08"},  // 126
    {0, 10, "needs13"},  // 127
    {0, 100, "death01"},  // 128
    {0, 50, "hit01"},  // 129
    {0, 10, "in_sauna01"},  // 130
    {0, 10, "in_jacuzzi01"},  // 131
    {0, 10, "in_jacuzzi02"},  // 132
    {0, 10, "in_zerog01"},  // 133
    {0, 10, "huff01"},  // 134
    {0, 10, "talk_friend01"},  // 135
    {0, 10, "talk_enemy01"},  // 136
    {0, 10, "web01"},  // 137
    {0, 10, "welcome"},  // 138
    {0, 10, "disco01"},  // 139
};

// The subscript is the cast index. From 10 to 20 the phrase is 400 plus the index, but the earlier
// ones follow no such rule: 7 gives 236, 8 gives 409 and 9 gives 237.
const int16_t kCastNamePhrases[VOICED_CAST_COUNT] = {
    0, 241, 239, 240, 238, 407, 408, 236, 409, 237, 410, 411, 412, 413, 414, 415, 416, 417, 418, 419, 420,
};

// Slots 1-4 repeat the phrases of robotKindPhrase, slots 5, 6, 8 and 13 those of flyTypePhrase,
// and slots 7 and 9-11 those of peepKindPhrase, so a renumbered phrase has to change in both
// places. Phrase 191 in slot 12 is found only here.
const int16_t kUnitKindPhrases[14] = {0, 179, 181, 182, 183, 190, 189, 180, 188, 186, 185, 184, 191, 192};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const VoiceLine* voiceLine(int32_t line) {
    if (line < 0 || line >= VOICE_LINE_COUNT) return nullptr;
    return &kVoiceLines[line];
}

int32_t castNamePhrase(int32_t castIndex) {
    // The index is signed, so both ends need the test; a negative one would read before the table.
    if (castIndex < 0 || castIndex >= VOICED_CAST_COUNT) return 0;
    return kCastNamePhrases[castIndex];
}

// The kinds with a name are few and far apart, so a switch lists them instead of a mostly empty
// table.
int32_t peepKindPhrase(int32_t peepKind) {
    switch (peepKind) {
    case 44: return 180;
    case 55: return 184;
    case 56: return 185;
    case 58: return 186;
    default: return 0;
    }
}

// Types 5 and 60 give phrases 187 and 297, which kUnitKindPhrases does not hold.
int32_t flyTypePhrase(int32_t flyType) {
    switch (flyType) {
    case 5: return 187;
    case 8: return 188;
    case 12: return 189;
    case 22: return 190;
    case 43: return 192;
    case 60: return 297;
    default: return 0;
    }
}

int32_t robotKindPhrase(int32_t robotKind) {
    switch (robotKind) {
    case 41: return 179;
    case 46: return 181;
    case 49: return 182;
    case 50: return 183;
    default: return 0;
    }
}

int32_t unitKindPhraseId(int32_t index) {
    // These bounds are plain numbers tied to the 14 slots of kUnitKindPhrases and must move with
    // its size. Index 5 gives 190, the same phrase as fly type 22.
    if (index < 1 || index > 13) return 0;
    return kUnitKindPhrases[index];
}
