// Network games from the command line: "+host PORT" opens a session,
// "+connect HOST[:PORT]" joins one, "+name NAME" is kept. No screen of
// this edition leads into a network game; the host starts one on a map
// once a machine has joined, and every machine starts it alike.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "gfx/text_table.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "session/mission_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/text_entry.h"
#include "world/map_files.h"

namespace {

constexpr int32_t FIELD_PLAYER_NAME = 0;
constexpr int32_t FIELD_ADDRESS = 5;
constexpr int32_t FIELD_PORT = 6;
constexpr int32_t FIELD_EDITED = 9;
constexpr int32_t DEFAULT_NAME_SECTION = 74;
constexpr int32_t DEFAULT_NAME_STRING = 48;
constexpr int32_t ADDRESS_CHARACTERS = COMMAND_LINE_ADDRESS_BYTES - 1;
constexpr uint8_t MACHINE_KIND = 1;
constexpr int32_t MAP_GAME_STATE = 14;
constexpr int32_t NETWORK_SESSION_MODE = 3;
constexpr char MAP_EXTENSION[] = ".map";

// Blanks part the words, but inside double quotes; the quotes themselves go.
std::vector<std::string> splitWords(const char* text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"') {
            quoted = !quoted;
        } else if (!quoted && (*c == ' ' || *c == '\t')) {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

void connectArgument(MultiplayerManager& m, const std::string& argument) {
    m.commandLineSession = 1;
    // The address keeps at most 29 characters, up to and including the colon.
    size_t n = 0;
    while (n < argument.size() && n < static_cast<size_t>(ADDRESS_CHARACTERS)) {
        m.commandLineAddress[n] = argument[n];
        if (argument[n++] == ':') break;
    }
    m.commandLineAddress[n] = '\0';
    const size_t colon = argument.find(':');
    const std::string portText = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
    const uint16_t port = portFromText(portText.c_str());
    m.commandLinePort = port;
    gTextEntryManager.setFieldText(FIELD_ADDRESS, argument.c_str());
    if (port != 0) gTextEntryManager.setFieldText(FIELD_PORT, portText.c_str());
}

void hostArgument(MultiplayerManager& m, const std::string& argument) {
    m.commandLineSession = 1;
    m.commandLineHost = 1;
    const uint16_t port = portFromText(argument.c_str());
    m.commandLinePort = port;
    if (port != 0) gTextEntryManager.setFieldText(FIELD_PORT, argument.c_str());
}

void failed(MultiplayerManager& m, int32_t textId) {
    std::fprintf(stderr, "nembrel: %s (result %d)\n", SESSION_TEXTS[textId].english, static_cast<int>(m.lastNetResult));
    m.postSessionLine(sessionText(textId));
}

void hostFromCommandLine(MultiplayerManager& m) {
    m.initNetwork();
    m.isHost = 1;
    if (m.openSession(0) < 0) {
        m.shutdownNetwork();
        failed(m, SESSION_TEXT_HOSTING_FAILED);
        return;
    }
    m.joinHandshake();
    m.choreArgs[0] = MACHINE_KIND;
    m.issueChore(CHORE_SESSION_SETUP);
}

void joinFromCommandLine(MultiplayerManager& m) {
    m.initNetwork();
    m.isHost = 0;
    if (m.openSession(1) < 0) {
        m.shutdownNetwork();
        failed(m, SESSION_TEXT_JOINING_FAILED);
        return;
    }
    m.joinHandshake();
    if (m.sessionOpen == 0) {
        failed(m, SESSION_TEXT_JOINING_FAILED);
        return;
    }
    m.choreArgs[0] = MACHINE_KIND;
    m.issueChore(CHORE_SESSION_SETUP);
}

// A plain map name of at most 75 characters, so that ".map" fits the field.
bool isOfferableMapName(const char* name) {
    return name != nullptr && std::strlen(name) + sizeof MAP_EXTENSION <= CHOSEN_MAP_NAME_BYTES &&
           platform::isSafeName(name);
}

}  // namespace

void MultiplayerManager::parseCommandLine(const char* commandLine) {
    if (commandLine == nullptr) return;
    const std::vector<std::string> words = splitWords(commandLine);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i][0] != '+' || i + 1 >= words.size()) continue;
        const char* option = words[i].c_str();
        const std::string& argument = words[i + 1];
        if (strcasecmp(option, "+connect") == 0) {
            connectArgument(*this, argument);
            ++i;
        } else if (strcasecmp(option, "+host") == 0) {
            hostArgument(*this, argument);
            ++i;
        } else if (strcasecmp(option, "+name") == 0) {
            // The player's name in the game, as the usage line promises.
            platform::copyBounded(commandLineName, sizeof commandLineName, argument);
            ++i;
        }
    }
    if (commandLineSession == 0) return;
    if (commandLineName[0] != '\0') gTextEntryManager.setFieldText(FIELD_PLAYER_NAME, commandLineName);
    if (gTextEntryManager.fieldText(FIELD_PLAYER_NAME)[0] == '\0')
        gTextEntryManager.setFieldText(FIELD_PLAYER_NAME, gTextTable.getString(DEFAULT_NAME_SECTION, DEFAULT_NAME_STRING));
    gTextEntryManager.editedField = FIELD_EDITED;
    isHost = commandLineHost;
    if (commandLineHost != 0) hostFromCommandLine(*this);
    else joinFromCommandLine(*this);
}

bool MultiplayerManager::startNetworkMap(const char* mapName, uint32_t seed) {
    // The map's start empties the ring; the chore running now keeps its slot.
    const int32_t running = currentSlot;
    std::string why;
    if (mapName == nullptr || !loadMapFile(mapName, &why)) {
        std::fprintf(stderr, "nembrel: cannot start the network game's map %s: %s\n", mapName, why.c_str());
        currentSlot = running;
        return false;
    }
    // As the developer start of a map alone: no mission's events, so no
    // result decided before anyone has played.
    gMissionManager.playWithoutEvents();
    // Every machine starts from the same table and tick: the host's seed,
    // tick 0; nothing of the start reads this machine's clock or settings.
    gRandomTable.fill(seed);
    gGameMode.gameTick = 0;
    gGameMode.lastLoadTick = 0;
    gGameMode.gameKind = NETWORK_SESSION_MODE;
    // The chores of the lobby belong to no game; each machine counts the
    // new game's chores from the start.
    resetChoreRing();
    currentSlot = running;
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        choreSequence[s] = 0;
        reportedTick[s] = -1;
        silenceWatched[s] = 0;
    }
    fastestKnownTick = 0;
    regulatorCarryMs = 0;
    const uint32_t now = platform::nowMs();
    lastAutosaveMs = now != 0 ? now : 1;
    ++networkGamesStarted;
    gGameMode.requestState(MAP_GAME_STATE, 0);
    return true;
}

bool MultiplayerManager::hostStartsMap(const char* mapName, uint32_t seed) {
    if (sessionOpen == 0 || isHost == 0 || !isOfferableMapName(mapName) || !buildMapPath(mapName) ||
        gFileService.currentPathExists() == 0) {
        std::fprintf(stderr, "nembrel: no map %s to start a network game on\n", mapName != nullptr ? mapName : "");
        return false;
    }
    const int32_t size = gFileService.currentFileSize();
    {
        const NestedChoreIssue nested;
        choreArgs[0] = seed;
        choreArgs[1] = static_cast<uint32_t>(autosaveMinutes);
        choreArgs[2] = static_cast<uint32_t>(sessionTickRate);
        std::memset(choreBytes, 0, CHOSEN_MAP_NAME_BYTES);
        std::memcpy(choreBytes, mapName, std::strlen(mapName));
        issueChore(CHORE_GAME_SETUP);
    }
    const NestedChoreIssue nested;
    choreArgs[0] = static_cast<uint32_t>(size);
    choreArgs[1] = static_cast<uint32_t>(chosenMapIndex);
    std::memset(choreBytes, 0, CHOSEN_MAP_NAME_BYTES);
    std::memcpy(choreBytes, mapName, std::strlen(mapName));
    std::memcpy(choreBytes + std::strlen(mapName), MAP_EXTENSION, sizeof MAP_EXTENSION - 1);
    issueChore(CHORE_START_FROM_MAP);
    return true;
}

void MultiplayerManager::serviceSessionStart() {
    if (sessionOpen == 0 || isHost == 0 || pendingMapName[0] == '\0') return;
    // Once another machine has joined and told its name and version.
    bool joined = false;
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (s != localPlayer && isPlayerPresent(s) && nameKnown[s] != 0 && versionWords[s] != 0) joined = true;
    if (!joined) return;
    char name[CHOSEN_MAP_NAME_BYTES];
    std::memcpy(name, pendingMapName, sizeof name);
    pendingMapName[0] = '\0';
    hostStartsMap(name, pendingMapSeed);
}
