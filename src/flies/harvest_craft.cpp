// The extractor craft of a pharmaceutical extractor, which harvests
// xeroxian inkjets for its home, and the seeder craft of a bio lab, which
// plants vegetation or greens a golf course. Both lift off vertically, fly
// level legs and land again (the craft style of their flights).
#include "app/random_table.h"
#include "audio/speech_manager.h"
#include "flies/craft_words.h"
#include "flies/fly_pool.h"
#include "net/multiplayer_manager.h"
#include "peeps/peep_manager.h"
#include "peeps/peep_record.h"
#include "search/path_finder.h"
#include "structures/structure_manager.h"
#include "structures/structure_record.h"
#include "world/map_grid.h"
#include "world/map_view.h"
#include "world/vegetation_manager.h"

namespace {

constexpr int32_t CRUISE_HEIGHT = 150;
constexpr int32_t PLANT_HEIGHT = 68;
constexpr int32_t EXTRACTOR_HOME_HEIGHT = 98;
constexpr int32_t SEEDER_HOME_HEIGHT = 86;
constexpr float APPROACH_ACCELERATION = 0.3f;
constexpr int32_t WORK_FACING = 68;
constexpr int32_t TRAINING_EXTRACTION = 142;
constexpr int32_t GOOP_SPRAY = 24;
constexpr int32_t GOOP_DELIVERY = 23;
constexpr int32_t PHRASE_INKJET_HARVESTED = 266;
// Written into a plant's timer as a mark that a craft has claimed it. giveUpPlant compares against
// this exact value, so the two uses must stay the same.
constexpr int16_t PLANT_RESERVED = -1000;
constexpr int16_t PLANT_HARVESTED = 10;
constexpr int32_t SEEDED_PLANT_ITEM = 470;
constexpr int32_t GREEN_ITEM_KIND = 6;
// The two masks differ only in the lowest bit: a tile with just that bit set can still take a
// plant but not a green.
constexpr uint32_t NO_PLANT_FLAGS = 0x200236f8u;
constexpr uint32_t NO_GREEN_FLAGS = 0x200236f9u;
constexpr int32_t SEED_SEARCH_LEVEL = 20;
constexpr int32_t SEED_WORK_TICKS = 249;

// The phase is kept in the record's busy field. A trip out runs home, lift, leg, descent and work;
// the way back runs lift, leg and descent again with the returning word set. The extractor then
// passes through work once more to deliver, while the seeder goes from the descent straight to
// home.
enum CraftPhase : uint16_t {
    PHASE_HOME = 0,
    PHASE_LIFT = 1,
    PHASE_LEG = 2,
    PHASE_DESCENT = 3,
    PHASE_WORK = 7,
    PHASE_CLEAR_HOME = 8,
    PHASE_CLEARING = 9,
};

// A view over one fly record with no state of its own: whatever must last until the next tick has
// to go into the record or its type words.
struct Craft {
    FlyRecord& f;

    int16_t& word(int32_t w) { return f.typeI16(w); }
    int16_t& returning() { return word(HARVEST_WORD_RETURNING); }
    bool recalled() { return word(FLY_WORD_RECALL) != 0; }
    StructureRecord* home() {
        return gStructureManager.isLiveReference(f.homeSlot, f.homeSerial) ? &gStructureManager.records[f.homeSlot]
                                                                           : nullptr;
    }
    // Stricter than home(), as the structure must also have a main link. Only the home phase asks
    // for this; a craft in flight needs just a live home to return to.
    bool homeUsable() {
        StructureRecord* h = home();
        return h != nullptr && gStructureManager.getMainLink(h->slot) != 0;
    }
    void action(int32_t n) { f.sprite.setProperty(PROP_ACTION, n); }

    // Starts the action unless it plays; true once it has run through, or
    // when the set has no such action to play.
    bool actionDone(int32_t n) {
        if (f.sprite.action != n) {
            action(n);
            return f.sprite.action != n;
        }
        return f.sprite.finished != 0;
    }

    // A vertical lift-off or landing over (toX, toY): the craft is put
    // over that point first, in that point's tile.
    void rise(int32_t toX, int32_t toY, int32_t toZ) {
        f.launchWithApproach(toX, toY, f.height, toX, toY, toZ, 0.0f, APPROACH_ACCELERATION);
    }
    void liftToCruise() { rise(f.pixelX, f.pixelY, CRUISE_HEIGHT); }
    // Flies at whatever height the craft has now, so it must be called only after the climb is
    // finished.
    void level(int32_t toX, int32_t toY) {
        f.launch(f.pixelX, f.pixelY, f.height, toX, toY, f.height);
        f.faceTarget();
        f.busy = PHASE_LEG;
    }
    bool atDestinationHeight() const { return f.height == f.destZ; }

    // Phases 8 and 9: out of the way of the home, then home again.
    void clearHome() {
        f.launch(f.pixelX, f.pixelY, f.height, f.pixelX, f.pixelY + 80, f.height);
        f.busy = PHASE_CLEARING;
    }
    void clearing() {
        if (f.hasArrived() != 0) f.busy = PHASE_HOME;
    }
};

struct Extractor : Craft {
    // The slot alone is not enough, since it may hold another plant by now: the serial must match
    // and the plant must not be dead. The phases call this afresh each time instead of keeping a
    // pointer between ticks.
    VegRecord* plant() {
        VegRecord* v = gVegetationManager.recordInSlot(word(HARVEST_WORD_PLANT));
        return v != nullptr && v->serial == f.typeU32(HARVEST_WORD_PLANT_SERIAL) && v->dead == 0 ? v : nullptr;
    }
    void forgetPlant() {
        word(HARVEST_WORD_PLANT) = 0;
        f.setTypeU32(HARVEST_WORD_PLANT_SERIAL, 0);
    }
    // The reservation goes back and the craft heads home: a plant lost on
    // the way or a spray that could not be made leaves the extractor able to
    // try again.
    void giveUpPlant() {
        // This has to come before forgetPlant, which wipes the slot and serial that plant() looks
        // up. The timer is cleared only if it still holds the reservation, so any other value in
        // it is left alone.
        if (VegRecord* v = plant())
            if (v->timer == PLANT_RESERVED) v->timer = 0;
        forgetPlant();
        returning() = 1;
        f.busy = PHASE_LIFT;
        liftToCruise();
    }
    // The training level of the home's worker, or 1 when there is no home or the worker's serial
    // no longer matches. lift() multiplies it by 0.2, so level 5 gives a speed of 1.0 and the
    // fallback 0.2.
    int32_t speedFactor() {
        StructureRecord* h = home();
        if (h == nullptr) return 1;
        PeepRecord* op = gPeepManager.peepInSlot(h->workerIndex);
        if (op == nullptr || op->serial != h->workerSerial) return 1;
        return op->getTrainingLevel(TRAINING_EXTRACTION);
    }
    bool goopLives() {
        const FlyRecord* g = gFlyPool.flyInSlot(word(HARVEST_WORD_GOOP));
        return g != nullptr && g->serial == f.typeU32(HARVEST_WORD_GOOP_SERIAL) && g->state != FLY_REMOVED;
    }

    void atHome() {
        f.arrived = 1;
        if (gFlyPool.creating != 0) return;
        if (!homeUsable()) {
            f.state = FLY_REMOVED;
            return;
        }
        // A recalled craft takes off even without a plant to fetch. lift() sees the recall word
        // and sends it to the home's landing point.
        if (recalled()) {
            action(3);
            liftToCruise();
            f.busy = PHASE_LIFT;
            returning() = 0;
            return;
        }
        StructureRecord& h = *home();
        if (h.operating == 0 || h.getFreeCapacity() <= 0) return;
        // The search starts at the home's work point if it has one; a point of 0, 0 counts as
        // unset and the craft's own cell is used.
        int32_t start = f.cell;
        if (h.workPointX != 0 || h.workPointY != 0) start = MapView::tileToSlot(h.workPointX, h.workPointY);
        if (gPathFinder.findNearestInkjetPlant(start, f.owner) == 0) {
            word(HARVEST_WORD_NO_PLANT) = 1;
            return;
        }
        // The search hands back the plant's slot in foundPeep, whatever that name suggests.
        VegRecord* v = gVegetationManager.recordInSlot(gPathFinder.foundPeep);
        if (v == nullptr) {
            word(HARVEST_WORD_NO_PLANT) = 1;
            return;
        }
        word(HARVEST_WORD_NO_PLANT) = 0;
        action(3);
        liftToCruise();
        f.busy = PHASE_LIFT;
        // The claim is made at take-off, and the serial is stored with the slot so that later
        // phases can tell if the plant has been replaced.
        v->timer = PLANT_RESERVED;
        word(HARVEST_WORD_PLANT) = v->slot;
        f.setTypeU32(HARVEST_WORD_PLANT_SERIAL, v->serial);
    }

    void lift() {
        // Waits until the height is at least 150; at 149 the craft is still climbing.
        if (f.height <= CRUISE_HEIGHT - 1) return;
        f.speed = 0.2f * static_cast<float>(speedFactor());
        if (returning() != 0 || recalled()) {
            StructureRecord* h = home();
            if (h == nullptr) {
                f.state = FLY_REMOVED;
                return;
            }
            // The offsets are in pixels, with 8 to a tile: a home at tile 10, 12 gives the point
            // 74, 76.
            level(h->tileX * 8 - 6, h->tileY * 8 - 20);
            return;
        }
        VegRecord* v = plant();
        if (v == nullptr) {
            giveUpPlant();
            return;
        }
        action(1);
        level(v->pixelX - 17, v->pixelY - 28);
    }

    void leg() {
        if (f.hasArrived() == 0) return;
        if (returning() != 0 || recalled()) {
            rise(f.pixelX, f.pixelY, EXTRACTOR_HOME_HEIGHT);
            f.busy = PHASE_DESCENT;
            return;
        }
        VegRecord* v = plant();
        if (v == nullptr) {
            giveUpPlant();
            return;
        }
        // The level leg ended at an offset from the plant's pixel position; the landing is over
        // the middle of its tile, so tile column 10 gives x 84.
        rise(v->tileX * 8 + 4, v->tileY * 8 + 4, PLANT_HEIGHT);
        f.sprite.setProperty(PROP_TARGET_FACING, WORK_FACING);
        f.busy = PHASE_DESCENT;
    }

    void descent() {
        if (!atDestinationHeight()) return;
        f.arrived = 1;
        if (returning() != 0 || recalled()) {
            f.busy = PHASE_WORK;
            return;
        }
        // Checked on each tick of the turn and of action 4, because the plant can vanish while the
        // craft is getting ready.
        if (plant() == nullptr) {
            giveUpPlant();
            return;
        }
        f.sprite.setProperty(PROP_TARGET_FACING, WORK_FACING);
        if (f.sprite.facing != f.sprite.targetFacing) return;
        if (!actionDone(4)) return;
        // Slot 0 means no fly could be made. The craft then gives up the plant, as work() would
        // otherwise have no spray to wait for.
        const int32_t goop = gFlyPool.createFlyAt(f.owner, f.pixelX, f.pixelY, f.height, GOOP_SPRAY, 0);
        if (goop == 0) {
            giveUpPlant();
            return;
        }
        FlyRecord& g = gFlyPool.records[goop];
        g.busy = 0;
        g.typeI16(FLY_WORD_SPRAY_REPEATS) = 10;
        g.fadeCounter = 31;
        word(HARVEST_WORD_GOOP) = static_cast<int16_t>(goop);
        // The serial lets goopLives tell this spray from a later fly in the same slot.
        f.setTypeU32(HARVEST_WORD_GOOP_SERIAL, g.serial);
        f.busy = PHASE_WORK;
        action(5);
    }

    void work() {
        if (recalled()) {
            action(0);
            f.busy = PHASE_HOME;
            return;
        }
        if (returning() == 0) {
            // The spray's life is the clock of the harvest: nothing goes on until its record is
            // removed or replaced.
            if (goopLives()) return;
            // True only on the first tick after the spray ends, so the plant is marked and the
            // phrase queued once. If the sprite has no action 6, actionDone returns true at once
            // and the craft leaves in this same tick.
            if (f.sprite.action != 6) {
                if (VegRecord* v = plant()) v->growthStage = PLANT_HARVESTED;
                if (f.owner == gMultiplayerManager.localPlayer && gVegetationManager.inkjetCount == 1)
                    gSpeechManager.queuePhrase(PHRASE_INKJET_HARVESTED);
            }
            if (!actionDone(6)) return;
            forgetPlant();
            returning() = 1;
            f.busy = PHASE_LIFT;
            liftToCruise();
            return;
        }
        if (f.sprite.facing != f.sprite.targetFacing) return;
        // Unloading plays action 7 and then action 8. A sprite set without action 7 drops through
        // to action 8 without waiting.
        if (f.sprite.action != 7 && f.sprite.action != 8) {
            if (!actionDone(7)) return;
        } else if (f.sprite.action == 7 && f.sprite.finished == 0) {
            return;
        }
        // Entered once per delivery: on later ticks action 8 is playing and the branch below waits
        // for its end. Without an action 8 the craft falls through and is home in the same tick,
        // so the delivery is not repeated.
        if (f.sprite.action != 8) {
            action(8);
            if (StructureRecord* h = home()) h->cycle = 1000;
            gFlyPool.createFlyAt(f.owner, f.pixelX, f.pixelY, f.height, GOOP_DELIVERY, 0);
            if (f.sprite.action == 8) return;
        } else if (f.sprite.finished == 0) {
            return;
        }
        action(0);
        f.busy = PHASE_HOME;
        returning() = 0;
    }
};

struct Seeder : Craft {
    // One word with two uses: at home it runs down to the next permitted launch, and at the site
    // it counts up the ticks of work. It leaves the site at 250 and is not reset on the way, so
    // the craft then waits about as many ticks at home.
    int16_t& countdown() { return word(SEEDER_WORD_COUNTDOWN); }
    int32_t siteX() { return word(SEEDER_WORD_SITE_X); }
    int32_t siteY() { return word(SEEDER_WORD_SITE_Y); }

    void atHome() {
        f.arrived = 1;
        if (gFlyPool.creating != 0) return;
        if (!homeUsable()) {
            f.state = FLY_REMOVED;
            return;
        }
        if (countdown() > 0) --countdown();
        if (recalled()) {
            action(3);
            liftToCruise();
            f.busy = PHASE_LIFT;
            return;
        }
        if (f.typeWords[FLY_WORD_LAUNCH_FLAG] == 0 || countdown() != 0) return;
        StructureRecord& h = *home();
        // The mode is fixed at launch, so work() does the job the site was chosen for even if the
        // home's setting changes during the flight. Zero plants, anything else lays a green.
        f.parameter = static_cast<int16_t>(h.seedingMode());
        const int32_t found =
            f.parameter == 0
                ? gPathFinder.findOpenTileAwayFromBase(f.tileX, f.tileY, SEED_SEARCH_LEVEL, f.owner)
                : gPathFinder.chooseGolfHole(f.tileX, f.tileY, f.owner);
        // The launch flag stays set here, so the search is tried again once the 40 ticks have run
        // out.
        if (found == 0) {
            countdown() = 40;
            return;
        }
        action(1);
        liftToCruise();
        f.busy = PHASE_LIFT;
        word(SEEDER_WORD_SITE_X) = static_cast<int16_t>(gPathFinder.chosenX);
        word(SEEDER_WORD_SITE_Y) = static_cast<int16_t>(gPathFinder.chosenY);
        f.typeWords[FLY_WORD_LAUNCH_FLAG] = 0;
    }

    void lift() {
        if (f.height <= CRUISE_HEIGHT - 1) return;
        if (returning() != 0 || recalled()) {
            StructureRecord* h = home();
            if (h == nullptr) {
                f.state = FLY_REMOVED;
                return;
            }
            level(h->tileX * 8, h->tileY * 8 - 2);
            return;
        }
        level(siteX() * 8, siteY() * 8);
    }

    void leg() {
        if (f.hasArrived() == 0) return;
        if (returning() != 0 || recalled()) {
            rise(f.pixelX, f.pixelY, SEEDER_HOME_HEIGHT);
            f.sprite.setProperty(PROP_TARGET_FACING, WORK_FACING);
        } else {
            rise(siteX() * 8 + 4, siteY() * 8 + 4, PLANT_HEIGHT);
        }
        f.busy = PHASE_DESCENT;
    }

    void descent() {
        if (!atDestinationHeight()) return;
        if (returning() != 0 || recalled()) {
            if (home() == nullptr) {
                f.state = FLY_REMOVED;
                return;
            }
            action(1);
            // Both words are cleared on landing; a recall left set would make atHome lift off
            // again at once.
            returning() = 0;
            word(FLY_WORD_RECALL) = 0;
            f.busy = PHASE_HOME;
            return;
        }
        action(2);
        f.busy = PHASE_WORK;
        // Needed because work() counts up from here.
        countdown() = 0;
    }

    void green() {
        const int32_t cx = siteX();
        const int32_t cy = siteY();
        // Covers the 5 by 5 tiles around the site. Tiles off the diamond are skipped before the
        // flags are indexed, and skipped tiles draw no random number. A draw of 39 gives strength
        // 48 + 7 = 55.
        for (int32_t y = cy - 2; y <= cy + 2; ++y) {
            for (int32_t x = cx - 2; x <= cx + 2; ++x) {
                if (!isDiamondTile(x, y)) continue;
                if ((gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & NO_GREEN_FLAGS) != 0) continue;
                const int32_t strength = 48 + gRandomTable.next() % 16;
                gMapGrid.placeGroundItem(x, y, GREEN_ITEM_KIND, strength);
            }
        }
    }

    void work() {
        if (++countdown() <= SEED_WORK_TICKS) return;
        if (home() == nullptr) {
            f.state = FLY_REMOVED;
            return;
        }
        if (f.parameter == 0) {
            const int32_t x = siteX();
            const int32_t y = siteY();
            // The tile is tested again on arrival, as it may have been taken since the search. If
            // so, nothing is planted and the craft still goes home.
            if (isDiamondTile(x, y) && (gMapGrid.tileFlags[MapView::tileToSlot(x, y)] & NO_PLANT_FLAGS) == 0)
                gMapGrid.spawnVegetation(x, y, SEEDED_PLANT_ITEM);
        } else {
            green();
        }
        returning() = 1;
        action(0);
        f.busy = PHASE_LIFT;
        liftToCruise();
    }
};

// A tick of the craft's phase: the phases out of the way of the home are
// every craft's, the others each craft's own.
template <class C>
void tickPhase(C craft) {
    // The craft is passed by value, but its copy refers to the same record, so the phase changes
    // last. Other values of busy do nothing.
    switch (craft.f.busy) {
    case PHASE_HOME: craft.atHome(); break;
    case PHASE_LIFT: craft.lift(); break;
    case PHASE_LEG: craft.leg(); break;
    case PHASE_DESCENT: craft.descent(); break;
    case PHASE_WORK: craft.work(); break;
    case PHASE_CLEAR_HOME: craft.clearHome(); break;
    case PHASE_CLEARING: craft.clearing(); break;
    default: break;
    }
}

}  // namespace

void FlyRecord::tickExtractorCraft() { tickPhase(Extractor{{*this}}); }

void FlyRecord::tickSeederCraft() { tickPhase(Seeder{{*this}}); }
