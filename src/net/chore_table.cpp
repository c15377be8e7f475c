#include "net/chore_table.h"

#include <array>
#include <cstring>
#include <utility>

#include "app/call_trace.h"
#include "net/chore_execute.h"
#include "net/multiplayer_manager.h"
#include "net/packet_format.h"
#include "platform/bytes.h"

namespace {

constexpr ChoreForm Q = CHORE_FORM_QUEUED;
constexpr ChoreForm I = CHORE_FORM_IMMEDIATE;
constexpr ChoreForm IL = CHORE_FORM_IMMEDIATE_AND_LOCAL;
constexpr ChoreForm REPLY = CHORE_FORM_REPLY;

constexpr ChoreGroup RESERVED = CHORE_GROUP_RESERVED;
constexpr ChoreGroup GAME = CHORE_GROUP_GAME;
constexpr ChoreGroup MAP_EDIT = CHORE_GROUP_MAP_EDIT;
constexpr ChoreGroup SAVING = CHORE_GROUP_SAVING;
constexpr ChoreGroup SESSION = CHORE_GROUP_SESSION;
constexpr ChoreGroup SYNC = CHORE_GROUP_SYNC;

constexpr ChoreField U8(int w) { return {static_cast<int8_t>(w), 1, 0, 1}; }
constexpr ChoreField I8(int w) { return {static_cast<int8_t>(w), 1, 1, 1}; }
constexpr ChoreField U16(int w) { return {static_cast<int8_t>(w), 2, 0, 2}; }
constexpr ChoreField I16(int w) { return {static_cast<int8_t>(w), 2, 1, 2}; }
constexpr ChoreField U32(int w) { return {static_cast<int8_t>(w), 4, 0, 4}; }
constexpr ChoreField BYTES(int n) { return {CHORE_FIELD_BYTES, 0, 0, n}; }

// The version word every machine announces.
constexpr uint32_t PLAYER_VERSION_WORD = 196632;
// A splinter chore falls due this many ticks after the latency.
constexpr int32_t SPLINTER_DELAY = 30;

template <typename... F>
constexpr ChoreRow row(const char* name, ChoreForm form, ChoreGroup group, int32_t size, F... fields) {
    return ChoreRow{name, form, group, size, static_cast<int32_t>(sizeof...(F)), {fields...}};
}

#define CHORE_ROW(type, ...) rows[type] = row(#type, __VA_ARGS__)

constexpr std::array<ChoreRow, CHORE_TYPE_COUNT> buildRows() {
    std::array<ChoreRow, CHORE_TYPE_COUNT> rows{};
    // Reserved: empty handlers of no size; one that arrives does nothing.
    CHORE_ROW(CHORE_RESERVED_0, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_1, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_15, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_16, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_17, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_20, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_22, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_23, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_30, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_31, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_33, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_34, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_35, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_36, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_37, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_38, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_41, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_42, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_43, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_45, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_56, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_57, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_59, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_68, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_70, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_71, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_72, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_73, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_76, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_78, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_79, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_80, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_82, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_86, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_97, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_103, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_104, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_105, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_106, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_107, Q, RESERVED, 0);
    // Never issued, and they only copy.
    CHORE_ROW(CHORE_RESERVED_8, Q, RESERVED, 0);
    CHORE_ROW(CHORE_RESERVED_84, IL, RESERVED, 6404, U32(0));

    // Game actions.
    CHORE_ROW(CHORE_BUILD_STRUCTURE, Q, GAME, 10, U16(0), U16(1), U16(2), U8(3), U8(4), U16(5));
    CHORE_ROW(CHORE_DEMOLISH_STRUCTURE, Q, GAME, 7, U16(0), U8(1), U32(2));
    // Slot, on/off and the serial (ours) that keeps a reused slot untouched.
    CHORE_ROW(CHORE_SWITCH_STRUCTURE, Q, GAME, 8, U16(0), U16(1), U32(2));
    CHORE_ROW(CHORE_TRADE_GOODS, Q, GAME, 8, U16(0), U16(1), U16(2), U16(3));
    // Mode, fly slot and the serial (ours).
    CHORE_ROW(CHORE_SET_FLY_STATE, Q, GAME, 8, U16(0), U16(1), U32(2));
    CHORE_ROW(CHORE_SWAP_LIST_ENTRIES, Q, GAME, 4, U16(0), U16(1));
    // Mode, two values, the peep, the job parameter and the peep's serial (ours).
    CHORE_ROW(CHORE_ORDER_PEEP, Q, GAME, 13, U8(0), U16(1), U16(2), U16(3), U16(4), U32(5));
    CHORE_ROW(CHORE_SET_PLAYER_VALUE, Q, GAME, 4, U16(0), U16(1));
    CHORE_ROW(CHORE_ARRANGE_MEETING, Q, GAME, 12, U16(0), U32(1), U16(2), U32(3));
    CHORE_ROW(CHORE_STRUCTURE_SETTING, Q, GAME, 14, U16(0), U32(1), U32(2), U32(3));
    CHORE_ROW(CHORE_LAUNCH_FLY, Q, GAME, 9, I8(0), U16(1), U16(2), U16(3), I8(4), I8(5));
    CHORE_ROW(CHORE_RECALL_PEEP, Q, GAME, 6, I16(0), U32(1));
    CHORE_ROW(CHORE_MOVE_STRUCTURE, Q, GAME, 10, U16(0), U32(1), U16(2), U16(3));
    CHORE_ROW(CHORE_PEEP_SETTING, Q, GAME, 16, U16(0), U16(1), U32(2), U32(3), U32(4));
    CHORE_ROW(CHORE_SOCIAL_CHOICE, Q, GAME, 14, U8(0), U8(1), U16(2), U32(3), U16(4), U32(5));
    CHORE_ROW(CHORE_PLAYER_SETTING, Q, GAME, 8, U16(0), U16(1), U32(2));
    CHORE_ROW(CHORE_TUTORIAL_STEP, Q, GAME, 4, U16(0), U16(1));

    // Map editing.
    CHORE_ROW(CHORE_WIPE_AREA, Q, MAP_EDIT, 5, U16(0), U16(1), U8(2));
    CHORE_ROW(CHORE_BRUSH_CLEAR, Q, MAP_EDIT, 6, U16(0), U16(1), U8(2), U8(3));
    CHORE_ROW(CHORE_BRUSH_PAINT, Q, MAP_EDIT, 10, U16(0), U16(1), U8(2), U32(3), U8(4));
    CHORE_ROW(CHORE_REBUILD_MAP_AREA, Q, MAP_EDIT, 6, U16(0), U16(1), U8(2), U8(3));
    CHORE_ROW(CHORE_BUILD_CORRIDOR_LINE, Q, MAP_EDIT, 12, U16(0), U16(1), U16(2), U16(3), U8(4), I16(5));
    CHORE_ROW(CHORE_PLACE_ITEM, Q, MAP_EDIT, 9, U16(0), U16(1), U16(2), U8(3), U16(4));
    CHORE_ROW(CHORE_MARK_AREA, Q, MAP_EDIT, 8, U16(0), U16(1), U16(2), U16(3));
    CHORE_ROW(CHORE_PLACE_OBJECT, Q, MAP_EDIT, 6, U16(0), U16(1), U16(2));
    CHORE_ROW(CHORE_SET_FOG, IL, MAP_EDIT, 7, U16(0), U16(1), U8(2), U16(3));

    // Saving and loading: the stamp, the question word and the save name.
    CHORE_ROW(CHORE_SAVE_GAME, Q, SAVING, 42, U32(0), U32(1), I8(2), BYTES(33));
    CHORE_ROW(CHORE_LOAD_NETWORK_GAME, IL, SAVING, 33, BYTES(33));

    // The session and the lobby.
    CHORE_ROW(CHORE_JOIN_REQUEST, IL, SESSION, 0);
    CHORE_ROW(CHORE_JOIN_ACCEPTED, IL, SESSION, 0);
    CHORE_ROW(CHORE_SESSION_SETUP, IL, SESSION, 1, U8(0));
    CHORE_ROW(CHORE_ASSIGN_PLAYER_SLOT, REPLY, SESSION, 4, U32(0));
    // Five ids, the kind row, the second row and five team words.
    CHORE_ROW(CHORE_PLAYER_TABLE, IL, SESSION, 50, BYTES(50));
    CHORE_ROW(CHORE_PLAYER_VERSION, IL, SESSION, 4, U32(0));
    CHORE_ROW(CHORE_REQUEST_PLAYER_INFO, IL, SESSION, 0);
    CHORE_ROW(CHORE_PLAYER_NAME, IL, SESSION, 254, U32(0), BYTES(250));
    // The seed word, the autosave interval, the tick rate, the map's name.
    CHORE_ROW(CHORE_GAME_SETUP, IL, SESSION, 92, U32(0), U32(1), U32(2), BYTES(80));
    // The sender's team word, the host flag and five team words.
    CHORE_ROW(CHORE_PLAYER_TEAMS, IL, SESSION, 28, U32(0), U32(1), BYTES(20));
    CHORE_ROW(CHORE_CHOOSE_MAP, IL, SESSION, 84, U32(0), BYTES(80));
    // The map's file name, its size and its list index.
    CHORE_ROW(CHORE_START_FROM_MAP, IL, SESSION, 88, BYTES(80), U32(0), U32(1));
    CHORE_ROW(CHORE_MAP_FILE_MISMATCH, IL, SESSION, 8, U32(0), U32(1));
    // The save's name, its list index and its saved-game stamp.
    CHORE_ROW(CHORE_START_FROM_SAVE, IL, SESSION, 92, BYTES(80), U32(0), U32(1), U32(2));
    CHORE_ROW(CHORE_SAVE_FILE_MISMATCH, IL, SESSION, 8, U32(0), U32(1));
    CHORE_ROW(CHORE_SESSION_SETTINGS, IL, SESSION, 176, BYTES(176));
    // The local slot and the slot it had in the saved game.
    CHORE_ROW(CHORE_SAVED_SLOT, IL, SESSION, 8, U32(0), U32(1));
    CHORE_ROW(CHORE_PLAYER_LEFT, Q, SESSION, 4, I16(0), I16(1));
    CHORE_ROW(CHORE_CHOOSE_TEAM, Q, SESSION, 3, U16(0), U8(1));
    CHORE_ROW(CHORE_KICK_PLAYER, I, SESSION, 4, U32(0));
    CHORE_ROW(CHORE_CONNECTION_TIMEOUT, IL, SESSION, 4, U32(0));
    CHORE_ROW(CHORE_ASK_WAIT, IL, SESSION, 0);
    CHORE_ROW(CHORE_WAIT_ANSWER, IL, SESSION, 4, U32(0));
    CHORE_ROW(CHORE_DROP_PLAYER, I, SESSION, 4, U16(0), U16(1));
    CHORE_ROW(CHORE_PLAYER_RENAME, IL, SESSION, 250, BYTES(250));
    CHORE_ROW(CHORE_WAITING_FOR_PLAYER, IL, SESSION, 2, I16(0));
    CHORE_ROW(CHORE_HOST_NOTICE, IL, SESSION, 2, I16(0));

    // The state checks, the resynchronisation and the chat.
    // The smallest arrival margin, the total checksum and its tick.
    CHORE_ROW(CHORE_CHECKSUM_REPORT, I, SYNC, 10, I16(0), U32(1), U32(2));
    // The chat kind, the text and five recipient flags.
    CHORE_ROW(CHORE_CHAT, IL, SYNC, 274, U32(0), BYTES(250), BYTES(20));
    CHORE_ROW(CHORE_ITEM_CHECKSUMS, I, SYNC, CHORE_SIZE_BY_SPLIT_FLAGS, BYTES(CHORE_FIELD_REST));
    CHORE_ROW(CHORE_SPLINTERED, Q, SYNC, 8);
    // The serial counter; the random table's last value and the low half of
    // its seed; a counter; three counters and 28 bytes of them; the game
    // tick; one more counter; the two cursors and their next values.
    CHORE_ROW(CHORE_RESYNC_CLOCKS, IL, SYNC, 72, U32(0), I16(1), U16(2), U32(3), BYTES(12), BYTES(28), U32(4), U32(5),
              BYTES(12));
    CHORE_ROW(CHORE_RESYNC_VEG_RECORD, IL, SYNC, 228, U32(0), BYTES(224));
    CHORE_ROW(CHORE_RESYNC_PLAYER_RECORD, IL, SYNC, 61960, U32(0), BYTES(61956));
    CHORE_ROW(CHORE_RESYNC_SESSION_BLOCK, IL, SYNC, 87268, U32(0), BYTES(87264));
    CHORE_ROW(CHORE_RESYNC_FLY_RECORD, IL, SYNC, 676, U32(0), BYTES(672));
    // The array, the chunk and its bytes.
    CHORE_ROW(CHORE_RESYNC_MAP_BYTES, IL, SYNC, 3929, U32(0), U32(1), BYTES(3921));
    CHORE_ROW(CHORE_RESYNC_MAP_WORDS, IL, SYNC, 3929, U32(0), U32(1), BYTES(3921));
    CHORE_ROW(CHORE_RESYNC_TILE_FLAGS, IL, SYNC, 3929, U32(0), U32(1), BYTES(3921));
    CHORE_ROW(CHORE_RESYNC_RECEIVED, IL, SYNC, 0);
    CHORE_ROW(CHORE_RESYNC_DONE, IL, SYNC, 0);
    CHORE_ROW(CHORE_RESYNC_TELEPORT_RECORD, IL, SYNC, 520, U32(0), BYTES(516));
    CHORE_ROW(CHORE_RESYNC_PROGRESS, IL, SYNC, 8, U32(0), U32(1));
    CHORE_ROW(CHORE_RESYNC_ACK, IL, SYNC, 0);
    CHORE_ROW(CHORE_RESYNC_TOTALS, IL, SYNC, 12, U32(0), U32(1), U32(2));
    CHORE_ROW(CHORE_GAME_LOADED, IL, SYNC, 0);
    CHORE_ROW(CHORE_ALL_PLAYERS_LOADED, IL, SYNC, 0);
    CHORE_ROW(CHORE_CATEGORY_SUMS, IL, SYNC, 48, BYTES(48));
    CHORE_ROW(CHORE_SPLIT_CATEGORIES, IL, SYNC, 12, BYTES(12));
    // The category (0 people, 1 structures), the kind (0 a peep or
    // structure record, 1 a robot or animated object), the slot, the image.
    CHORE_ROW(CHORE_RESYNC_RECORD, IL, SYNC, 3572, U16(0), U16(1), U32(2), BYTES(3564));
    return rows;
}

#undef CHORE_ROW

constexpr std::array<ChoreRow, CHORE_TYPE_COUNT> CHORE_ROWS_BY_TYPE = buildRows();

constexpr int32_t fieldBytes(const ChoreRow& r) {
    int32_t n = 0;
    for (int32_t i = 0; i < r.fieldCount; ++i) n += r.fields[i].length > 0 ? r.fields[i].length : 0;
    return n;
}

constexpr int32_t byteFieldBytes(const ChoreRow& r) {
    int32_t n = 0;
    for (int32_t i = 0; i < r.fieldCount; ++i)
        if (r.fields[i].word == CHORE_FIELD_BYTES && r.fields[i].length > 0) n += r.fields[i].length;
    return n;
}

constexpr int32_t ITEM_CHECKSUMS_MOST = [] {
    int32_t n = 0;
    for (int32_t b : ITEM_CHECKSUM_ROW_BYTES) n += b;
    return n;
}();

constexpr int32_t largestSize(const ChoreRow& r) { return r.size == CHORE_SIZE_BY_SPLIT_FLAGS ? ITEM_CHECKSUMS_MOST : r.size; }

// Every type has its row, every field fits its row, every request word is
// carried at most once, and a queued chore fits a ring slot.
constexpr bool rowsHold() {
    for (int32_t t = 0; t < CHORE_TYPE_COUNT; ++t) {
        const ChoreRow& r = CHORE_ROWS_BY_TYPE[static_cast<size_t>(t)];
        if (r.name == nullptr || r.fieldCount > CHORE_MAX_FIELDS) return false;
        if (r.size != CHORE_SIZE_BY_SPLIT_FLAGS && fieldBytes(r) > r.size) return false;
        if (!isImmediateForm(r.form) && largestSize(r) > CHORE_PARAMETER_BYTES) return false;
        bool used[CHORE_REQUEST_WORDS] = {};
        for (int32_t i = 0; i < r.fieldCount; ++i) {
            const ChoreField& f = r.fields[i];
            if (f.word == CHORE_FIELD_BYTES) {
                if (f.length == CHORE_FIELD_REST && (i != r.fieldCount - 1 || r.size != CHORE_SIZE_BY_SPLIT_FLAGS))
                    return false;
                continue;
            }
            if (f.word < 0 || f.word >= CHORE_REQUEST_WORDS || used[f.word]) return false;
            if (f.width != 1 && f.width != 2 && f.width != 4) return false;
            used[f.word] = true;
        }
    }
    return true;
}
static_assert(rowsHold());

constexpr int32_t largestImmediate() {
    int32_t n = 0;
    for (const ChoreRow& r : CHORE_ROWS_BY_TYPE)
        if (isImmediateForm(r.form) && largestSize(r) > n) n = largestSize(r);
    return n;
}
constexpr int32_t largestByteFields() {
    int32_t n = ITEM_CHECKSUMS_MOST;
    for (const ChoreRow& r : CHORE_ROWS_BY_TYPE)
        if (byteFieldBytes(r) > n) n = byteFieldBytes(r);
    return n;
}
static_assert(largestImmediate() == CHORE_DIRECT_BUFFER_BYTES, "the direct buffer holds the largest immediate chore");
constexpr int32_t largestChore() {
    int32_t n = 0;
    for (const ChoreRow& r : CHORE_ROWS_BY_TYPE)
        if (largestSize(r) > n) n = largestSize(r);
    return n;
}
static_assert(CHORE_HEADER_BYTES + static_cast<size_t>(largestChore()) <= PACKET_BUFFER_BYTES &&
                  PACKED_CHORE_HEADER_BYTES + Compressor::rlePackBound(largestChore()) <= PACKET_BUFFER_BYTES &&
                  static_cast<size_t>(largestChore()) <= EXPANSION_BUFFER_BYTES,
              "the packet buffers hold the largest chore, raw or packed");
static_assert(largestByteFields() <= CHORE_BYTE_AREA_BYTES, "choreBytes holds every chore's byte fields");

template <int32_t T>
void handleChore() {
    gMultiplayerManager.runChoreHandler(T);
}

template <size_t... T>
constexpr std::array<ChoreHandler, CHORE_TYPE_COUNT> buildHandlers(std::index_sequence<T...>) {
    return {&handleChore<static_cast<int32_t>(T)>...};
}

}  // namespace

const std::array<ChoreHandler, CHORE_TYPE_COUNT> CHORE_HANDLERS =
    buildHandlers(std::make_index_sequence<CHORE_TYPE_COUNT>{});

const ChoreRow& choreRow(int32_t type) { return CHORE_ROWS_BY_TYPE[static_cast<size_t>(type)]; }

int32_t itemChecksumBytes(const uint8_t* splitFlags) {
    int32_t n = 0;
    for (int32_t c = 0; c < 12; ++c)
        if (splitFlags[c] != 0) n += ITEM_CHECKSUM_ROW_BYTES[c];
    return n;
}

int32_t choreParameterSize(int32_t type) {
    if (!isChoreType(type)) return 0;
    const ChoreRow& r = choreRow(type);
    return r.size == CHORE_SIZE_BY_SPLIT_FLAGS ? itemChecksumBytes(gMultiplayerManager.splitFlags) : r.size;
}

int32_t choreWordBits(int32_t type, int32_t word) {
    if (!isChoreType(type) || word < 0 || word >= CHORE_REQUEST_WORDS) return 0;
    const ChoreRow& r = choreRow(type);
    for (int32_t i = 0; i < r.fieldCount; ++i)
        if (r.fields[i].word == word) return 8 * r.fields[i].width;
    return 0;
}

bool choreWordSigned(int32_t type, int32_t word) {
    if (!isChoreType(type) || word < 0 || word >= CHORE_REQUEST_WORDS) return false;
    const ChoreRow& r = choreRow(type);
    for (int32_t i = 0; i < r.fieldCount; ++i)
        if (r.fields[i].word == word) return r.fields[i].isSigned != 0;
    return false;
}

int32_t choreTypeFromName(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t t = 0; t < CHORE_TYPE_COUNT; ++t)
        if (std::strcmp(choreRow(t).name, name) == 0) return t;
    return -1;
}

namespace {

void packWord(uint32_t value, const ChoreField& f, int32_t inRing) {
    uint8_t bytes[4] = {};
    platform::SpanWriter out(bytes, sizeof bytes);
    if (f.width == 1) out.u8(static_cast<uint8_t>(value));
    else if (f.width == 2) out.u16(static_cast<uint16_t>(value));
    else out.u32(value);
    gMultiplayerManager.copyChoreParameter(bytes, f.width, inRing, 0);
}

uint32_t unpackWord(const ChoreField& f, int32_t inRing) {
    uint8_t bytes[4] = {};
    gMultiplayerManager.copyChoreParameter(bytes, f.width, inRing, 1);
    platform::ByteReader in(bytes, f.width);
    if (f.width == 1) return f.isSigned != 0 ? static_cast<uint32_t>(static_cast<int32_t>(in.i8())) : in.u8();
    if (f.width == 2) return f.isSigned != 0 ? static_cast<uint32_t>(static_cast<int32_t>(in.i16())) : in.u16();
    return in.u32();
}

// What a few types do when they are packed, before their fields go out.
void preparePack(int32_t type, ChoreSlot& slot) {
    MultiplayerManager& m = gMultiplayerManager;
    switch (type) {
    case CHORE_PLAYER_VERSION:
        m.choreArgs[0] = PLAYER_VERSION_WORD;
        break;
    case CHORE_SPLINTERED:
        slot.dueTick += SPLINTER_DELAY;
        break;
    case CHORE_CONNECTION_TIMEOUT:
        // What is still on its way to the others is of the game given up.
        m.cancelPendingSends();
        break;
    case CHORE_SAVE_GAME:
        // Every other present player owes a loaded report before play goes
        // on; the issuer and the empty slots count as loaded.
        for (int32_t p = 1; p < PLAYER_SLOTS; ++p)
            m.playerLoaded[p] = m.networkIds[p] != -1 && p != m.localPlayer ? 0 : 1;
        break;
    default:
        break;
    }
}

}  // namespace

void MultiplayerManager::runChoreHandler(int32_t choreType) {
    if (!isChoreType(choreType)) return;
    const ChoreRow& row = choreRow(choreType);
    ChoreSlot& slot = *slotAt(currentSlot);
    parameterSize = choreParameterSize(choreType);
    const bool immediate = isImmediateForm(row.form);
    if (immediate) {
        slot.dueTick = 0;
        if (row.form == CHORE_FORM_REPLY) recipientId = messageSenderId;
    }
    if (choreMode == CHORE_MODE_CLASSIFY) return;
    const int32_t inRing = immediate ? 0 : 1;
    const bool packing = choreMode == CHORE_MODE_PACK;
    if (packing) {
        preparePack(choreType, slot);
        // The packet carries the whole size: what the fields leave is zeros,
        // never what an earlier chore left in the buffer.
        if (immediate && parameterSize > 0) std::memset(directBuffer, 0, static_cast<size_t>(parameterSize));
    }
    int32_t byteOffset = 0;
    for (int32_t i = 0; i < row.fieldCount; ++i) {
        const ChoreField& f = row.fields[i];
        if (f.word == CHORE_FIELD_BYTES) {
            const int32_t n = f.length == CHORE_FIELD_REST ? parameterSize - parameterOffset : f.length;
            if (n > CHORE_BYTE_AREA_BYTES - byteOffset) {
                choreFailed = 1;
                return;
            }
            copyChoreParameter(choreBytes + byteOffset, n, inRing, packing ? 0 : 1);
            byteOffset += n > 0 ? n : 0;
        } else if (packing) {
            packWord(choreArgs[f.word], f, inRing);
        } else {
            choreArgs[f.word] = unpackWord(f, inRing);
        }
    }
    if (packing) {
        if (row.form == CHORE_FORM_IMMEDIATE_AND_LOCAL) choreMode = CHORE_MODE_EXECUTE;
        return;
    }
    if (choreFailed != 0) return;
    // Tests follow the chores through these; nothing is built unless one listens.
    app::traceCall("MultiplayerManager::executeChore", choreType, issuingSlot, static_cast<int32_t>(choreArgs[0]));
    executeChore(choreType);
    app::traceCall("MultiplayerManager::choreDone", choreType, issuingSlot, choreResult);
}
