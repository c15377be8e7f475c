// The one check of the people's loaded blocks, before anything takes them:
// names, templates, every record and the occupant chains of the cells. A
// record that cannot be repaired is freed with a line on standard error;
// blocks that cannot be made consistent are refused and change nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game_mode.h"
#include "peeps/peeps_save_blocks.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "world/map_grid.h"
#include "world/map_view.h"

namespace {

// What a load brings, read from the images before it is trusted.
struct LoadedPeople {
    uint16_t nameCount;
    char names[COLONIST_NAME_SLOTS][COLONIST_NAME_BYTES];
    CharacterTemplate templates[COLONIST_NAME_SLOTS];
    PeepRecord peeps[PEEP_SLOTS];
    RobotRecord robots[ROBOT_SLOTS];
    SpawnPoint spawnPoints[SPAWN_POINT_SLOTS];
    uint32_t spawnPointCount;
};

constexpr int32_t LAST_CAST_ID = 26;
constexpr int32_t MOOD_MOST = 10000;

// The header's state word lies at this offset of every record's image.
constexpr size_t STATE_OFFSET = 54;

// A free record carries nothing: it is not read field by field (the check
// would clear it anyway).
template <class Record>
void readRecord(Record& r, const uint8_t* image, size_t bytes) {
    if (image[STATE_OFFSET] == 0 && image[STATE_OFFSET + 1] == 0) {
        r.clear();
        return;
    }
    platform::ByteReader in(image, bytes);
    r.readImageFrom(in);
}

void readImages(LoadedPeople& l) {
    const PeopleBlockImages& i = gPeopleBlockImages;
    platform::ByteReader names(i.names, sizeof i.names);
    l.nameCount = names.u16();
    for (char* name : l.names) names.bytes(name, COLONIST_NAME_BYTES);
    names.skip(2);
    for (CharacterTemplate& t : l.templates)
        for (int32_t& word : t.words) word = names.i32();
    for (size_t s = 0; s < PEEP_SLOTS; ++s) readRecord(l.peeps[s], i.peeps + s * PEEP_SAVED_BYTES, PEEP_SAVED_BYTES);
    for (size_t s = 0; s < ROBOT_SLOTS; ++s)
        readRecord(l.robots[s], i.robots + s * ROBOT_SAVED_BYTES, ROBOT_SAVED_BYTES);
    platform::ByteReader spawn(i.spawnPoints, sizeof i.spawnPoints);
    for (SpawnPoint& s : l.spawnPoints) {
        s.cell = spawn.i32();
        s.countdown = spawn.i32();
    }
    platform::ByteReader count(i.spawnPointCount, sizeof i.spawnPointCount);
    l.spawnPointCount = count.u32();
}

int32_t cellOfTile(int32_t x, int32_t y) { return isDiamondTile(x, y) ? MapView::tileToSlot(x, y) : -1; }

void clearRecord(PeepRecord& r, bool robot) {
    if (robot) {
        static_cast<RobotRecord&>(r).clear();
    } else {
        r.clear();
    }
}

template <class T>
bool repairTo(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

// The checks every peep and robot record gets; false when it was freed.
bool checkRecord(PeepRecord& r, int32_t slot, bool robot, PeopleLoadReport& report) {
    auto free = [&](const char* why) {
        std::fprintf(stderr, "nembrel: loaded %s %d freed: %s\n", robot ? "robot" : "peep", slot, why);
        clearRecord(r, robot);
        ++report.recordsFreed;
        return false;
    };
    if (r.state == PEEP_FREE) {
        // A free slot holds nothing.
        clearRecord(r, robot);
        return true;
    }
    if (r.state != PEEP_NEW && r.state != PEEP_LIVE && r.state != PEEP_TO_DELETE && r.state != PEEP_FADING_OUT)
        return free("unknown state");
    const PeepKindDef* def = robot ? robotKindDef(r.kind) : peepKindDef(r.kind);
    if (def == nullptr || (!robot && def->objectClass != OBJECT_CLASS_PEEP_KIND)) return free("kind has no definition");
    if (r.serial == 0 || r.serial >= gGameMode.nextSerial) return free("serial not handed out yet");
    if (r.owner < 0 || r.owner >= PEEP_PLAYER_SLOTS) return free("owner out of range");
    if (r.hidden == 0 && MapView::isOnMap(r.tileX, r.tileY) == 0) return free("tile off the map");

    bool repaired = false;
    repaired |= repairTo<int16_t>(r.kindCopy, r.kind);
    repaired |= repairTo<int16_t>(r.slot, static_cast<int16_t>(slot));
    if (r.maxHitPoints <= 0) {
        r.maxHitPoints = def->maxHitPoints;
        repaired = true;
    }
    repaired |= repairTo<int32_t>(r.cell, cellOfTile(r.tileX, r.tileY));
    // The step leads to a neighbour of the tile, or the record stands.
    const bool stepNextTo = std::abs(r.stepTileX - r.tileX) <= 1 && std::abs(r.stepTileY - r.tileY) <= 1;
    if (r.hidden == 0 && (!stepNextTo || MapView::isOnMap(r.stepTileX, r.stepTileY) == 0)) {
        r.stepTileX = r.tileX;
        r.stepTileY = r.tileY;
        r.subStep = 8;
        r.pastMidStep = 0;
        repaired = true;
    }
    repaired |= repairTo<int32_t>(r.stepCell, cellOfTile(r.stepTileX, r.stepTileY));
    // A walk request that finds no path leaves the index where the old
    // path had it over a length of 0: an index past the path reads no code,
    // and only one past the buffer is damage.
    const bool badPath = r.pathLength < -1 || r.pathLength > PATH_MAX_CODES || r.pathIndex < 0 ||
                         r.pathIndex > PATH_MAX_CODES ||
                         (r.pathState != PATH_NONE && r.pathState != PATH_WALKING && r.pathState != PATH_FINISHED);
    if (badPath) {
        r.pathLength = -1;
        r.pathIndex = 0;
        r.pathState = PATH_NONE;
        r.walking = 0;
        repaired = true;
    }
    if (r.subStep < 0 || r.subStep > 8) {
        r.subStep = 8;
        r.pastMidStep = 0;
        repaired = true;
    }
    if (r.stepDirection < 0 || r.stepDirection > 7) {
        r.stepDirection = 0;
        repaired = true;
    }
    repaired |= repairTo<int16_t>(r.fadeLevel, std::clamp<int16_t>(r.fadeLevel, 0, 32));
    // The mood is a need's value: a file's word beyond the range would
    // overflow the shift length worked out from it.
    repaired |= repairTo<int32_t>(r.happiness, std::clamp(r.happiness, 0, MOOD_MOST));
    // Counters that rise by one a tick: a file's word at the 32-bit limit
    // would overflow on the next.
    repaired |= repairTo<int32_t>(r.ticksSinceMeal, std::clamp(r.ticksSinceMeal, 0, MOST_SAVED_TICKS));
    for (int32_t& progress : r.trainingProgress)
        repaired |= repairTo<int32_t>(progress, std::clamp(progress, 0, MOST_SAVED_TICKS));
    if (robot) {
        RobotRecord& robotRecord = static_cast<RobotRecord&>(r);
        repaired |= repairTo<uint16_t>(robotRecord.commandedPartCount,
                                       std::min<uint16_t>(robotRecord.commandedPartCount, ROBOT_PARTS));
    }
    if (repaired) ++report.recordsRepaired;
    r.definition = def;
    return true;
}

bool isListable(const PeepRecord& r) {
    return r.state != PEEP_FREE && r.hidden == 0 && r.concealed == 0 && r.cell > 0 && r.cell < MAP_TILE_COUNT;
}

// Whether every cell's chain and the records agree: at most five entries,
// in slot order, each a listed record of that cell at its place, and every
// record missing from its cell's chain only where the chain is full.
template <class Record, size_t N, class Head>
bool chainsAgree(Record (&records)[N], const Head (&heads)[MAP_TILE_COUNT]) {
    static uint8_t listed[PEEP_SLOTS];
    static uint8_t counts[MAP_TILE_COUNT];
    std::memset(listed, 0, sizeof listed);
    std::memset(counts, 0, sizeof counts);
    if (heads[0] != 0) return false;
    bool agree = true;
    forEachNonZeroEntry(
        [&](int32_t cell) {
            int32_t q = heads[cell];
            int32_t previous = 0;
            int32_t n = 0;
            while (q != 0 && agree) {
                if (q < 0 || q >= static_cast<int32_t>(N) || n >= CELL_LIST_MOST || q <= previous) {
                    agree = false;
                    break;
                }
                const Record& r = records[q];
                if (!isListable(r) || r.cell != cell || listed[q] != 0 || r.cellListPosition != n) {
                    agree = false;
                    break;
                }
                listed[q] = 1;
                previous = q;
                ++n;
                q = r.nextInCell;
            }
            counts[cell] = static_cast<uint8_t>(n);
        },
        heads);
    if (!agree) return false;
    for (int32_t s = 1; s < static_cast<int32_t>(N); ++s) {
        const Record& r = records[s];
        if (listed[s] == 0 && isListable(r) && counts[r.cell] < CELL_LIST_MOST) return false;
    }
    return true;
}

template <class Record, size_t N, class Head>
void rebuildChains(Record* records, Head* heads) {
    std::memset(heads, 0, sizeof(Head) * MAP_TILE_COUNT);
    static int16_t last[MAP_TILE_COUNT];
    static uint8_t counts[MAP_TILE_COUNT];
    std::memset(counts, 0, sizeof counts);
    for (int32_t s = 1; s < static_cast<int32_t>(N); ++s) {
        Record& r = records[s];
        r.nextInCell = 0;
        r.cellListPosition = 0;
        if (!isListable(r) || counts[r.cell] >= CELL_LIST_MOST) continue;
        // Slots come in ascending order: each joins its cell's list last.
        if (counts[r.cell] == 0) {
            heads[r.cell] = static_cast<Head>(s);
        } else {
            records[last[r.cell]].nextInCell = static_cast<int16_t>(s);
        }
        r.cellListPosition = counts[r.cell];
        last[r.cell] = static_cast<int16_t>(s);
        ++counts[r.cell];
    }
}

bool isSafeLoadedName(const char* name) {
    const void* end = std::memchr(name, 0, COLONIST_NAME_BYTES);
    if (end == nullptr) return false;
    // An empty slot is fine; a name becomes a sprite-set path, so it must
    // be one safe path component.
    return name[0] == 0 || platform::isSafeName(name);
}

// The whole check; false when the blocks are refused.
bool checkLoaded(LoadedPeople& l, PeopleLoadReport& report) {
    if (l.nameCount > MOST_COLONIST_NAMES) {
        std::fprintf(stderr, "nembrel: loaded people refused: %u colonist names (at most %d)\n", l.nameCount,
                     MOST_COLONIST_NAMES);
        return false;
    }
    for (int32_t k = 0; k < COLONIST_NAME_SLOTS; ++k) {
        if (isSafeLoadedName(l.names[k])) continue;
        std::fprintf(stderr, "nembrel: loaded colonist name %d cleared: not a safe name\n", k);
        std::memset(l.names[k], 0, COLONIST_NAME_BYTES);
        ++report.namesCleared;
    }
    for (CharacterTemplate& t : l.templates) {
        int32_t& cast = t.words[TEMPLATE_PARAM_CAST_INDEX];
        if (cast < 0 || cast > LAST_CAST_ID) cast = 0;
    }
    // Slot 0 is never used.
    l.peeps[0].clear();
    l.robots[0].clear();
    for (int32_t s = 1; s < PEEP_SLOTS; ++s) checkRecord(l.peeps[s], s, false, report);
    for (int32_t s = 1; s < ROBOT_SLOTS; ++s) checkRecord(l.robots[s], s, true, report);

    if (l.spawnPointCount > SPAWN_POINT_SLOTS) {
        // Counted, but not past what the report can hold.
        report.spawnPointsDropped += static_cast<int32_t>(std::min<uint32_t>(l.spawnPointCount - SPAWN_POINT_SLOTS, 1000000));
        l.spawnPointCount = SPAWN_POINT_SLOTS;
    }
    uint32_t kept = 0;
    for (uint32_t k = 0; k < l.spawnPointCount; ++k) {
        const SpawnPoint s = l.spawnPoints[k];
        bool onMap = s.cell > 0 && s.cell < MAP_TILE_COUNT;
        if (onMap) {
            int32_t x = 0;
            int32_t y = 0;
            MapView::slotToTile(s.cell, &x, &y);
            onMap = MapView::isOnMap(x, y) != 0;
        }
        if (!onMap) {
            ++report.spawnPointsDropped;
            continue;
        }
        l.spawnPoints[kept++] = s;
    }
    for (uint32_t k = kept; k < SPAWN_POINT_SLOTS; ++k) l.spawnPoints[k] = SpawnPoint{};
    l.spawnPointCount = kept;
    if (report.spawnPointsDropped > 0)
        std::fprintf(stderr, "nembrel: loaded spawn points: %d off the map or past the list dropped\n",
                     report.spawnPointsDropped);

    if (!chainsAgree(l.peeps, gMapGrid.peepCellHead) || !chainsAgree(l.robots, gMapGrid.robotCellHead)) {
        std::fprintf(stderr, "nembrel: loaded occupant chains rebuilt from the records\n");
        rebuildOccupantChains(l.peeps, l.robots);
        report.chainsRebuilt = true;
    }
    return true;
}

void commit(const LoadedPeople& l) {
    PeepManager& m = gPeepManager;
    m.colonistNameCount = l.nameCount;
    std::memcpy(m.colonistNames, l.names, sizeof m.colonistNames);
    std::memcpy(m.characterTemplates, l.templates, sizeof m.characterTemplates);
    for (int32_t s = 0; s < PEEP_SLOTS; ++s) m.peeps[s] = l.peeps[s];
    for (int32_t s = 0; s < ROBOT_SLOTS; ++s) m.robots[s] = l.robots[s];
    std::memcpy(m.spawnPoints, l.spawnPoints, sizeof m.spawnPoints);
    m.spawnPointCount = l.spawnPointCount;
    m.peepSlotBound = PEEP_SLOTS;
    m.robotSlotBound = ROBOT_SLOTS;
}

}  // namespace

void rebuildOccupantChains(PeepRecord* peeps, RobotRecord* robots) {
    rebuildChains<PeepRecord, PEEP_SLOTS>(peeps, gMapGrid.peepCellHead);
    rebuildChains<RobotRecord, ROBOT_SLOTS>(robots, gMapGrid.robotCellHead);
}

PeopleLoadReport loadPeopleBlockImages() {
    // Large: kept in static storage rather than on the stack.
    static LoadedPeople l;
    readImages(l);
    PeopleLoadReport report;
    if (!checkLoaded(l, report)) {
        report.refused = true;
        // The grid's chains came with the refused file: they follow the
        // records kept.
        rebuildOccupantChains(gPeepManager.peeps, gPeepManager.robots);
        return report;
    }
    commit(l);
    return report;
}
