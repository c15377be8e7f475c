// The campaign's carry-over: what a won mission records of its settlement
// (wealth, goods, reserves and the colonists with their needs, training and
// relationships), the next missions it opens and the files it leaves, and
// what the next mission's start puts back within its own limits.
//
// Only records of CastIds 1-39 are written or read: record c is the
// character of CastId c, and a CastId from a peep or a file outside that
// range names no record.
#include "session/carry_over.h"

#include <cstdio>
#include <cstring>

#include "app/call_trace.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "content/cast_names.h"
#include "peeps/peep_manager.h"
#include "platform/files.h"
#include "search/path_finder.h"
#include "session/game_session.h"
#include "session/mission_manager.h"
#include "session/player_actions.h"
#include "structures/structure_manager.h"
#include "structures/structure_types.h"
#include "world/map_view.h"

namespace {

constexpr int32_t PLAYER_THREE = 3;
constexpr int32_t BRIDGE_TYPE = 35;
constexpr int32_t BRIDGE_SITE_TYPE = 108;
constexpr int32_t BED_TYPE = 42;
// A limit of exactly 100 leaves the carried quantity uncut in applyCarriedGoods, so 100 cannot
// serve as a real cap, while 99 and 101 can.
constexpr uint16_t GOODS_NO_LIMIT = 100;
constexpr int32_t GOODS_LIMITED_KINDS = 10;
constexpr int32_t DELIVERY_LOAD = 10;
// The carried goods field is an unsigned 16-bit number, so recordMissionWon cuts a larger stock to
// this; the cast alone would carry 65537 as 1.
constexpr int32_t CARRIED_GOODS_MOST = 65535;
constexpr int32_t CAST_BROUGHT_BACK = 1;
// Does what CAST_BROUGHT_BACK does for a recorded colonist and, in mode 2 of
// setUpCharacterArrivals, also lists the character to arrive when the local roster lacks it.
constexpr int32_t CAST_BACK_OR_ARRIVING = 2;
constexpr int32_t CAST_PLAYER_THREE = 5;
// On CastId 0 only: each empty record of player 3 brings a colonist of no
// cast character.
constexpr int32_t CAST_GENERIC_PLAYER_THREE = 6;
constexpr int32_t GENERIC_CAST = 0;
// The far edge of the rising search once the placement table is used up.
constexpr int32_t FALLBACK_LEVEL_FIRST = 3;
constexpr int32_t FALLBACK_LEVEL_LAST = 100;

// Tile offsets from the bridge's origin, handed out in this order. createCarriedColonist adds two
// tiles more: with a bridge at (20, 30) the first entry names tile (23, 33) and the colonist
// stands at (25, 35).
constexpr int8_t PLACEMENT[CARRY_OVER_PLACEMENTS][2] = {
    {3, 3}, {6, 3}, {3, 6}, {6, 6}, {2, 4}, {5, 2}, {7, 5}, {4, 7}, {2, 2}, {7, 2}, {2, 7}, {7, 7},
    {4, 2}, {7, 4}, {5, 7}, {2, 5}, {4, 0}, {5, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1},
    {1, 2}, {3, 2}, {6, 2}, {8, 2}, {1, 3}, {2, 3}, {7, 3}, {8, 3}, {0, 4}, {1, 4}, {8, 4}, {9, 4},
    {0, 5}, {1, 5}, {8, 5}, {9, 5}, {1, 6}, {2, 6}, {7, 6}, {8, 6}, {1, 7}, {3, 7}, {6, 7}, {8, 7},
};

// Zero is left out because a zeroed record has castId 0 and so reads as empty; a colonist of
// CastId 0 could not be told from it.
bool isRecordedCastId(int32_t c) { return c > 0 && c < CAST_SETTINGS; }

// The roster member in slot i while it lives with the serial the roster
// took; null otherwise.
PeepRecord* member(const PlayerRecord& r, int32_t i) {
    // A slot number alone does not identify a colonist: if the serial is not the one the roster
    // took, the slot now holds another peep.
    PeepRecord* p = gPeepManager.peepInSlot(r.roster[i]);
    if (p == nullptr || p->serial != r.rosterSerials[i]) return nullptr;
    if (p->state != PEEP_NEW && p->state != PEEP_LIVE) return nullptr;
    return p;
}

// Clamps instead of wrapping, so an out-of-range need keeps its sign: 40000 becomes 32767, where a
// plain cast would give -25536.
int16_t narrow(int32_t v) {
    if (v < INT16_MIN) return INT16_MIN;
    if (v > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(v);
}

int32_t clampToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

void recordTrainingAndJobs(CarriedColonist& rec, const PeepRecord& p) {
    for (int32_t k = 0; k < TRAINING_ENTRIES; ++k) {
        rec.training[k] = p.training[k];
        rec.trainingProgress[k] = p.trainingProgress[k];
    }
    for (int32_t k = 0; k < PRESET_JOB_WORDS; ++k) rec.jobWords[k] = p.jobStack[k];
}

// The roster's members into their records; with everything, the needs, the
// partner and the pair bytes as well.
void recordRoster(int32_t player, CarriedColonist (&records)[CAST_SETTINGS], bool everything) {
    const PlayerRecord& r = gGameSession.players[player];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* p = member(r, i);
        if (p == nullptr) continue;
        const int32_t c = p->castId();
        if (!isRecordedCastId(c)) continue;
        CarriedColonist& rec = records[c];
        rec.castId = static_cast<int16_t>(c);
        recordTrainingAndJobs(rec, *p);
        // A peep keeps its relationships by roster slot, but a character's slot can differ in the
        // next mission, so the record keeps them by CastId. If slot 5 holds CastId 12,
        // p->relationships[5] goes to rec.relationships[12].
        for (int32_t j = 0; j < ROSTER_SLOTS; ++j) {
            const PeepRecord* q = member(r, j);
            if (q == nullptr || q == p) continue;
            const int32_t d = q->castId();
            // CastId 0 is accepted here, unlike for c, so members of CastId 0 share entry 0 and
            // the one in the highest slot is kept.
            if (d < 0 || d >= CAST_SETTINGS) continue;
            rec.relationships[d] = p->relationships[j];
            if (everything) rec.pairBytes[d] = p->meetFlags[j];
        }
        if (!everything) continue;
        rec.partnerCastId = p->affectionCastId >= -1 && p->affectionCastId < CAST_SETTINGS ? p->affectionCastId : -1;
        rec.mood = narrow(p->happiness);
        rec.carriedWord = p->carriedWord;
        // restoreNeeds reads these values back by position, so its two tables must change together
        // with this order.
        const int32_t needs[CARRIED_NEEDS] = {p->dirtiness, p->tiredness, p->health, p->hunger,
                                              p->fun,       p->stress,    p->cash};
        for (int32_t k = 0; k < CARRIED_NEEDS; ++k) rec.needs[k] = narrow(needs[k]);
    }
}

// "<campaign>_map_<index>.sav" in the user's campaigns folder as the
// current path; false when the name cannot make one.
bool buildSettlementPath(const char* campaign, int32_t index) {
    char number[12];
    char file[PATH_BYTES];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(index));
    if (campaign[0] == 0 || !platform::isSafeName(campaign)) return false;
    if (!platform::joinBounded(file, sizeof file, {campaign, "_map_", number, ".sav"})) return false;
    // buildPath leaves its result as the file service's current path, which the next write uses;
    // another buildPath in between would send that write elsewhere.
    return gFileService.buildPath(FOLDER_USER_CAMPAIGNS, file) != 0;
}

void writeProgressPairs(const MissionManager& m) {
    char file[PATH_BYTES];
    if (m.campaignName[0] == 0 || !platform::isSafeName(m.campaignName) ||
        !platform::joinBounded(file, sizeof file, {m.campaignName, ".pos"}) ||
        gFileService.buildPath(FOLDER_USER_CAMPAIGNS, file) == 0) {
        std::fprintf(stderr, "nembrel: campaign \"%s\": no progress file for its name\n", m.campaignName);
        return;
    }
    // The file is the raw bytes of this struct, so its layout is the file's format. Missions past
    // the campaign's count are written as well.
    CampaignProgress progress{};
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        progress.pairs[k][0] = m.campaign.missions[k].won;
        progress.pairs[k][1] = m.campaign.missions[k].open;
    }
    if (gFileService.writeCurrentFile(&progress, sizeof progress) == 0)
        std::fprintf(stderr, "nembrel: campaign \"%s\": the progress could not be written\n", m.campaignName);
}

// The colonist of a character for a player at the tile, as a shuttle
// brings one; 0 when none could be made.
int32_t createCarriedColonist(int32_t owner, int32_t c, int32_t tileX, int32_t tileY) {
    const char* name = castName(c);
    if (name == nullptr) return 0;
    const int32_t kind = gPeepManager.registerColonistName(name);
    if (kind == 0) return 0;
    // A tile is 8 pixels wide, so the added 16 moves the colonist two tiles on: tileX 10 gives
    // pixel 96, which is tile 12.
    const int32_t slot = gPeepManager.createPeep(owner, tileX * 8 + 16, tileY * 8 + 16, 8, kind);
    if (slot == 0) return 0;
    PeepRecord& p = gPeepManager.peeps[slot];
    p.assignedStructure = 0;
    p.assignedStructureSerial = 0;
    p.activity = 1;
    p.sprite.setProperty(PROP_FACING, 2);
    gGameSession.addToRoster(owner, slot);
    return slot;
}

void restoreNeeds(PeepRecord& p, const CarriedColonist& rec) {
    p.happiness = rec.mood;
    // Place 0 of the display values is the mood; the last loop fills places 1-7, so no shown value
    // is left over from the newly made peep.
    p.shownNeeds[0] = static_cast<uint16_t>(rec.mood);
    // Place 0 is null because dirtiness is set on its own; the loop that follows these pointers
    // starts at 1 and must not be moved to 0.
    int32_t* const fields[CARRIED_NEEDS] = {nullptr, &p.tiredness, &p.health, &p.hunger, &p.fun, &p.stress, &p.cash};
    // Display value of each carried need, in the record's order.
    constexpr int32_t SHOWN[CARRIED_NEEDS] = {3, 2, 6, 7, 4, 5, 1};
    p.dirtiness = rec.needs[0];
    for (int32_t k = 1; k < CARRIED_NEEDS; ++k) *fields[k] = rec.needs[k];
    // Record place 2 is health, for example: fields[2] set p.health above, and SHOWN[2] puts the
    // same number in shownNeeds[6].
    for (int32_t k = 0; k < CARRIED_NEEDS; ++k) p.shownNeeds[SHOWN[k]] = static_cast<uint16_t>(rec.needs[k]);
    p.carriedWord = rec.carriedWord;
    p.broughtBack = 1;
}

// The bed of the player that names the character as its occupant, linked
// with the colonist both ways.
void giveBed(int32_t owner, int32_t c, PeepRecord& p) {
    StructureManager& s = gStructureManager;
    for (int32_t slot = 1; slot < s.slotBound && slot < STRUCTURE_SLOTS; ++slot) {
        StructureRecord& bed = s.records[slot];
        // The first live bed that names the character ends the search, so a colonist gets at most
        // one bed; without a match its assigned structure stays 0.
        if (!isLiveState(bed.state) || bed.type() != BED_TYPE || bed.owner != owner || bed.bedAppearance != c) continue;
        // Serials are stored beside the slot numbers on both sides, so a link can be told from one
        // to a later user of the slot.
        bed.unitIndex = static_cast<uint16_t>(p.slot);
        bed.unitSerial = p.serial;
        p.assignedStructure = static_cast<int16_t>(slot);
        p.assignedStructureSerial = bed.serial;
        return;
    }
}

void deleteRosterColonists() {
    for (int32_t player = 1; player <= 4; ++player) {
        const PlayerRecord& r = gGameSession.players[player];
        for (int32_t i = 0; i < ROSTER_SLOTS; ++i)
            if (PeepRecord* p = member(r, i)) gPeepManager.deletePeep(p->slot);
    }
    // Refreshed once, after the last deletion, since the loops above still read the roster slots.
    gGameSession.refreshRosters();
}

// The rosters' CastIds of the local player, by CastId.
void noteLocalRoster(bool (&inRoster)[CAST_SETTINGS]) {
    for (bool& b : inRoster) b = false;
    const PlayerRecord& r = gGameSession.players[MISSION_PLAYER];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        const PeepRecord* p = member(r, i);
        if (p == nullptr) continue;
        const int32_t c = p->castId();
        if (c >= 0 && c < CAST_SETTINGS) inRoster[c] = true;
    }
}

}  // namespace

// Places from the table are not tested for being free; only the search after it asks for a free
// tile. On false *x and *y are left as they were.
bool carryOverPlacementTile(int32_t bridgeX, int32_t bridgeY, int32_t owner, int32_t n, int32_t* x, int32_t* y) {
    if (n >= 0 && n < CARRY_OVER_PLACEMENTS) {
        *x = bridgeX + PLACEMENT[n][0];
        *y = bridgeY + PLACEMENT[n][1];
        return true;
    }
    // Past the table: the nearest free tile around the bridge, further out
    // each time a distance has none left.
    for (int32_t level = FALLBACK_LEVEL_FIRST; level <= FALLBACK_LEVEL_LAST; ++level) {
        // A free tile found at (20, 20) is returned as (18, 18), and createCarriedColonist turns
        // that into pixel 18 * 8 + 16 = 160, which is tile 20 again.
        const int32_t slot = gPathFinder.findFreeTileAtBaseDistance(bridgeX + 6, bridgeY + 6, level, owner);
        if (slot == 0) continue;
        MapView::slotToTile(slot, x, y);
        // The table's places stand 16 pixels, two tiles, on from the tile
        // they name.
        *x -= 2;
        *y -= 2;
        return true;
    }
    return false;
}

bool checkCarryOver(CampaignCarryOver& carryOver) {
    bool kept = true;
    auto checkRecords = [&kept](CarriedColonist (&records)[CAST_SETTINGS]) {
        for (CarriedColonist& rec : records) {
            if (rec.castId < 0 || rec.castId >= CAST_SETTINGS) {
                std::memset(&rec, 0, sizeof rec);
                kept = false;
            } else if (rec.partnerCastId < -1 || rec.partnerCastId >= CAST_SETTINGS) {
                rec.partnerCastId = -1;
                kept = false;
            }
        }
    };
    checkRecords(carryOver.colonists);
    checkRecords(carryOver.player3Colonists);
    if (!kept) std::fprintf(stderr, "nembrel: carried colonists of unknown characters: emptied\n");
    return kept;
}

void MissionManager::clearRelationshipPresets() {
    std::memset(&carryOver, 0, sizeof carryOver);
    // Has to follow the memset, which would wipe it.
    carryOver.playerValue = CARRY_OVER_PRESET_MODE_CLEARED;
}

// Fills the carry-over first, then marks the missions, then saves. The settlement file holds the
// carry-over's block, so the carry-over has to be complete before that file is written.
void MissionManager::recordMissionWon() {
    app::traceStep("MissionManager::recordMissionWon");
    CampaignCarryOver& k = carryOver;
    PlayerRecord& player = gGameSession.players[MISSION_PLAYER];
    StructureManager& s = gStructureManager;
    k.creditsAtWin = player.credits;
    int64_t value = 0;
    for (int32_t slot = 1; slot < s.slotBound && slot < STRUCTURE_SLOTS; ++slot) {
        const StructureRecord& r = s.records[slot];
        if (r.state != STRUCTURE_ACTIVE || r.owner != MISSION_PLAYER || r.def() == nullptr) continue;
        value += r.def()->price;
    }
    k.structureValueQuarter = clampToInt32(value / 4);
    // Carries a tenth of the credits plus a quarter of the structures' price. With 6000 credits
    // and structures worth 8000 that is (6000 + 2000) / 10 = 800. The 64-bit sum keeps large
    // amounts from overflowing before the clamp.
    k.carriedCredits = clampToInt32((static_cast<int64_t>(player.credits) + value / 4) / 10);
    k.playerValue = player.wageRate;
    for (int32_t g = 0; g < TRADE_PAIR_KINDS; ++g) {
        int32_t stock = s.countWarehouseStock(MISSION_PLAYER, g);
        if (stock > CARRIED_GOODS_MOST) {
            std::fprintf(stderr, "nembrel: %d units of goods kind %d carried as %d\n", static_cast<int>(stock),
                         static_cast<int>(g), static_cast<int>(CARRIED_GOODS_MOST));
            stock = CARRIED_GOODS_MOST;
        }
        // A negative stock is carried as 0, since the cast would turn -1 into 65535.
        k.carriedGoods[g] = static_cast<uint16_t>(stock < 0 ? 0 : stock);
    }
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        k.reserveA[p] = gGameSession.players[p].airReserve;
        k.reserveB[p] = gGameSession.players[p].powerReserve;
    }
    recordRoster(MISSION_PLAYER, k.colonists, true);
    // Player 3's colonists are recorded without needs, partner and pair bytes;
    // applyMissionStartValues restores none of these for them and seeds their relationships anew.
    recordRoster(PLAYER_THREE, k.player3Colonists, false);

    const int32_t count = static_cast<int32_t>(campaign.missionCount);
    // The index must lie within both the campaign's count and the array; otherwise no mission is
    // marked, but both files are still attempted.
    if (missionIndex >= 0 && missionIndex < count && missionIndex < CAMPAIGN_MISSIONS) {
        MissionRecord& won = campaign.missions[missionIndex];
        won.won = 1;
        // The id is the next mission's index; the linked one comes from the
        // file and opens only a mission the campaign has.
        if (won.id >= 0 && won.id < count) campaign.missions[won.id].open = 1;
        if (won.linkedMission >= 0 && won.linkedMission < count) campaign.missions[won.linkedMission].open = 1;
    }

    if (buildSettlementPath(campaignName, missionIndex)) {
        SaveBlockList list;
        buildGameStateBlockList(list);
        if (!gSaveDataFile.write(list.entries()))
            std::fprintf(stderr, "nembrel: the settlement of mission %d could not be saved: %s\n",
                         static_cast<int>(missionIndex), gSaveDataFile.lastErrorText);
    } else {
        std::fprintf(stderr, "nembrel: campaign \"%s\": no settlement file for its name\n", campaignName);
    }
    // Comes after the settlement is saved because it changes the current path. It runs even if
    // that save failed, so the progress does not depend on it.
    writeProgressPairs(*this);
}

void MissionManager::applyCarriedGoods() {
    PlayerRecord& player = gGameSession.players[MISSION_PLAYER];
    // Emptied before the deliveries, so that the carried goods replace the stock the mission's map
    // began with instead of adding to it.
    gStructureManager.emptyWarehouses(MISSION_PLAYER);
    player.credits = carryOver.carriedCredits;
    player.wageRate = carryOver.playerValue;
    // A negative limit means no limit, while 0 leaves nothing of a positive amount.
    if (carriedCreditsLimit >= 0 && player.credits > carriedCreditsLimit) player.credits = carriedCreditsLimit;
    for (int32_t g = 0; g < TRADE_PAIR_KINDS; ++g) {
        int32_t quantity = carryOver.carriedGoods[g];
        // The limits are stored by position in the trade table, not by goods kind, so the position
        // is looked up here; a kind outside the first ten places stays uncut.
        for (int32_t t = 0; t < GOODS_LIMITED_KINDS; ++t) {
            if (TRADE_GOODS_KINDS[t] != g) continue;
            const int32_t limit = carriedGoodsLimits[t];
            if (limit != GOODS_NO_LIMIT && quantity > limit) quantity = limit;
        }
        // Goods go in as loads of at most ten: 35 units under a limit of 24 arrive as 10, 10 and
        // 4.
        while (quantity > 0) {
            const int32_t load = quantity < DELIVERY_LOAD ? quantity : DELIVERY_LOAD;
            tradeGoodsForPlayer(3, MISSION_PLAYER, g, load);
            quantity -= load;
        }
    }
    // Reset after the loads, so the mission starts at 0 whatever they added to it.
    player.boughtGoodsDelivered = 0;
}

// Works in two passes: it first creates the colonists of both players, then restores jobs,
// training and relationships of the mission player's, because relationships need the roster slots
// of all the others.
void MissionManager::applyMissionStartValues() {
    for (int32_t p = 0; p < PLAYER_RECORDS; ++p) {
        gGameSession.players[p].powerReserve = carryOver.reserveB[p];
        gGameSession.players[p].airReserve = carryOver.reserveA[p];
    }
    // Goes before the placing, or a character already on the map would stand there twice.
    deleteRosterColonists();
    StructureManager& s = gStructureManager;
    int32_t placed = 0;
    // A place is used up even when no colonist could be made, because placed has already moved on;
    // the next colonist tries the next place.
    auto place = [&placed](int32_t bridge, int32_t owner, int32_t c) -> int32_t {
        const StructureRecord& b = gStructureManager.records[bridge];
        int32_t x = 0;
        int32_t y = 0;
        // Both players' colonists go on through one table.
        const int32_t slot = carryOverPlacementTile(b.tileX, b.tileY, owner, placed++, &x, &y)
                                 ? createCarriedColonist(owner, c, x, y)
                                 : 0;
        if (slot == 0) std::fprintf(stderr, "nembrel: carried character %d could not be placed\n", static_cast<int>(c));
        return slot;
    };

    if (const int32_t bridge = s.findFirstOfEitherType(MISSION_PLAYER, BRIDGE_TYPE, BRIDGE_SITE_TYPE); bridge != 0) {
        for (int32_t c = 1; c < CAST_SETTINGS; ++c) {
            const CarriedColonist& rec = carryOver.colonists[c];
            if (rec.castId != c) continue;
            if (castSettings[c] != CAST_BROUGHT_BACK && castSettings[c] != CAST_BACK_OR_ARRIVING) continue;
            const int32_t slot = place(bridge, MISSION_PLAYER, c);
            if (slot == 0) continue;
            PeepRecord& p = gPeepManager.peeps[slot];
            restoreNeeds(p, rec);
            giveBed(MISSION_PLAYER, c, p);
        }
    }
    if (const int32_t bridge = s.findFirstOfEitherType(PLAYER_THREE, BRIDGE_TYPE, BRIDGE_SITE_TYPE); bridge != 0) {
        for (int32_t c = 1; c < CAST_SETTINGS; ++c) {
            const CarriedColonist& rec = carryOver.player3Colonists[c];
            // Any setting but 0 lets a recorded colonist of player 3 in, where the mission
            // player's need 1 or 2.
            if (rec.castId != c || castSettings[c] == 0) continue;
            const int32_t slot = place(bridge, PLAYER_THREE, c);
            if (slot == 0) continue;
            gGameSession.refreshRosters();
            gPeepManager.seedRelationships(slot);
        }
        // Runs after the named characters, which so take the earlier places. Record 0 counts as
        // empty too: with 37 of the 40 records used, three generic colonists are tried.
        if (castSettings[GENERIC_CAST] == CAST_GENERIC_PLAYER_THREE)
            for (const CarriedColonist& rec : carryOver.player3Colonists)
                if (rec.castId == 0) place(bridge, PLAYER_THREE, GENERIC_CAST);
    }
    // The second pass below works by roster slot, so the rosters must be settled before it.
    gGameSession.refreshRosters();

    const PlayerRecord& r = gGameSession.players[MISSION_PLAYER];
    for (int32_t i = 0; i < ROSTER_SLOTS; ++i) {
        PeepRecord* p = member(r, i);
        if (p == nullptr) continue;
        const int32_t c = p->castId();
        if (!isRecordedCastId(c) || carryOver.colonists[c].castId != c) continue;
        const CarriedColonist& rec = carryOver.colonists[c];
        for (int32_t k = 0; k < PRESET_JOB_WORDS; ++k) p->jobStack[k] = rec.jobWords[k];
        for (int32_t k = 0; k < TRAINING_ENTRIES; ++k) {
            p->training[k] = rec.training[k];
            p->trainingProgress[k] = rec.trainingProgress[k];
        }
        p->affectionCastId = rec.partnerCastId;
        // The reverse of recordRoster: if CastId 12 now stands in slot 3, rec.relationships[12]
        // goes to p->relationships[3].
        for (int32_t j = 0; j < ROSTER_SLOTS; ++j) {
            const PeepRecord* q = member(r, j);
            if (q == nullptr || q == p) continue;
            const int32_t d = q->castId();
            if (d < 0 || d >= CAST_SETTINGS) continue;
            p->relationships[j] = rec.relationships[d];
            p->meetFlags[j] = rec.pairBytes[d];
        }
    }
}

// Mode 1 empties the mission player's lists, 2 writes list A anew, 3 and 4 add to it. Characters
// in the local roster are not listed, so applyMissionStartValues has to run first, or colonists it
// brings back would be listed to arrive as well.
void MissionManager::setUpCharacterArrivals(int32_t mode) {
    app::traceCall("MissionManager::setUpCharacterArrivals", mode);
    if (gGameMode.tutorialRunning != 0) return;
    bool inRoster[CAST_SETTINGS];
    noteLocalRoster(inRoster);
    SessionTail& tail = gGameSession.tail;
    int16_t(&listA)[ARRIVAL_LIST_ENTRIES] = tail.arrivalListA[MISSION_PLAYER];
    switch (mode) {
    case 1:
        for (int32_t n = 0; n < ARRIVAL_LIST_ENTRIES; ++n) {
            listA[n] = 0;
            tail.arrivalListB[MISSION_PLAYER][n] = 0;
        }
        return;
    case 2: {
        const bool record = missionIndex >= 0 && missionIndex < CAMPAIGN_MISSIONS;
        const uint16_t* settings = record ? campaign.missions[missionIndex].castSettings : castSettings;
        int16_t(&listThree)[ARRIVAL_LIST_ENTRIES] = tail.arrivalListA[PLAYER_THREE];
        int32_t own = 0;
        int32_t three = 0;
        for (int32_t c = 1; c < CAST_SETTINGS; ++c) {
            if (inRoster[c]) continue;
            if (settings[c] == CAST_BACK_OR_ARRIVING && own < ARRIVAL_LIST_ENTRIES) listA[own++] = static_cast<int16_t>(c);
            if (settings[c] == CAST_PLAYER_THREE && three < ARRIVAL_LIST_ENTRIES)
                listThree[three++] = static_cast<int16_t>(c);
        }
        // At most 39 characters can be listed and the list has 40 entries, so there is room for
        // the closing 0 that modes 3 and 4 look for.
        if (own < ARRIVAL_LIST_ENTRIES) listA[own] = 0;
        if (three < ARRIVAL_LIST_ENTRIES) listThree[three] = 0;
        return;
    }
    case 3:
    case 4: {
        const bool record = missionIndex >= 0 && missionIndex < CAMPAIGN_MISSIONS;
        const uint16_t* settings = record ? campaign.missions[missionIndex].castSettings : castSettings;
        int32_t end = 0;
        while (end < ARRIVAL_LIST_ENTRIES && listA[end] != 0) ++end;
        for (int32_t c = 1; c < CAST_SETTINGS && end < ARRIVAL_LIST_ENTRIES; ++c) {
            // The mode number is itself the setting looked for: mode 3 adds the characters set to
            // 3, mode 4 those set to 4. With 7 and 12 listed, end is 2 and the next character goes
            // to listA[2].
            if (settings[c] != mode || inRoster[c]) continue;
            bool listed = false;
            for (int32_t n = 0; n < end; ++n) listed = listed || listA[n] == c;
            if (!listed) listA[end++] = static_cast<int16_t>(c);
        }
        return;
    }
    default: return;
    }
}

void MissionManager::listNewCastMembers(int32_t (&list)[CAST_SETTINGS], int32_t* count) const {
    *count = 0;
    // An index out of range gives an empty list; there is no falling back on the manager's own
    // settings as in setUpCharacterArrivals.
    if (missionIndex < 0 || missionIndex >= CAMPAIGN_MISSIONS) return;
    const uint16_t* settings = campaign.missions[missionIndex].castSettings;
    bool inRoster[CAST_SETTINGS];
    noteLocalRoster(inRoster);
    // The list comes out in rising CastId order, and its entries from *count on are not written.
    for (int32_t c = 1; c < CAST_SETTINGS; ++c)
        if (settings[c] != 0 && !inRoster[c]) list[(*count)++] = c;
}
