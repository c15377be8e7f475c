#pragma once
// The chore types: every player action, session message and
// resynchronisation record that the chore queue carries, numbered as the
// wire's type byte. 0-113 are the game's own; 114-119 were added for the
// places where the interface used to change a record itself and for the
// resynchronisation of the records the game left unsummed. A type byte of
// 120 or more has no handler and is discarded on arrival.
#include <cstdint>

enum ChoreType : int32_t {
    CHORE_RESERVED_0 = 0,
    CHORE_RESERVED_1 = 1,
    CHORE_JOIN_REQUEST = 2,
    CHORE_JOIN_ACCEPTED = 3,
    CHORE_SESSION_SETUP = 4,
    CHORE_ASSIGN_PLAYER_SLOT = 5,
    CHORE_PLAYER_TABLE = 6,
    CHORE_PLAYER_VERSION = 7,
    CHORE_RESERVED_8 = 8,
    CHORE_REQUEST_PLAYER_INFO = 9,
    CHORE_PLAYER_NAME = 10,
    CHORE_GAME_SETUP = 11,
    CHORE_CHECKSUM_REPORT = 12,
    CHORE_PLAYER_TEAMS = 13,
    CHORE_CHAT = 14,
    CHORE_RESERVED_15 = 15,
    CHORE_RESERVED_16 = 16,
    CHORE_RESERVED_17 = 17,
    CHORE_WIPE_AREA = 18,
    CHORE_BRUSH_CLEAR = 19,
    CHORE_RESERVED_20 = 20,
    CHORE_BRUSH_PAINT = 21,
    CHORE_RESERVED_22 = 22,
    CHORE_RESERVED_23 = 23,
    CHORE_REBUILD_MAP_AREA = 24,
    CHORE_BUILD_CORRIDOR_LINE = 25,
    CHORE_PLACE_ITEM = 26,
    CHORE_MARK_AREA = 27,
    CHORE_BUILD_STRUCTURE = 28,
    CHORE_DEMOLISH_STRUCTURE = 29,
    CHORE_RESERVED_30 = 30,
    CHORE_RESERVED_31 = 31,
    CHORE_SWITCH_STRUCTURE = 32,
    CHORE_RESERVED_33 = 33,
    CHORE_RESERVED_34 = 34,
    CHORE_RESERVED_35 = 35,
    CHORE_RESERVED_36 = 36,
    CHORE_RESERVED_37 = 37,
    CHORE_RESERVED_38 = 38,
    CHORE_SAVE_GAME = 39,
    CHORE_LOAD_NETWORK_GAME = 40,
    CHORE_RESERVED_41 = 41,
    CHORE_RESERVED_42 = 42,
    CHORE_RESERVED_43 = 43,
    CHORE_PLACE_OBJECT = 44,
    CHORE_RESERVED_45 = 45,
    CHORE_ITEM_CHECKSUMS = 46,
    CHORE_CHOOSE_MAP = 47,
    CHORE_START_FROM_MAP = 48,
    CHORE_MAP_FILE_MISMATCH = 49,
    CHORE_START_FROM_SAVE = 50,
    CHORE_SAVE_FILE_MISMATCH = 51,
    CHORE_SESSION_SETTINGS = 52,
    CHORE_SAVED_SLOT = 53,
    CHORE_SPLINTERED = 54,
    CHORE_RESYNC_CLOCKS = 55,
    CHORE_RESERVED_56 = 56,
    CHORE_RESERVED_57 = 57,
    CHORE_RESYNC_VEG_RECORD = 58,
    CHORE_RESERVED_59 = 59,
    CHORE_RESYNC_PLAYER_RECORD = 60,
    CHORE_RESYNC_SESSION_BLOCK = 61,
    CHORE_RESYNC_FLY_RECORD = 62,
    CHORE_RESYNC_MAP_BYTES = 63,
    CHORE_RESYNC_MAP_WORDS = 64,
    CHORE_RESYNC_TILE_FLAGS = 65,
    CHORE_RESYNC_RECEIVED = 66,
    CHORE_RESYNC_DONE = 67,
    CHORE_RESERVED_68 = 68,
    CHORE_LAUNCH_FLY = 69,
    CHORE_RESERVED_70 = 70,
    CHORE_RESERVED_71 = 71,
    CHORE_RESERVED_72 = 72,
    CHORE_RESERVED_73 = 73,
    CHORE_TRADE_GOODS = 74,
    CHORE_SET_FLY_STATE = 75,
    CHORE_RESERVED_76 = 76,
    CHORE_PLAYER_LEFT = 77,
    CHORE_RESERVED_78 = 78,
    CHORE_RESERVED_79 = 79,
    CHORE_RESERVED_80 = 80,
    CHORE_RESYNC_TELEPORT_RECORD = 81,
    CHORE_RESERVED_82 = 82,
    CHORE_CHOOSE_TEAM = 83,
    CHORE_RESERVED_84 = 84,
    CHORE_KICK_PLAYER = 85,
    CHORE_RESERVED_86 = 86,
    CHORE_RESYNC_PROGRESS = 87,
    CHORE_RESYNC_ACK = 88,
    CHORE_CONNECTION_TIMEOUT = 89,
    CHORE_RESYNC_TOTALS = 90,
    CHORE_ASK_WAIT = 91,
    CHORE_WAIT_ANSWER = 92,
    CHORE_GAME_LOADED = 93,
    CHORE_ALL_PLAYERS_LOADED = 94,
    CHORE_DROP_PLAYER = 95,
    CHORE_PLAYER_RENAME = 96,
    CHORE_RESERVED_97 = 97,
    CHORE_WAITING_FOR_PLAYER = 98,
    CHORE_HOST_NOTICE = 99,
    CHORE_CATEGORY_SUMS = 100,
    CHORE_SPLIT_CATEGORIES = 101,
    CHORE_SWAP_LIST_ENTRIES = 102,
    CHORE_RESERVED_103 = 103,
    CHORE_RESERVED_104 = 104,
    CHORE_RESERVED_105 = 105,
    CHORE_RESERVED_106 = 106,
    CHORE_RESERVED_107 = 107,
    CHORE_SET_FOG = 108,
    CHORE_RECALL_PEEP = 109,
    CHORE_ORDER_PEEP = 110,
    CHORE_SET_PLAYER_VALUE = 111,
    CHORE_ARRANGE_MEETING = 112,
    CHORE_STRUCTURE_SETTING = 113,
    // Ours, numbered after the game's last.
    CHORE_MOVE_STRUCTURE = 114,
    CHORE_PEEP_SETTING = 115,
    CHORE_SOCIAL_CHOICE = 116,
    CHORE_PLAYER_SETTING = 117,
    CHORE_TUTORIAL_STEP = 118,
    CHORE_RESYNC_RECORD = 119,
};

// Chore types run 0-119; what arrives above is discarded.
constexpr int32_t CHORE_TYPE_COUNT = 120;
constexpr int32_t CHORE_REQUEST_WORDS = 6;

// What a handler does when it is called: pack the chore from the request
// words, execute it by unpacking the same fields, or only tell its size
// and whether it is queued (a chore that has just arrived).
enum ChoreMode : int32_t {
    CHORE_MODE_EXECUTE = 0,
    CHORE_MODE_PACK = 1,
    CHORE_MODE_CLASSIFY = 2,
};

// How a chore travels. Queued chores run at their due tick on every
// machine, the issuer's too; immediate ones go out at once and run on
// arrival at the others, also at once on the issuer (and-local), or are
// sent only to the machine whose message is being handled (reply).
enum ChoreForm : uint8_t {
    CHORE_FORM_QUEUED = 0,
    CHORE_FORM_IMMEDIATE = 1,
    CHORE_FORM_IMMEDIATE_AND_LOCAL = 2,
    CHORE_FORM_REPLY = 3,
};

// Where the chore being executed came from: the ring or the direct buffer
// (a player's action, this machine's or the peer's), or the world tick's
// own code through runTickChore (missions, computer players, tutorial).
enum ChoreOrigin : int32_t {
    CHORE_FROM_PLAYER = 0,
    CHORE_FROM_TICK = 1,
};

// The state byte of a ring slot: 0 free, 1-9 queued, 10 and above done.
constexpr uint8_t CHORE_SLOT_FREE = 0;
constexpr uint8_t CHORE_SLOT_QUEUED = 1;
constexpr uint8_t CHORE_SLOT_DONE = 10;
inline bool isChoreSlotQueued(uint8_t state) { return state >= 1 && state <= 9; }
inline bool isChoreSlotTakeable(uint8_t state) { return state == CHORE_SLOT_FREE || state >= CHORE_SLOT_DONE; }
