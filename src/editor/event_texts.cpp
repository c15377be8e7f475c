// What the event list and the event editor show of an event's action and
// conditions. Every value read here comes from a campaign file or a saved
// game as stored: names are looked up only for values inside their tables.
#include <cstdio>

#include "editor/mission_editor.h"
#include "editor/mission_editor_draw.h"
#include "gfx/text_drawer.h"
#include "session/falling_drops.h"
#include "structures/goods.h"

namespace {

std::string label(int32_t section, int32_t string) { return gTextDrawer.getString(section, string); }

// The longest 64-bit value, with its minus sign, takes 20 characters and the closing null, so 24
// bytes hold any of them.
std::string number(int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    return buffer;
}

std::string goodsName(int32_t kind) { return isPlainGoodsKind(kind) ? label(GOODS_NAMES, kind) : ""; }
std::string castName(int32_t cast) { return cast >= 1 && cast <= CONDITION_CAST_FLAGS ? label(CAST_NAMES, cast) : ""; }
// Skills 0-18 are strings 1-19.
std::string skillName(int32_t skill) { return skill >= 0 && skill < 19 ? label(SKILL_NAMES, skill + 1) : ""; }

// A value 0..n-1 as one of the strings, nothing for another.
template <size_t N>
std::string choice(int32_t value, const int32_t (&strings)[N]) {
    // The value comes straight from the record, so it is tested before it indexes the array. With
    // {75, 124, 125}, value 1 gives string 124 and value 3 gives nothing.
    if (value < 0 || value >= static_cast<int32_t>(N)) return "";
    return label(EDITOR_LABELS, strings[value]);
}

// Types whose first value is a goods kind and whose second is a plain number; both summaries test
// this before their switch, so these types need no case there.
bool isGoodsCondition(int32_t t) { return (t >= 2 && t <= 9) || (t >= 18 && t <= 21) || t == 26; }

// The set flags of a mask, 6 pixels apart, " ...." once the next would
// start past the limit. Bits 30 and 31 are kept in the file and mean
// nothing.
TextPieces maskPieces(uint32_t mask, int32_t widthLimit) {
    TextPieces pieces;
    int32_t pen = 0;
    // Bit b shows as number b + 1, so mask 5 (bits 0 and 2) gives the pieces "1" and "3", the
    // second with a gap of 6.
    for (int32_t b = 0; b < MISSION_FLAG_LAST; ++b) {
        if (((mask >> b) & 1u) == 0) continue;
        const int32_t gap = pieces.empty() ? 0 : 6;
        // The test uses where the next number would start, not where it ends, so the last number
        // may reach past the limit. With a limit of 42, a pen at 36 still takes another number,
        // while at 37 the dots follow and the loop stops.
        if (pen + gap > widthLimit) {
            pieces.push_back({" ....", 0});
            break;
        }
        std::string text = number(b + 1);
        pen += gap + gTextDrawer.measureString(text.c_str(), EDITOR_FONT);
        pieces.push_back({text, gap});
    }
    return pieces;
}

// The parting space is part of the text and the gap stays 0, so joined(), which drops gaps, can
// turn the pieces into one string without losing the spacing. Empty texts are skipped before the
// space is chosen: {"", "5"} gives "5" with no space in front.
TextPieces words(std::initializer_list<std::string> texts) {
    TextPieces pieces;
    for (const std::string& t : texts) {
        if (t.empty()) continue;
        pieces.push_back({pieces.empty() ? t : " " + t, 0});
    }
    return pieces;
}

std::string joined(const TextPieces& pieces) {
    std::string s;
    for (const TextPiece& p : pieces) s += p.text;
    return s;
}

int32_t presentConditions(const MissionEvent& e) {
    int32_t n = 0;
    for (const EventCondition& c : e.conditions) n += c.type != CONDITION_EMPTY ? 1 : 0;
    return n;
}

}  // namespace

std::string dropRowName(int32_t row) {
    if (row < 0 || row >= DROP_ROWS) return "";
    // Each row carries the section and string of its name with its icon.
    return label(DROP_TABLE[row].iconSet, DROP_TABLE[row].iconFrame);
}

std::string skillLevelText(int32_t third) { return third == 1 ? label(EDITOR_LABELS, 87) : number(static_cast<int64_t>(third) - 1); }

TextPieces conditionListSummary(const EventCondition& c, int32_t widthLimit) {
    const int32_t t = c.type;
    if (isGoodsCondition(t)) return words({goodsName(c.first), number(c.second)});
    switch (t) {
    case 12: return maskPieces(static_cast<uint32_t>(c.first), widthLimit);
    case 13: case 15: case 16: case 17: case 22: case 25: case 27: case 28: case 29: case 30: case 38: case 40:
        return words({number(c.first)});
    // The count comes first here and picks its word: string 123 for 1, string 122 for any other.
    // The editor's row puts the skill first instead.
    case 23:
        return words({number(c.second), label(EDITOR_LABELS, c.second == 1 ? 123 : 122), skillLevelText(c.third()),
                      skillName(c.first)});
    case 24: return words({number(c.third()) + " %"});
    case 31: return {{castName(c.first) + " & " + castName(c.second), 0}};
    default: return {};
    }
}

// Differs from the list's summary in three ways: types 15 and 16 show no value, a mask is cut at a
// fixed 42 pixels, and type 23 has its own word order.
TextPieces conditionEditorSummary(const EventCondition& c) {
    const int32_t t = c.type;
    if (isGoodsCondition(t)) return words({goodsName(c.first), number(c.second)});
    switch (t) {
    case 12: return maskPieces(static_cast<uint32_t>(c.first), 42);
    case 13: case 17: case 22: case 25: case 27: case 28: case 29: case 30: case 38: case 40:
        return words({number(c.first)});
    case 23: {
        std::string level = c.third() == 1 ? label(EDITOR_LABELS, 87)
                                           : number(static_cast<int64_t>(c.third()) - 1) + " " + label(EDITOR_LABELS, 83);
        return words({skillName(c.first), number(c.second), "x", level});
    }
    case 24: return words({number(c.third()) + " %"});
    case 31: return {{castName(c.first) + " & " + castName(c.second), 0}};
    default: return {};
    }
}

TextPieces eventListActionText(const MissionEvent& e) {
    // An event without an action that still carries a mission flag shows string 7 and the flag's
    // number in place of an action name.
    if (e.action == ACTION_NONE && e.missionFlag != 0) return words({label(EDITOR_LABELS, 7), number(e.missionFlag)});
    const int32_t v = e.actionValue;
    std::string summary;
    switch (e.action) {
    // The first entry above 0 stands for the whole list; later ones are not shown. With entries 0,
    // 5, 2 the row shows 5 and the name of drop row 1.
    case 6:
        for (int32_t k = 0; k < ACTION_LIST_ENTRIES; ++k) {
            if (e.actionList[k] > 0) {
                summary = joined(words({number(e.actionList[k]), dropRowName(k)}));
                break;
            }
        }
        break;
    case 11: case 41: summary = choice(v, {75, 76, 77}); break;
    case 12: case 15: case 32: summary = choice(v, {78, 79, 77}); break;
    case 13: summary = choice(v, {75, 124, 125}); break;
    case 19: case 20: case 21: case 29: case 30: summary = choice(v, {81, 80}); break;
    case 17: case 31: summary = choice(v, {75, 89}); break;
    // Here each value but 0 shows string 89, while types 17 and 31 show nothing for values other
    // than 0 and 1.
    case 18: case 23: summary = label(EDITOR_LABELS, v == 0 ? 75 : 89); break;
    case 14: summary = goodsName(v); break;
    case 24: case 26: case 37: case 40: summary = number(v); break;
    default: break;
    }
    // An empty summary, from a type without a case or a value outside its choices, is dropped by
    // words(), which leaves the action's name alone.
    TextPieces pieces = words({label(ACTION_NAMES, e.action), summary});
    if (e.missionFlag != 0) pieces.push_back({" ( " + number(e.missionFlag) + " )", 0});
    return pieces;
}

TextPieces eventListConditionText(const MissionEvent& e) {
    // With two or more conditions the row shows dots, so the loop below meets at most one that is
    // present and returns on it.
    if (presentConditions(e) >= 2) return {{".....", 0}};
    for (const EventCondition& c : e.conditions) {
        if (c.type == CONDITION_EMPTY) continue;
        TextPieces pieces;
        // This type's summary opens the row itself; with no name before it, its first piece also
        // gets no added gap.
        if (c.type != CONDITION_TRAINED_COLONISTS) pieces.push_back({label(CONDITION_NAMES, c.type), 0});
        TextPieces summary = conditionListSummary(c, 60);
        for (size_t i = 0; i < summary.size(); ++i) {
            TextPiece p = summary[i];
            // The summary starts 6 pixels after the name.
            if (i == 0 && !pieces.empty()) p.gap += 6;
            pieces.push_back(p);
        }
        return pieces;
    }
    return {};
}

std::string actionEditorValue(const MissionEvent& e) {
    const int32_t v = e.actionValue;
    switch (e.action) {
    case 10: return choice(v, {69, 70, 71, 72});
    case 11: case 41: return choice(v, {75, 76, 77});
    case 12: case 15: case 32: return choice(v, {78, 79, 77});
    case 19: case 20: case 21: case 29: case 30: return choice(v, {81, 80});
    case 13: return choice(v, {75, 124, 125});
    case 17: case 18: case 23: case 31: return label(EDITOR_LABELS, v == 0 ? 75 : 89);
    case 14: return goodsName(v);
    case 24: case 26: case 37: case 40: return number(v);
    default: return "";
    }
}

// Type 26 shares the goods summary but opens a dialog of its own, 524, so isGoodsCondition()
// cannot stand in for this test.
int32_t conditionDialog(int32_t type) {
    if ((type >= 2 && type <= 9) || (type >= 18 && type <= 21)) return 500;
    switch (type) {
    case 12: return 501;
    case 13: return 508;
    case 14: return 509;
    case 17: return 516;
    case 22: return 517;
    case 23: return 518;
    case 24: return 519;
    case 25: return 520;
    case 26: return 524;
    case 27: return 526;
    case 28: return 529;
    case 29: return 527;
    case 30: case 38: case 40: return 528;
    case 31: return 534;
    default: return 0;
    }
}

// Types 4, 5, 6, 7 and 16 open a dialog although actionEditorValue() has no text for them. Types
// on one line share a dialog and take the same value texts.
int32_t actionDialog(int32_t type) {
    switch (type) {
    case 4: return 502;
    case 5: return 503;
    case 6: return 504;
    case 7: return 505;
    case 10: return 507;
    case 11: case 41: return 512;
    case 12: return 513;
    case 13: return 514;
    case 14: return 521;
    case 15: case 32: return 522;
    case 16: return 523;
    case 17: case 31: return 525;
    case 18: return 530;
    case 19: case 29: case 30: return 531;
    case 20: return 532;
    case 21: return 533;
    case 23: return 535;
    case 24: return 536;
    case 26: return 537;
    case 37: return 538;
    case 40: return 539;
    default: return 0;
    }
}
