#pragma once
// The chore table: for every chore type its name, how it travels, its
// parameter size and its fields in order. One mechanism serves every type
// (MultiplayerManager::runChoreHandler):
//
//   - the handler sets the parameter size; an immediate type marks its slot
//     immediate (due tick 0), a reply also sends to the message's sender;
//   - pack: each field in turn goes from its source into the chore at the
//     running offset: a request word as its low 1, 2 or 4 bytes, a byte
//     field from choreBytes, one byte field after another from its start.
//     An and-local type then switches to execute, so that it also runs on
//     the issuer;
//   - execute: the same fields in the same order and widths come back into
//     the zeroed request words (zero-extended, sign-extended where the field
//     is signed) and choreBytes; then the type's execute step checks what
//     it unpacked and acts, alike on every machine;
//   - classify: only the size and the immediate marking (a chore that has
//     just arrived).
//
// Fields are little-endian and unpadded, read and written through the
// bounded reader and writer. A row's fields may fill less than its size;
// the rest travels as zeros.
#include <array>
#include <cstdint>

#include "net/chore_types.h"

enum ChoreGroup : uint8_t {
    CHORE_GROUP_RESERVED = 0,  // no effect: reserved types, and the two never-issued ones that only copy
    CHORE_GROUP_GAME = 1,      // game actions of a player
    CHORE_GROUP_MAP_EDIT = 2,  // the map editor's tools
    CHORE_GROUP_SAVING = 3,    // the network save and load
    CHORE_GROUP_SESSION = 4,   // the session and the lobby
    CHORE_GROUP_SYNC = 5,      // the state checks, the resynchronisation and the chat
};

constexpr int8_t CHORE_FIELD_BYTES = -1;
// A byte field's length when it takes the rest of a chore whose size is
// decided when it is packed or arrives (the item checksums).
constexpr int32_t CHORE_FIELD_REST = -1;
constexpr int32_t CHORE_MAX_FIELDS = 10;
// The size of a row sized by the split flags.
constexpr int32_t CHORE_SIZE_BY_SPLIT_FLAGS = -1;

struct ChoreField {
    int8_t word = 0;  // request word 0-5, or CHORE_FIELD_BYTES
    uint8_t width = 0;  // 1, 2 or 4 bytes of a request word
    uint8_t isSigned = 0;
    int32_t length = 0;  // the bytes of a byte field
};

struct ChoreRow {
    const char* name = nullptr;  // the type's CHORE_ name
    ChoreForm form = CHORE_FORM_QUEUED;
    ChoreGroup group = CHORE_GROUP_RESERVED;
    int32_t size = 0;
    int32_t fieldCount = 0;
    ChoreField fields[CHORE_MAX_FIELDS] = {};
};

// The row of a type 0-119.
const ChoreRow& choreRow(int32_t type);
constexpr bool isChoreType(int32_t type) { return type >= 0 && type < CHORE_TYPE_COUNT; }
constexpr bool isImmediateForm(ChoreForm form) { return form != CHORE_FORM_QUEUED; }

// The item-checksum rows per checksum category, in bytes (4 a sum): the
// people (500 peeps and 200 robots), the structures (3000 records and 3000
// animated objects), the vegetation, the players, the session block, the
// layer chunks (21 arrays of 129), the flies and the teleports.
constexpr int32_t ITEM_CHECKSUM_ROW_BYTES[12] = {2800, 24000, 12000, 0, 20, 4, 10836, 24000, 0, 800, 0, 0};
// The item checksums' size: the rows of the split categories, in category
// order. The split flags are the same on both machines, so is the size.
int32_t itemChecksumBytes(const uint8_t* splitFlags);

// The parameter size of a type as its handler sets it now.
int32_t choreParameterSize(int32_t type);
// The bits a request word of the type carries (8, 16 or 32), 0 for a word
// it does not carry; and whether that word is signed.
int32_t choreWordBits(int32_t type, int32_t word);
bool choreWordSigned(int32_t type, int32_t word);
// The chore type of a CHORE_ name, -1 for a name it does not know.
int32_t choreTypeFromName(const char* name);

// One handler per chore type, indexed by type.
using ChoreHandler = void (*)();
extern const std::array<ChoreHandler, CHORE_TYPE_COUNT> CHORE_HANDLERS;
