#include "flies/flies_save_blocks.h"

#include <cstdio>
#include <cstring>

#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "flies/fly_load_check.h"
#include "flies/fly_pool.h"
#include "platform/bytes.h"
#include "world/map_grid.h"

namespace {

constexpr size_t RECORDS_BYTES = static_cast<size_t>(FLY_SLOTS) * FLY_RECORD_SAVED_BYTES;
constexpr size_t METEOR_BYTES = 8 * 4;
constexpr size_t ROUTE_OWNERS_BYTES = static_cast<size_t>(FLY_ROUTES) * 8;
constexpr size_t ROUTES_BYTES = static_cast<size_t>(FLY_ROUTES) * FLY_ROUTE_WAYPOINTS * 4;
static_assert(FLY_RECORD_SAVED_BYTES == 672 && RECORDS_BYTES == 4032000, "block 3038: 6000 records of 672 bytes");
static_assert(ROUTE_OWNERS_BYTES == 800 && ROUTES_BYTES == 80000, "blocks 3113 and 3114");
// The meteor shower's phase table has 13 entries.
constexpr int32_t LAST_METEOR_PHASE = 12;
constexpr int32_t LAST_WAYPOINT_TILE = 499;

// The blocks' bytes: filled from the pool just before a file is written,
// read back into it after a load and then cleared, so that a file without
// one of the blocks brings an empty one.
struct FlyBlockImages {
    uint8_t records[RECORDS_BYTES];
    uint8_t meteor[METEOR_BYTES];
    uint8_t routeOwners[ROUTE_OWNERS_BYTES];
    uint8_t routes[ROUTES_BYTES];
};

FlyBlockImages gImages;
// The ordinary slot where the next search for a free one starts (block
// 3202): the rest of the pool's header is found again by the first pass.
int32_t gSavedFreeHint = 1;

void fillFreeHintImage() { gSavedFreeHint = gFlyPool.nextFreeHint; }

void copyOut(const platform::ByteWriter& out, uint8_t* to, size_t size) {
    std::memset(to, 0, size);
    std::memcpy(to, out.buffer().data(), out.size() < size ? out.size() : size);
}

void fillRecordsImage() {
    platform::ByteWriter out;
    out.buffer().reserve(RECORDS_BYTES);
    for (const FlyRecord& r : gFlyPool.records) r.writeTo(out);
    copyOut(out, gImages.records, sizeof gImages.records);
}

void fillMeteorImage() {
    const MeteorShower& m = gFlyPool.meteorShower;
    platform::ByteWriter out;
    for (int32_t v : {m.countdown, m.phaseTicks, m.phase, m.nextMeteor, m.meteorsLeft, m.centreX, m.centreY,
                      m.driftToggle})
        out.i32(v);
    copyOut(out, gImages.meteor, sizeof gImages.meteor);
}

void fillRouteOwnersImage() {
    platform::ByteWriter out;
    for (const FlyRouteOwner& o : gFlyPool.routeOwners) {
        out.i32(o.slot);
        out.u32(o.serial);
    }
    copyOut(out, gImages.routeOwners, sizeof gImages.routeOwners);
}

void fillRoutesImage() {
    platform::ByteWriter out;
    out.buffer().reserve(ROUTES_BYTES);
    for (const FlyRoute& r : gFlyPool.routes) {
        for (const FlyWaypoint& w : r.waypoints) {
            out.u16(w.tileX);
            out.u16(w.tileY);
        }
    }
    copyOut(out, gImages.routes, sizeof gImages.routes);
}

void loadMeteorShower() {
    platform::ByteReader in(gImages.meteor, sizeof gImages.meteor);
    MeteorShower& m = gFlyPool.meteorShower;
    m.countdown = in.i32();
    m.phaseTicks = in.i32();
    m.phase = in.i32();
    m.nextMeteor = in.i32();
    m.meteorsLeft = in.i32();
    m.centreX = in.i32();
    m.centreY = in.i32();
    m.driftToggle = in.i32();
    if (m.phase < 0 || m.phase > LAST_METEOR_PHASE || m.countdown < 0 || m.phaseTicks < 0 || m.meteorsLeft < 0) {
        std::fprintf(stderr, "nembrel: meteor shower made idle: its phase or a count is out of range\n");
        m = MeteorShower{};
    }
}

// A waypoint off the map leaves the buffer's owner without a route.
void dropRoute(int32_t buffer) {
    FlyRouteOwner& o = gFlyPool.routeOwners[buffer];
    if (isFlySlot(o.slot)) {
        FlyRecord& f = gFlyPool.records[o.slot];
        if (f.routeBuffer == buffer) {
            f.routeBuffer = 0;
            f.routeCount = 0;
            f.routeIndex = 0;
        }
    }
    o = FlyRouteOwner{};
    gFlyPool.routes[buffer] = FlyRoute{};
}

void loadRoutes() {
    platform::ByteReader owners(gImages.routeOwners, sizeof gImages.routeOwners);
    for (int32_t b = 0; b < FLY_ROUTES; ++b) {
        FlyRouteOwner& o = gFlyPool.routeOwners[b];
        o.slot = owners.i32();
        o.serial = owners.u32();
        if (o.slot < 0 || o.slot > FLY_LAST_SLOT) {
            std::fprintf(stderr, "nembrel: fly route %d freed: its owner is no slot\n", b);
            o = FlyRouteOwner{};
        }
    }
    platform::ByteReader points(gImages.routes, sizeof gImages.routes);
    for (int32_t b = 0; b < FLY_ROUTES; ++b) {
        bool onMap = true;
        for (FlyWaypoint& w : gFlyPool.routes[b].waypoints) {
            w.tileX = points.u16();
            w.tileY = points.u16();
            if (w.tileX > LAST_WAYPOINT_TILE || w.tileY > LAST_WAYPOINT_TILE) onMap = false;
        }
        if (!onMap) {
            std::fprintf(stderr, "nembrel: fly route %d dropped: a waypoint lies off the map\n", b);
            dropRoute(b);
        }
    }
}

// One fix-up for the five blocks, once per load, after every block of the
// file (the map grid's fly lists among them) is in place.
void loadFlies() {
    FlyPool& pool = gFlyPool;
    // The rest of the header is not saved: it starts as a reset leaves it,
    // and the first pass finds the high-water mark again.
    pool.liveCount = 0;
    pool.highWaterMark = FLY_SLOTS;
    // The hint decides which slot the next fly takes: a file of ours carries
    // it; one of the original format (or a word out of the ordinary range)
    // starts it at 1, as every tenth pass does.
    const bool hintCarried = gSaveDataFile.carriedBlock(FLY_FREE_HINT_BLOCK);
    const bool hintOrdinary = gSavedFreeHint >= 1 && gSavedFreeHint < FLY_FIRST_EFFECT_SLOT;
    if (hintCarried && !hintOrdinary) std::fprintf(stderr, "nembrel: the fly slot hint is out of range\n");
    pool.nextFreeHint = hintCarried && hintOrdinary ? gSavedFreeHint : 1;
    gSavedFreeHint = 1;
    pool.creating = 0;
    pool.markerCounter = 0;
    loadMeteorShower();
    const int32_t freed = loadFlyRecordsImage(gImages.records, sizeof gImages.records);
    if (freed > 0) std::fprintf(stderr, "nembrel: %d fly records freed\n", freed);
    loadRoutes();
    // The pointers are bound by the map start, with the file's version.
    for (FlyRecord& r : pool.records) placeLoadedFlyRecord(r);
    if (repairFlyCellLists()) std::fprintf(stderr, "nembrel: the tiles' fly lists were built again\n");
    std::memset(&gImages, 0, sizeof gImages);
}

}  // namespace

void addFliesSaveBlocks(SaveBlockList& list) {
    list.add(3038, gImages.records, sizeof gImages.records, true, loadFlies);
    list.setBeforeSave(3038, fillRecordsImage);
    list.add(3084, gImages.meteor, sizeof gImages.meteor, false, loadFlies);
    list.setBeforeSave(3084, fillMeteorImage);
    list.add(3113, gImages.routeOwners, sizeof gImages.routeOwners, true, loadFlies);
    list.setBeforeSave(3113, fillRouteOwnersImage);
    list.add(3114, gImages.routes, sizeof gImages.routes, true, loadFlies);
    list.setBeforeSave(3114, fillRoutesImage);
    list.addValue(FLY_FREE_HINT_BLOCK, gSavedFreeHint, false, loadFlies);
    list.setBeforeSave(FLY_FREE_HINT_BLOCK, fillFreeHintImage);
}
