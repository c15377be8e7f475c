/*
 * Turns a phrase number into the path of its sound file through a table with one slot per number.
 * A short list of number and path pairs is spread once, on the first lookup, over an array of 560
 * slots, where the numbers without a row hold an empty string. After that a lookup is a range
 * check and one index. The results point at string literals, so a caller has nothing to free and
 * may keep them. A new phrase needs only a new row.
 */
#include "content/speech_phrases.h"

#include <array>
#include <cstddef>

namespace {

// Each row carries its own number, so the rows can be grouped by subject instead of sorted: 297
// stands among the unit names right after 192, and 241 comes before 239.
struct PhraseRow {
    // Becomes an array index in buildTable without a check there, so it must lie in 0 to 559. The
    // jingle, 559, fills the last slot.
    int16_t id;
    // Only the pointer is kept and passed on to callers, so the text must live as long as the
    // program does, as a literal does.
    const char* file;
};

// Keep each number to one row. The rows are written from top to bottom, so of two rows with the
// same number the lower one would win and the other file would never be returned.
const PhraseRow kRows[] = {
    // Spoken percentages of the upkeep announcements.
    {163, "computer\\combine_power05.wav"},
    {165, "computer\\combine_power07.wav"},
    {167, "computer\\combine_power09.wav"},
    {170, "computer\\combine_power12.wav"},
    {171, "computer\\combine_power13.wav"},
    {172, "computer\\combine_power14.wav"},
    {173, "computer\\combine_power15.wav"},
    {174, "computer\\combine_power16.wav"},
    // Kind names of units.
    {179, "computer\\combine_robots05.wav"},
    {180, "computer\\combine_robots06.wav"},
    {181, "computer\\combine_robots07.wav"},
    {182, "computer\\combine_robots08.wav"},
    {183, "computer\\combine_robots09.wav"},
    {184, "computer\\combine_robots10.wav"},
    {185, "computer\\combine_robots11.wav"},
    {186, "computer\\combine_robots12.wav"},
    {187, "computer\\combine_robots13.wav"},
    {188, "computer\\combine_robots14.wav"},
    {189, "computer\\combine_robots15.wav"},
    {190, "computer\\combine_robots16.wav"},
    {191, "computer\\combine_robots17.wav"},
    {192, "computer\\combine_robots18.wav"},
    {297, "computer\\combine_buildings86.wav"},
    // Military warnings.
    {231, "computer\\military_warnings01.wav"},
    {232, "computer\\military_warnings02.wav"},
    {233, "computer\\military_warnings03.wav"},
    // Base maintenance and damage.
    {528, "computer\\base_maintenance01.wav"},
    {529, "computer\\base_maintenance02.wav"},
    {530, "computer\\base_maintenance03.wav"},
    {531, "computer\\base_damage01.wav"},
    {532, "computer\\base_damage02.wav"},
    {533, "computer\\base_damage03.wav"},
    // The computer voice saying the name of cast index 1-20, in the order
    // of the name-phrase table.
    {241, "computer\\operative_name_ardis.wav"},
    {239, "computer\\operative_name_bexley.wav"},
    {240, "computer\\operative_name_corwin.wav"},
    {238, "computer\\operative_name_dalia.wav"},
    {407, "computer\\operative_name_emrys.wav"},
    {408, "computer\\operative_name_fenna.wav"},
    {236, "computer\\operative_name_galen.wav"},
    {409, "computer\\operative_name_hollis.wav"},
    {237, "computer\\operative_name_isolde.wav"},
    {410, "computer\\operative_name_jaro.wav"},
    {411, "computer\\operative_name_kestrel.wav"},
    {412, "computer\\operative_name_lorne.wav"},
    {413, "computer\\operative_name_marisol.wav"},
    {414, "computer\\operative_name_nico.wav"},
    {415, "computer\\operative_name_orla.wav"},
    {416, "computer\\operative_name_pell.wav"},
    {417, "computer\\operative_name_quill.wav"},
    {418, "computer\\operative_name_rhea.wav"},
    {419, "computer\\operative_name_soren.wav"},
    {420, "computer\\operative_name_tamsin.wav"},
    // The advisor at the game screen's clicks: building without the
    // credits or on a refused site, training and courses with the places
    // left (124 + places, 1-20), the plants a structure waits for, and a
    // structure not working or not running.
    {242, "computer\\advisor_no_credits.wav"},
    {243, "computer\\advisor_cannot_build_here.wav"},
    {300, "computer\\advisor_choose_training.wav"},
    {301, "computer\\advisor_continue_course.wav"},
    {338, "computer\\advisor_no_power_plant.wav"},
    {339, "computer\\advisor_no_oxygen_plant.wav"},
    {341, "computer\\advisor_not_working.wav"},
    {342, "computer\\advisor_not_running.wav"},
    {351, "computer\\advisor_no_medical_bay.wav"},
    {534, "computer\\advisor_training_places.wav"},
    {535, "computer\\advisor_no_training_places.wav"},
    {125, "computer\\advisor_places01.wav"},
    {126, "computer\\advisor_places02.wav"},
    {127, "computer\\advisor_places03.wav"},
    {128, "computer\\advisor_places04.wav"},
    {129, "computer\\advisor_places05.wav"},
    {130, "computer\\advisor_places06.wav"},
    {131, "computer\\advisor_places07.wav"},
    {132, "computer\\advisor_places08.wav"},
    {133, "computer\\advisor_places09.wav"},
    {134, "computer\\advisor_places10.wav"},
    {135, "computer\\advisor_places11.wav"},
    {136, "computer\\advisor_places12.wav"},
    {137, "computer\\advisor_places13.wav"},
    {138, "computer\\advisor_places14.wav"},
    {139, "computer\\advisor_places15.wav"},
    {140, "computer\\advisor_places16.wav"},
    {141, "computer\\advisor_places17.wav"},
    {142, "computer\\advisor_places18.wav"},
    {143, "computer\\advisor_places19.wav"},
    {144, "computer\\advisor_places20.wav"},
    // The bridge's page buttons and the current-course dialog's other course.
    {299, "computer\\advisor_other_course.wav"},
    {396, "computer\\bridge_archive.wav"},
    {397, "computer\\bridge_reports.wav"},
    {398, "computer\\bridge_colonists.wav"},
    {399, "computer\\bridge_finances.wav"},
    {400, "computer\\bridge_briefing.wav"},
    {401, "computer\\bridge_trade.wav"},
    {402, "computer\\bridge_training.wav"},
    {403, "computer\\bridge_condition.wav"},
    // Our own sample rows, one of each kind of speaker.
    {227, "computer\\loading_game.wav"},
    {250, "computer\\leaving_game.wav"},
    {284, "computer\\saving_game.wav"},
    {345, "computer\\quit_game.wav"},
    {346, "computer\\overwrite_game.wav"},
    {347, "computer\\restart_mission.wav"},
    {406, "computer\\not_in_this_edition.wav"},
    {421, "ardis\\ardis_mb01.wav"},
    {509, "director\\director_xtra01.wav"},
    {558, "rival\\rival_announce01.wav"},
    // The pop-ups' jingle of the presenting characters, and the boss's
    // message of the plants' alarm.
    {559, "computer\\popup_jingle.wav"},
    {521, "director\\director_alarm01.wav"},
};

// Spreads the sparse rows over a full table, so that a lookup needs no search. Row 163 puts its
// path in slot 163, while 164 has no row and stays empty.
std::array<const char*, SPEECH_PHRASE_COUNT> buildTable() {
    std::array<const char*, SPEECH_PHRASE_COUNT> table{};
    // Must run before the rows are written, or it would wipe them. The braces above leave null
    // pointers; this makes every slot a readable string, even for a number without a row.
    table.fill("");
    for (const PhraseRow& row : kRows) table[static_cast<size_t>(row.id)] = row.file;
    return table;
}

}  // namespace

// A caller can't tell from an empty result whether the number was out of range or merely has no
// row.
const char* speechPhraseFile(int32_t phrase) {
    // Built on the first call, whatever number that call asks for, and only read afterwards. The
    // language runs this initialisation once even if several threads arrive together.
    static const std::array<const char*, SPEECH_PHRASE_COUNT> table = buildTable();
    // Has to come before the index: 560 is already one past the last slot, and -1 would turn into
    // a huge unsigned index. Phrase 0 passes this test and gets its empty string from the table.
    if (phrase < 0 || phrase >= SPEECH_PHRASE_COUNT) return "";
    return table[static_cast<size_t>(phrase)];
}
