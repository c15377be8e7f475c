/*
 * Fills a data tree with sound effects and spoken lines. Effects are short tones, one for each
 * distinct file named in the effect table, along with a volume list. Spoken lines come from a
 * fixed table and are made by running espeak-ng as a child process; where that gives no playable
 * WAV, a tone is written in its place. Both paths turn game paths into host paths first, and both
 * carry on after a failed write and report it at the end.
 */
#include "support/speech_writers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "audio/sound_effect_table.h"
#include "platform/wav_reader.h"
#include "support/game_folders.h"
#include "support/sound_writers.h"

// POSIX leaves this declaration to the program; speakToWav passes it on so that the child runs
// with the same environment.
extern char** environ;

namespace support {

namespace {

constexpr int TONE_RATE = 22050;

// The game path must be relative, because joining an absolute one would drop the root. With root
// "data", "fx\a.wav." becomes "data/fx/a.wav".
std::string hostPathBelow(const std::string& root, std::string gamePath) {
    for (char& c : gamePath) {
        if (c == '\\') c = '/';
    }
    // The table names one file with a point after ".wav"; the file itself
    // has none (the game looks it up without it).
    while (!gamePath.empty() && (gamePath.back() == '.' || gamePath.back() == ' ')) gamePath.pop_back();
    return (std::filesystem::path(root) / gamePath).string();
}

bool writeBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) { return writeHostFile(hostPath, bytes); }

// Copies the characters as they are, with no closing zero, so the text must bring its own line
// ends.
bool writeText(const std::string& hostPath, const std::string& text) {
    return writeBytes(hostPath, std::vector<uint8_t>(text.begin(), text.end()));
}

// Decodes the whole file rather than looking at its header, so a file the platform's reader cannot
// decode counts as not playable.
bool isPlayableWav(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::decodeWav(bytes.data(), bytes.size()) != nullptr;
}

// One line to speak. The voice is an espeak-ng name, where a suffix such as "+f3" picks a variant
// of the language's voice.
struct SpokenFile {
    const char* gamePath;  // below the data root
    const char* text;
    const char* voice;
};

// The computer voice for the advisor, other voices for the characters.
const SpokenFile kSpokenFiles[] = {
    {"fx\\speech\\computer\\base_maintenance01.wav", "Warning. Base maintenance is critical.", "en"},
    {"fx\\speech\\computer\\base_maintenance02.wav", "Base maintenance at", "en"},
    {"fx\\speech\\computer\\base_maintenance03.wav", "Base maintenance at fifty percent.", "en"},
    {"fx\\speech\\computer\\base_damage01.wav", "Warning. Base damage is critical.", "en"},
    {"fx\\speech\\computer\\base_damage02.wav", "Base damage at", "en"},
    {"fx\\speech\\computer\\base_damage03.wav", "Base damage at fifty percent.", "en"},
    {"fx\\speech\\computer\\combine_power05.wav", "twenty percent.", "en"},
    {"fx\\speech\\computer\\combine_power07.wav", "thirty percent.", "en"},
    {"fx\\speech\\computer\\combine_power09.wav", "forty percent.", "en"},
    {"fx\\speech\\computer\\combine_power12.wav", "sixty percent.", "en"},
    {"fx\\speech\\computer\\combine_power13.wav", "seventy percent.", "en"},
    {"fx\\speech\\computer\\combine_power14.wav", "eighty percent.", "en"},
    {"fx\\speech\\computer\\combine_power15.wav", "ninety percent.", "en"},
    {"fx\\speech\\computer\\combine_power16.wav", "one hundred percent.", "en"},
    {"fx\\speech\\computer\\military_warnings01.wav", "The alien threat has passed.", "en"},
    {"fx\\speech\\computer\\military_warnings02.wav", "Aliens are attacking the colonists.", "en"},
    {"fx\\speech\\computer\\military_warnings03.wav", "Creatures are attacking the base.", "en"},
    {"fx\\speech\\computer\\quit_game.wav", "Do you really want to leave?", "en"},
    {"fx\\speech\\computer\\loading_game.wav", "Loading the game.", "en"},
    {"fx\\speech\\computer\\leaving_game.wav", "Leaving the game.", "en"},
    {"fx\\speech\\computer\\saving_game.wav", "Saving the game.", "en"},
    {"fx\\speech\\computer\\overwrite_game.wav", "Save over the old game?", "en"},
    {"fx\\speech\\computer\\restart_mission.wav", "Do you really want to start again?", "en"},
    {"fx\\speech\\computer\\advisor_no_credits.wav", "We cannot afford that.", "en"},
    {"fx\\speech\\computer\\advisor_cannot_build_here.wav", "That cannot be built there.", "en"},
    {"fx\\speech\\computer\\advisor_other_course.wav", "Choose another course.", "en"},
    {"fx\\speech\\computer\\bridge_archive.wav", "The archive.", "en"},
    {"fx\\speech\\computer\\bridge_reports.wav", "The reports.", "en"},
    {"fx\\speech\\computer\\bridge_colonists.wav", "Your colonists.", "en"},
    {"fx\\speech\\computer\\bridge_finances.wav", "The finances.", "en"},
    {"fx\\speech\\computer\\bridge_briefing.wav", "The mission briefing.", "en"},
    {"fx\\speech\\computer\\bridge_trade.wav", "Trade.", "en"},
    {"fx\\speech\\computer\\bridge_training.wav", "Training.", "en"},
    {"fx\\speech\\computer\\bridge_condition.wav", "The base condition.", "en"},
    {"fx\\speech\\computer\\not_in_this_edition.wav", "That is not part of this edition.", "en"},
    {"fx\\speech\\computer\\operative_name_ardis.wav", "Ardis.", "en"},
    {"fx\\speech\\computer\\operative_name_bexley.wav", "Bexley.", "en"},
    {"fx\\speech\\computer\\operative_name_corwin.wav", "Corwin.", "en"},
    {"fx\\speech\\ardis\\ardis_mb01.wav", "Welcome to the settlement.", "en+f3"},
    {"fx\\speech\\director\\director_xtra01.wav", "The board is watching your progress.", "en+m3"},
    {"fx\\speech\\rival\\rival_announce01.wav", "A message from a rival company.", "en+m5"},
    {"fx\\speech\\ardis\\ardis_greetings01a.wav", "Hello there.", "en+f3"},
    {"fx\\speech\\ardis\\ardis_greetings01b.wav", "Hi!", "en+f3"},
    {"fx\\speech\\ardis\\ardis_commands01.wav", "On my way.", "en+f3"},
    {"fx\\speech\\bexley\\bexley_greetings01.wav", "Good day.", "en+m2"},
    {"fx\\speech\\bexley\\bexley_commands01.wav", "Right away.", "en+m2"},
};

}  // namespace

// Blocks until the child has ended. False covers a missing program, a failed run and an unreadable
// result alike, and a partial file may then be left at hostPath.
bool speakToWav(const std::string& text, const std::string& voice, const std::string& hostPath) {
    std::error_code ignored;
    // The error is dropped here because a folder that could not be made shows up below, when no
    // playable file is found.
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ignored);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and error streams go to /dev/null, which keeps its messages out of the
    // caller's own output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "espeak-ng";
    std::string voiceFlag = "-v";
    std::string outFlag = "-w";
    // The arguments go straight to the program with no shell between, so spaces and punctuation in
    // the text need no quoting. The list must end with a null pointer, and the strings must
    // outlive the spawn call.
    std::vector<char*> argv = {program.data(), voiceFlag.data(), const_cast<char*>(voice.c_str()), outFlag.data(),
                               const_cast<char*>(hostPath.c_str()), const_cast<char*>(text.c_str()), nullptr};
    pid_t child = 0;
    // Looks the program up on the PATH. If it cannot be run, the call either returns an error or
    // the child exits with 127; both end in false.
    int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    // A zero exit code alone is not enough: the file must also decode.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && isPlayableWav(hostPath);
}

bool writeEffectDataFiles(const std::string& root) {
    bool ok = true;
    std::set<std::string> written;
    double hz = 300.0;
    for (int32_t type = 0; type < SOUND_EFFECT_TYPES; ++type) {
        for (int32_t i = 0; i < EFFECT_ROW_NAMES; ++i) {
            const char* name = SOUND_EFFECT_FILES[type][i];
            // The null test has to come first, since strcmp may not be given a null pointer.
            // Either case ends this row only, and the next type follows.
            if (name == nullptr || std::strcmp(name, EFFECT_ROW_END) == 0) break;
            // "null.wav" ends its row by not being there.
            if (std::strcmp(name, "null.wav") == 0) break;
            std::string host = hostPathBelow(root, name);
            // Compared after conversion, so names that differ only in slashes or a final point
            // count as one file. A repeat is skipped without moving the pitch on.
            if (!written.insert(host).second) continue;
            std::vector<int16_t> tone = toneFrames(TONE_RATE / 6, 1, TONE_RATE, hz, 7000);
            ok = writeBytes(host, wavPcm16(tone, 1, TONE_RATE)) && ok;
            // Pitches climb from 300 Hz in steps of 23 to 2002, then start over, so 75 files in a
            // row sound different.
            hz = hz >= 2000.0 ? 300.0 : hz + 23.0;
        }
    }
    // The footsteps quieter than the rest, the interface sounds louder.
    std::string volumes =
        "- group 1 -30\r\n"
        "\"fx\\hvystep_01L.wav\"\t90\r\n"
        "\"fx\\step_met01.wav\" 80\r\n"
        "- group 2 10\r\n"
        "\"fx\\interface_select01.wav\" 110\r\n"
        "\"fx\\interface_rollover01.wav\" 100\r\n";
    ok = writeText(hostPathBelow(root, "fx\\volume.txt"), volumes) && ok;
    return ok;
}

// The paths come back in table order and in the game's form, with backslashes and relative to the
// data root; they are not host paths.
std::vector<std::string> speechDataFiles() {
    std::vector<std::string> files;
    for (const SpokenFile& file : kSpokenFiles) files.emplace_back(file.gamePath);
    return files;
}

// Failed speech alone does not make the result false; only a tone that cannot be written in its
// place does.
bool writeSpeechDataFiles(const std::string& root) {
    bool ok = true;
    double hz = 400.0;
    for (const SpokenFile& file : kSpokenFiles) {
        std::string host = hostPathBelow(root, file.gamePath);
        if (!speakToWav(file.text, file.voice, host)) {
            // Without espeak-ng the tree still holds a sound in each place.
            ok = writeBytes(host, wavPcm16(toneFrames(TONE_RATE / 2, 1, TONE_RATE, hz, 6000), 1, TONE_RATE)) && ok;
        }
        // Moves on after spoken lines too, so a file's substitute pitch depends only on its place
        // in the table: the third entry gets 474 Hz whether or not the first two were spoken.
        hz += 37.0;
    }
    return ok;
}

}  // namespace support
