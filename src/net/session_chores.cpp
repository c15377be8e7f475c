// The execute steps of the session and lobby chores: the join handshake,
// the player table, names, versions and teams, the lobby settings, the
// start of a network game, the departures and drops, the waits and the
// saved slot of a network load.
//
// What the peer sends is checked before it is used, the same way on every
// machine: a chore that names a player slot outside 1-4 ends the session; a
// host's chore from a client, a name without its end or with a control
// character, a value out of its range is refused and counted, and changes
// nothing.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/save_format.h"
#include "audio/sound_system.h"
#include "gfx/text_table.h"
#include "net/chore_checks.h"
#include "net/multiplayer_manager.h"
#include "net/session_texts.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/netsession.h"
#include "session/game_session.h"
#include "ui/dialog_window.h"
#include "ui/overlays.h"
#include "ui/text_entry.h"
#include "world/map_files.h"

using chore_checks::issuer;
using chore_checks::word;

namespace {

// Carries out session and lobby chores: executeSessionChore picks one function by type, which
// reads the running chore's words and bytes, checks them and then changes the shared
// MultiplayerManager. Failed checks end in refuse, which either refuses the chore or also ends the
// session. Several steps answer with chores of their own, issued under a NestedChoreIssue guard.
// When a player joins, the host's setup step assigns a slot and sends out the slot, the player
// table, a request for player details, the chosen map and the settings; the request is answered
// with a version and a name.
constexpr int32_t TABLE_BYTES = 50;
// One four-byte team word for each of the five slots, slot 0 included.
constexpr int32_t TEAMS_BYTES = 20;
constexpr int32_t FILE_NAME_FIELD_BYTES = 80;
constexpr uint32_t TEAM_MOST = 4;
constexpr int32_t SESSION_RATE_LEAST = 15;
constexpr int32_t SESSION_RATE_MOST = 40;
constexpr int32_t PLAYER_LEFT_WAIT_RATE = 40;
constexpr int32_t FIELD_PLAYER_NAME = 0;
constexpr int32_t WAIT_DIALOG = 34;
constexpr int32_t WAITING_OVERLAY = 28;
constexpr int32_t TIMED_OUT_STATE = 29;
constexpr size_t TAIL_CLEARED_AT = 3264;
constexpr size_t TAIL_CLEARED_BYTES = 10;
constexpr int32_t CHAT_SECTION = 74;
constexpr int32_t CHAT_WAIT_ON = 22;
constexpr int32_t CHAT_WAIT_OVER = 23;
constexpr char KICK_SOUND[] = "insult1.wav";
constexpr int32_t TEAM_PLAYERS_MOST = 2;

// Slot 0 belongs to nobody, so it fails here although the arrays have room for it.
bool isPlayerSlot(int32_t slot) { return slot >= 1 && slot < PLAYER_SLOTS; }

MultiplayerManager& mm() { return gMultiplayerManager; }

// The peer's chore is refused; with ends, because it named something out
// of range, the session ends.
void refuse(bool ends = false) { mm().refusePeerChore(ends); }

// A player slot a chore names: outside 1-4 the session ends.
bool slotInRange(int32_t slot) {
    if (isPlayerSlot(slot)) return true;
    refuse(true);
    return false;
}

// The host's own chores, refused from anyone else.
bool fromHost() {
    if (mm().senderIsHost()) return true;
    refuse();
    return false;
}

// A text field of the chore: ended inside its bytes, no control character.
const char* textField(const uint8_t* field, size_t size) {
    // The result points into the chore's own bytes, so callers copy it before those bytes are used
    // again. An empty text is accepted, and so are bytes above 127.
    const void* end = std::memchr(field, 0, size);
    if (end == nullptr) return nullptr;
    for (const uint8_t* c = field; c != end; ++c)
        if (*c < 32 || *c == 127) return nullptr;
    return reinterpret_cast<const char*>(field);
}

// A file name field "NAME.ext": the plain base name, or "" when refused.
std::string baseNameField(const uint8_t* field, size_t size, const char* extension) {
    const char* name = chore_checks::safeName(field, size);
    if (name == nullptr) return {};
    const std::string text(name);
    const size_t n = std::strlen(extension);
    // The name must be longer than the extension and match its case: "a.map" gives "a", while
    // ".map" and "a.MAP" give an empty string.
    if (text.size() <= n || text.compare(text.size() - n, n, extension) != 0) return {};
    std::string base = text.substr(0, text.size() - n);
    // The base is checked again by itself, because callers go on to use it without the extension.
    return platform::isSafeName(base) ? base : std::string();
}

void putFileName(uint8_t* field, size_t size, const char* name) {
    // Clearing the whole field first keeps an earlier chore's bytes from travelling along, and
    // supplies the ending zero.
    std::memset(field, 0, size);
    const size_t n = std::strlen(name);
    // At most size - 1 bytes are copied, so a 100-character name in an 80-byte field is cut to 79
    // and still ends in a zero.
    std::memcpy(field, name, n < size ? n : size - 1);
}

void issueNested(int32_t type, uint32_t w0 = 0, uint32_t w1 = 0) {
    // The guard must exist before the words are overwritten and lasts until the chore is issued.
    // Since w0 and w1 are passed by value, a caller may hand over a word of the running chore.
    const NestedChoreIssue nested;
    mm().choreArgs[0] = w0;
    mm().choreArgs[1] = w1;
    mm().issueChore(type);
}

// ---- The handshake and the set-up -------------------------------------------------

void sessionSetup() {
    MultiplayerManager& m = mm();
    // Without an open session there is nobody to send anything to, so the table is set directly
    // and the step ends.
    if (m.sessionOpen == 0) {
        // A game of one machine: slot 1 plays, under id 1.
        for (int32_t& id : m.networkIds) id = -1;
        m.networkIds[1] = 1;
        m.localPlayer = 1;
        return;
    }
    if (m.isHost == 0) return;
    const int32_t slot = m.assignPlayerSlot(m.messageSenderId);
    // Slot 0 means none was assigned, and then nothing is sent.
    if (slot == 0) return;
    // The newcomer's word is read here, before the nested chores below reuse the argument words.
    m.kindBytes[slot] = static_cast<uint8_t>(m.choreArgs[0]);
    m.clearChoreSlot(m.currentSlot);
    // While this host has no slot, the one just assigned becomes its own; each later one is
    // announced to the newcomer.
    if (m.localPlayer == 0) m.localPlayer = slot;
    else issueNested(CHORE_ASSIGN_PLAYER_SLOT, static_cast<uint32_t>(slot));
    {
        const NestedChoreIssue nested;
        // The 50 bytes are five ids (20), two rows of five bytes (10) and five team words (20).
        // playerTable reads them in this same order, so both must change together.
        platform::SpanWriter w(m.choreBytes, TABLE_BYTES);
        for (int32_t id : m.networkIds) w.u32(static_cast<uint32_t>(id));
        w.bytes(m.kindBytes, PLAYER_SLOTS);
        w.bytes(m.secondRow, PLAYER_SLOTS);
        for (uint32_t team : m.teamWords) w.u32(team);
        m.issueChore(CHORE_PLAYER_TABLE);
    }
    issueNested(CHORE_REQUEST_PLAYER_INFO);
    {
        const NestedChoreIssue nested;
        m.choreArgs[0] = static_cast<uint32_t>(m.chosenMapIndex);
        // A negative index means no map is chosen, and the name goes out empty.
        putFileName(m.choreBytes, CHOSEN_MAP_NAME_BYTES, m.chosenMapIndex < 0 ? "" : m.chosenMapName);
        m.issueChore(CHORE_CHOOSE_MAP);
    }
    {
        const NestedChoreIssue nested;
        const SessionSettings& s = m.sessionSettings;
        platform::SpanWriter w(m.choreBytes, SESSION_SETTINGS_BYTES);
        // The order words, map name, tail is the one takeSessionSettings reads back.
        for (uint32_t v : s.words) w.u32(v);
        w.bytes(s.mapName, sizeof s.mapName);
        w.bytes(s.tail, sizeof s.tail);
        m.issueChore(CHORE_SESSION_SETTINGS);
    }
    m.rosterChanged = 1;
}

void takeAssignedSlot() {
    MultiplayerManager& m = mm();
    const int32_t slot = word(0);
    // The slot is tested before the sender, so a slot out of range ends the session whoever sent
    // it, while a good slot from a client is merely refused.
    if (!slotInRange(slot) || !fromHost()) return;
    m.localPlayer = slot;
}

void playerTable() {
    MultiplayerManager& m = mm();
    if (!fromHost()) return;
    platform::ByteReader r(m.choreBytes, TABLE_BYTES);
    // The table is read into locals and judged as a whole, so a bad entry near the end can't leave
    // half of it applied.
    int32_t ids[PLAYER_SLOTS];
    uint8_t kinds[PLAYER_SLOTS];
    uint8_t second[PLAYER_SLOTS];
    uint32_t teams[PLAYER_SLOTS];
    for (int32_t& id : ids) id = r.i32();
    r.bytes(kinds, sizeof kinds);
    r.bytes(second, sizeof second);
    for (uint32_t& team : teams) team = r.u32();
    // Slot 0 is nobody's; an id holds one slot at most; teams are 0-4.
    bool sound = r.ok() && ids[0] == -1;
    // Each pair of slots is compared once. Ids -1, 11, 12, 11, -1 fail because 11 holds slots 1
    // and 3; the repeated -1 is fine, as it marks an empty slot.
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s) {
        if (teams[s] > TEAM_MOST) sound = false;
        for (int32_t t = s + 1; t < PLAYER_SLOTS; ++t)
            if (ids[s] != -1 && ids[s] == ids[t]) sound = false;
    }
    if (!sound) {
        refuse(true);
        return;
    }
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s) {
        // When a slot changes hands, its tick and silence watch belong to the previous holder and
        // are reset. The comparison needs the old id, so it comes before the copy.
        if (m.networkIds[s] != ids[s]) {
            m.reportedTick[s] = -1;
            m.silenceWatched[s] = 0;
        }
        m.networkIds[s] = ids[s];
        m.kindBytes[s] = kinds[s];
        m.secondRow[s] = second[s];
        m.teamWords[s] = teams[s];
    }
    m.playerTableReceived = 1;
}

void playerVersion() {
    MultiplayerManager& m = mm();
    if (!slotInRange(m.issuingSlot)) return;
    // The version is stored under the slot that issued the chore; the chore itself names none.
    m.versionWords[m.issuingSlot] = m.choreArgs[0];
}

void requestPlayerInfo() {
    MultiplayerManager& m = mm();
    // Outside a session there is nobody to tell.
    if (m.sessionOpen == 0) return;
    // This chore is issued and its guard released before the name chore's guard is made, so the
    // two don't share argument words.
    issueNested(CHORE_PLAYER_VERSION);
    const NestedChoreIssue nested;
    // The receivers compare this slot with the chore's issuer and refuse the name if they differ.
    m.choreArgs[0] = static_cast<uint32_t>(m.localPlayer);
    putFileName(m.choreBytes, PLAYER_NAME_BYTES, gTextEntryManager.fieldText(FIELD_PLAYER_NAME));
    m.issueChore(CHORE_PLAYER_NAME);
}

void playerName() {
    MultiplayerManager& m = mm();
    const int32_t slot = word(0);
    if (!slotInRange(slot)) return;
    const char* name = textField(m.choreBytes, PLAYER_NAME_BYTES);
    // A machine names its own slot only.
    if (name == nullptr || slot != issuer()) {
        refuse();
        return;
    }
    platform::copyBounded(m.playerNames[slot], PLAYER_NAME_BYTES, name);
    m.nameKnown[slot] = 1;
}

void gameSetup() {
    MultiplayerManager& m = mm();
    if (!fromHost()) return;
    const char* name = chore_checks::safeName(m.choreBytes, FILE_NAME_FIELD_BYTES);
    // Nothing has been stored yet, so a refused name leaves the earlier setup whole.
    if (name == nullptr) {
        refuse();
        return;
    }
    m.gameSeed = m.choreArgs[0];
    const int32_t minutes = word(1);
    // Only 0, 5, 10 and 20 are kept; any other number, such as 7, becomes 10.
    m.autosaveMinutes = minutes == 0 || minutes == 5 || minutes == 10 || minutes == 20 ? minutes : 10;
    // The tick length is 1000 / rate: the rate is never left at 0.
    const int32_t rate = word(2);
    // Held to 15-40, which gives ticks of about 66 down to 25 ms. A rate of 0 or below becomes 15.
    m.sessionTickRate = rate < SESSION_RATE_LEAST ? SESSION_RATE_LEAST : (rate > SESSION_RATE_MOST ? SESSION_RATE_MOST : rate);
    platform::copyBounded(m.setupMapName, sizeof m.setupMapName, name);
    m.describeSession(m.sessionFlags == 0xA065u ? 1 : 0);
}

void playerTeams() {
    MultiplayerManager& m = mm();
    const uint32_t team = m.choreArgs[0];
    platform::ByteReader r(m.choreBytes, TEAMS_BYTES);
    uint32_t teams[PLAYER_SLOTS];
    // A player must announce a team from 1 to 4, while the table's entries may also be 0.
    bool sound = team >= 1 && team <= TEAM_MOST;
    for (uint32_t& t : teams) {
        t = r.u32();
        if (t > TEAM_MOST) sound = false;
    }
    // Tested before the contents, so an issuer outside the slots ends the session even when the
    // teams are bad as well.
    if (!slotInRange(m.issuingSlot)) return;
    if (!sound) {
        refuse();
        return;
    }
    m.teamWords[m.issuingSlot] = team;
    // Only the host's table is the session's.
    if (m.choreArgs[1] != 0 && m.senderIsHost())
        for (int32_t s = 0; s < PLAYER_SLOTS; ++s) m.hostTeamWords[s] = teams[s];
}

// ---- Maps and saves offered by the host --------------------------------------------

void chooseMap() {
    MultiplayerManager& m = mm();
    const int32_t index = word(0);
    // The field must end in a zero even when the index is negative and the name goes unused.
    const void* end = std::memchr(m.choreBytes, 0, FILE_NAME_FIELD_BYTES);
    const char* name = index < 0 ? "" : chore_checks::safeName(m.choreBytes, FILE_NAME_FIELD_BYTES);
    // With an index of 0 or more, an empty field is allowed and stored as an empty name; a filled
    // one must pass safeName.
    if (end == nullptr || (index >= 0 && m.choreBytes[0] != 0 && name == nullptr)) {
        refuse();
        return;
    }
    m.chosenMapIndex = index;
    platform::copyBounded(m.chosenMapName, sizeof m.chosenMapName, index < 0 || name == nullptr ? "" : name);
}

void startFromMap() {
    MultiplayerManager& m = mm();
    if (!fromHost()) return;
    const std::string base = baseNameField(m.choreBytes, FILE_NAME_FIELD_BYTES, ".map");
    if (base.empty()) {
        refuse();
        return;
    }
    // Both words are copied out before a nested chore can reuse the argument words.
    const uint32_t size = m.choreArgs[0];
    const uint32_t index = m.choreArgs[1];
    // The size came from the host's file, so the host itself skips the comparison.
    if (m.isHost == 0) {
        // This machine's copy must be the host's, or the two games differ
        // from the first tick.
        const bool same = buildMapPath(base) && gFileService.currentPathExists() != 0 &&
                          static_cast<uint32_t>(gFileService.currentFileSize()) == size;
        // The tests above stop at the first failure, so the size is asked for only after the path
        // was built and the file found. A mismatch is reported to the host with the map's index,
        // and this machine doesn't start.
        if (!same) {
            std::fprintf(stderr, "nembrel: the host's map %s is missing or different here\n", base.c_str());
            issueNested(CHORE_MAP_FILE_MISMATCH, 0, index);
            return;
        }
    }
    // The seed is the one gameSetup stored, so that chore has to run before this one. The result
    // is set only if the map really started.
    if (m.startNetworkMap(base.c_str(), m.gameSeed)) m.choreResult = 1;
}

void mapFileMismatch() {
    MultiplayerManager& m = mm();
    // Only the host keeps the list of offered files, and only a first word of 0, as startFromMap
    // sends it, is acted on.
    if (m.isHost == 0 || m.choreArgs[0] != 0) return;
    const int32_t index = word(1);
    // The index comes from a peer and is tested before it is used on the array; if it is out of
    // range, the line below is still posted.
    if (index >= 0 && index < OFFERED_FILE_SLOTS) m.mapAvailable[index] = 0;
    const std::string line = std::string(m.setupMapName[0] != '\0' ? m.setupMapName : "The map") + " " +
                             sessionText(SESSION_TEXT_MAP_MISMATCH);
    m.postSessionLine(line.c_str());
}

// The save's stamp, from its sections, must be the host's.
bool saveStampMatches(const std::string& file, uint32_t a, uint32_t b) {
    // Every failure here counts as a mismatch: a path that can't be built, an unreadable file, a
    // wrong marker or sections that don't read.
    if (gFileService.buildPath(FOLDER_USER_SAVES, file.c_str()) == 0) return false;
    std::vector<uint8_t> bytes;
    if (!platform::readGameFile(gFileService.currentPath(), &bytes, SAVE_HEADER_LIMIT)) return false;
    platform::ByteReader in(bytes.data(), bytes.size());
    if (in.i32() != SAVE_MARKER || !in.ok()) return false;
    SaveSectionWords words;
    SaveSectionsRead read;
    // readSaveSections returns null on success, so anything else means the sections were refused.
    if (readSaveSections(in, words, false, read) != nullptr) return false;
    // The stamp is the first two setup words, compared as unsigned because the chore carries them
    // that way.
    return static_cast<uint32_t>(words.setupWords[0]) == a && static_cast<uint32_t>(words.setupWords[1]) == b;
}

void startFromSave() {
    MultiplayerManager& m = mm();
    // fromHost comes first, so a chore from the wrong sender is refused on the host too, not
    // silently skipped there.
    if (!fromHost() || m.isHost != 0) return;
    const std::string base = baseNameField(m.choreBytes, FILE_NAME_FIELD_BYTES, ".msv");
    if (base.empty()) {
        refuse();
        return;
    }
    // Words 1 and 2 are the host's stamp; word 0 is the save's index, sent back so the host knows
    // which entry to mark.
    if (!saveStampMatches(base + ".msv", m.choreArgs[1], m.choreArgs[2]))
        issueNested(CHORE_SAVE_FILE_MISMATCH, 0, m.choreArgs[0]);
}

void saveFileMismatch() {
    MultiplayerManager& m = mm();
    if (m.isHost == 0 || m.choreArgs[0] != 0) return;
    const int32_t index = word(1);
    // The index is a peer's, so it is tested against the list before the entry is cleared.
    if (index >= 0 && index < OFFERED_FILE_SLOTS) m.saveAvailable[index] = 0;
}

void takeSessionSettings() {
    MultiplayerManager& m = mm();
    if (!fromHost()) return;
    platform::ByteReader r(m.choreBytes, SESSION_SETTINGS_BYTES);
    // Filled as a local copy and assigned only at the end, so refused settings leave the current
    // ones in force.
    SessionSettings s;
    for (uint32_t& v : s.words) v = r.u32();
    r.bytes(s.mapName, sizeof s.mapName);
    r.bytes(s.tail, sizeof s.tail);
    // The map name is later treated as text, so it must end within its field.
    if (!r.ok() || std::memchr(s.mapName, 0, sizeof s.mapName) == nullptr) {
        refuse();
        return;
    }
    m.sessionSettings = s;
}

void swapSavedSlot() {
    MultiplayerManager& m = mm();
    const int32_t current = word(0);
    const int32_t saved = word(1);
    // Both slots are tested before the host test, so every machine judges a bad slot alike.
    if (!slotInRange(current) || !slotInRange(saved)) return;
    if (m.isHost == 0) return;
    // With equal slots there is nothing to copy, and memcpy must not be given the same memory as
    // source and target.
    if (current != saved) {
        m.networkIds[current] = m.networkIds[saved];
        std::memcpy(m.playerNames[current], m.playerNames[saved], PLAYER_NAME_BYTES);
    }
    m.presentFlags[current] = 1;
    m.takenFlags[saved] = 1;
}

// ---- Departures, drops and waits ---------------------------------------------------

void playerLeft() {
    MultiplayerManager& m = mm();
    m.waitRate -= PLAYER_LEFT_WAIT_RATE;
    const int32_t slot = word(0);
    if (!slotInRange(slot)) return;
    // A departure that names this machine or an empty slot goes no further, so a repeated one has
    // no second effect.
    if (slot == m.localPlayer || !m.isPlayerPresent(slot)) return;
    const platform::NetBackend& net = platform::installedNetBackend();
    // The backend may leave this function unset. The network id is read here, before the slot is
    // cleared.
    if (m.sessionOpen != 0 && net.destroyPlayer != nullptr)
        net.destroyPlayer(net.context, static_cast<uint32_t>(m.networkIds[slot]));
    gGameSession.onPlayerLeft(slot);
    // Our own line: the chat buffer may hold a line meant for someone else.
    const std::string line = std::string(m.playerNames[slot][0] != '\0' ? m.playerNames[slot] : "A player") + " " +
                             sessionText(SESSION_TEXT_PLAYER_LEFT);
    // Cleared only after the line above was built, since the name is taken from the slot.
    m.clearPlayerSlot(slot);
    m.postSessionLine(line.c_str());
    // A network game nobody else plays in any more ends here, the line
    // still showing, instead of running on for a player who is gone.
    bool anotherPresent = false;
    // Counted after the slot was cleared, so the player who just left is no longer found here.
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (s != m.localPlayer && m.isPlayerPresent(s)) anotherPresent = true;
    if (!anotherPresent && m.sessionOpen != 0) m.leaveSession();
}

void dropPlayerChore() {
    MultiplayerManager& m = mm();
    const int32_t slot = word(0);
    if (!slotInRange(slot) || !fromHost()) return;
    // This machine can't be removed by a drop; kickPlayer is the step that makes a named machine
    // leave.
    if (slot == m.localPlayer) {
        refuse();
        return;
    }
    if (!m.isPlayerPresent(slot)) return;
    const platform::NetBackend& net = platform::installedNetBackend();
    if (m.sessionOpen != 0 && net.destroyPlayer != nullptr)
        net.destroyPlayer(net.context, static_cast<uint32_t>(m.networkIds[slot]));
    // The session is told while the slot is still filled, as in playerLeft; clearing comes after.
    gGameSession.onPlayerLeft(slot);
    m.clearPlayerSlot(slot);
    m.rosterChanged = 1;
}

void chooseTeam() {
    MultiplayerManager& m = mm();
    const int32_t named = word(0);
    const int32_t mode = word(1);
    const int32_t me = issuer();
    if (!slotInRange(named) || me == 0) return;
    int32_t inTeam[TEAM_MOST + 1] = {};
    int32_t teamsInUse = 0;
    // Counts the members of each team and, at a team's first member, the team itself. Teams 1, 1,
    // 2 and 0 give two members in team 1, one each in teams 2 and 0, and three teams in use, as 0
    // counts as one. The limit on the team word keeps the index inside inTeam.
    for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
        if (m.isPlayerPresent(s) && m.teamWords[s] <= TEAM_MOST && inTeam[m.teamWords[s]]++ == 0) ++teamsInUse;
    // A team word out of range is treated as 0, which keeps the index below valid and rules out
    // mode 1.
    const uint32_t myTeam = m.teamWords[me] <= TEAM_MOST ? m.teamWords[me] : 0;
    if (mode == 0) {
        // Only the machine whose slot is named notes the time, under the issuer's slot, and only
        // if more than two teams are in use or the issuer shares a team.
        if (named == m.localPlayer && (teamsInUse > 2 || inTeam[myTeam] > 1)) m.teamCheckMs[me] = platform::nowMs();
    } else if (mode == 1) {
        // The named player joins the issuer's team, provided the issuer has one and it holds fewer
        // than two players.
        if (myTeam != 0 && m.isPlayerPresent(named) && inTeam[myTeam] < TEAM_PLAYERS_MOST) m.teamWords[named] = myTeam;
    } else if (mode == 2) {
        // The issuer moves to the lowest-numbered empty team. Their present team counts as
        // occupied, and if none is empty they stay where they are.
        for (uint32_t t = 1; t <= TEAM_MOST; ++t) {
            if (inTeam[t] != 0) continue;
            m.teamWords[me] = t;
            break;
        }
    }
}

void kickPlayer() {
    MultiplayerManager& m = mm();
    const int32_t slot = word(0);
    // The slot and sender are judged on every machine; after that only the machine named goes on
    // to leave.
    if (!slotInRange(slot) || !fromHost() || slot != m.localPlayer) return;
    gSoundSystem.playVoiceOnChannel3(KICK_SOUND, 1);
    m.sessionOpen = 2;
    m.leaveSession();
}

void connectionTimeout() {
    MultiplayerManager& m = mm();
    // Word 0 chooses the outcome: 0 leaves the session, while anything else, such as the 1
    // waitAnswer sends, changes the game state instead.
    if (m.choreArgs[0] == 0) {
        m.leaveSession();
        return;
    }
    // The offset below is in bytes, so the address has to be a byte pointer or it would be scaled
    // by the size of the type.
    auto* tail = reinterpret_cast<uint8_t*>(&gGameSession.tail);
    std::memset(tail + TAIL_CLEARED_AT, 0, TAIL_CLEARED_BYTES);
    gGameMode.requestState(TIMED_OUT_STATE, 0);
}

void askWait() {
    MultiplayerManager& m = mm();
    // The machine that sent the question opens no dialog for itself.
    if (m.messageSenderId == m.localPlayerId) return;
    m.waitOpen = 1;
    m.waitStartMs = platform::nowMs();
    gPopupDialogWindow.open(WAIT_DIALOG);
}

void waitAnswer() {
    MultiplayerManager& m = mm();
    const uint32_t answer = m.choreArgs[0];
    const int32_t me = issuer();
    // Both answers end the wait and close the dialog, but only 1 adds a chat line.
    if (answer == 1 || answer == 2) {
        m.waitOpen = 0;
        // Another dialog may have taken the window since, and that one must stay open.
        if (gPopupDialogWindow.shownId == WAIT_DIALOG) gPopupDialogWindow.close();
        if (answer == 1) m.addChatLine(me, 0, gTextTable.getString(CHAT_SECTION, CHAT_WAIT_OVER));
        return;
    }
    if (answer != 0) return;
    // Votes count only while waitOpen is 2 and the issuer holds a slot.
    if (m.waitOpen == 2 && me != 0) {
        m.waitVotes[me] = 1;
        // Slots nobody holds have nothing to say.
        bool all = true;
        for (int32_t s = 1; s < PLAYER_SLOTS; ++s)
            if (m.isPlayerPresent(s) && m.waitVotes[s] == 0) all = false;
        // With slots 1, 2 and 4 present and votes from 1 and 4, the wait goes on until 2 votes
        // too; empty slot 3 is passed over.
        if (all) issueNested(CHORE_CONNECTION_TIMEOUT, 1);
    }
    // Reached for every answer of 0, whether or not it counted as a vote.
    m.addChatLine(me, 0, gTextTable.getString(CHAT_SECTION, CHAT_WAIT_ON));
}

void playerRename() {
    MultiplayerManager& m = mm();
    const int32_t me = issuer();
    // The chore names no slot; the issuer's own is renamed, and an issuer without one ends the
    // session.
    if (!slotInRange(me)) return;
    const char* name = textField(m.choreBytes, PLAYER_NAME_BYTES);
    if (name == nullptr) {
        refuse();
        return;
    }
    platform::copyBounded(m.playerNames[me], PLAYER_NAME_BYTES, name);
    // Saved slots are matched by network id, so the new name also reaches the saved entry of the
    // same player. Entries of -1 are empty and must not match an empty id.
    for (int32_t s = 0; s < PLAYER_SLOTS; ++s)
        if (m.savedPlayerIds[s] != -1 && m.savedPlayerIds[s] == m.networkIds[me])
            platform::copyBounded(m.savedPlayerNames[s], PLAYER_NAME_BYTES, name);
}

void waitingForPlayer() {
    MultiplayerManager& m = mm();
    const int32_t slot = word(0);
    if (!slotInRange(slot)) return;
    m.waitedForSlot = slot;
    setOverlayValue(WAITING_OVERLAY, 1);
    m.hostNoticeValue = 0;
    // The machine being waited for gets the overlay but not the line.
    if (slot != m.localPlayer) m.postSessionLine(sessionText(SESSION_TEXT_WAITING));
}

void hostNotice() {
    MultiplayerManager& m = mm();
    // A host that receives its own notice passes the sender test and then stops here, so only
    // clients store the value and its time.
    if (!fromHost() || m.isHost != 0) return;
    m.hostNoticeValue = word(0);
    m.hostNoticeMs = platform::nowMs();
}

}  // namespace

void MultiplayerManager::executeSessionChore(int32_t choreType) {
    switch (choreType) {
    case CHORE_JOIN_REQUEST:
        // Every machine may see the request, but only the host answers, so the newcomer gets a
        // single acceptance.
        if (isHost != 0) issueNested(CHORE_JOIN_ACCEPTED);
        break;
    case CHORE_JOIN_ACCEPTED:
        joinAccepted = 1;
        break;
    case CHORE_SESSION_SETUP:
        sessionSetup();
        break;
    case CHORE_ASSIGN_PLAYER_SLOT:
        takeAssignedSlot();
        break;
    case CHORE_PLAYER_TABLE:
        playerTable();
        break;
    case CHORE_PLAYER_VERSION:
        playerVersion();
        break;
    case CHORE_REQUEST_PLAYER_INFO:
        requestPlayerInfo();
        break;
    case CHORE_PLAYER_NAME:
        playerName();
        break;
    case CHORE_GAME_SETUP:
        gameSetup();
        break;
    case CHORE_PLAYER_TEAMS:
        playerTeams();
        break;
    case CHORE_CHOOSE_MAP:
        chooseMap();
        break;
    case CHORE_START_FROM_MAP:
        startFromMap();
        break;
    case CHORE_MAP_FILE_MISMATCH:
        mapFileMismatch();
        break;
    case CHORE_START_FROM_SAVE:
        startFromSave();
        break;
    case CHORE_SAVE_FILE_MISMATCH:
        saveFileMismatch();
        break;
    case CHORE_SESSION_SETTINGS:
        takeSessionSettings();
        break;
    case CHORE_SAVED_SLOT:
        swapSavedSlot();
        break;
    case CHORE_PLAYER_LEFT:
        playerLeft();
        break;
    case CHORE_CHOOSE_TEAM:
        chooseTeam();
        break;
    case CHORE_KICK_PLAYER:
        kickPlayer();
        break;
    case CHORE_CONNECTION_TIMEOUT:
        connectionTimeout();
        break;
    case CHORE_ASK_WAIT:
        askWait();
        break;
    case CHORE_WAIT_ANSWER:
        waitAnswer();
        break;
    case CHORE_DROP_PLAYER:
        dropPlayerChore();
        break;
    case CHORE_PLAYER_RENAME:
        playerRename();
        break;
    case CHORE_WAITING_FOR_PLAYER:
        waitingForPlayer();
        break;
    case CHORE_HOST_NOTICE:
        hostNotice();
        break;
    // Types that don't belong to this group are ignored without being refused.
    default:
        break;
    }
}
