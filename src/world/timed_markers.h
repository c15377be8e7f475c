#pragma once
// Two small objects that live beside the map grid and serve only the local
// machine: the notice shown while a launched fly is on its way, and the
// markers of the builds the local player has ordered in a network game but
// whose commands have not yet fallen due. Nothing in the simulation reads
// them and no file carries them.
#include <cstdint>

// A notice of 400 ticks bound to one fly.
constexpr int32_t NOTICE_TICKS = 400;

class NoticeTimer {
public:
    int32_t countdown = 0;  // ticks left; 0 no notice (callers stop it by setting 0)
    int32_t flyIndex = 0;
    int32_t flySerial = 0;  // with flyIndex, names the fly after its slot is reused

    // A fly launched for the local player: the notice starts (or starts
    // again) and the screen is drawn anew.
    void startForFly(int32_t flyIndex);
    // Once per world tick; the screen is drawn anew as the notice runs out.
    void tick();

    void reset() { *this = NoticeTimer{}; }
};

extern NoticeTimer gNoticeTimer;

constexpr int32_t TIMED_MARKER_SLOTS = 20;
// A marker outlives its command's due tick by this many ticks.
constexpr int32_t TIMED_MARKER_GRACE = 5;

struct TimedMarker {
    int32_t tileX = 0;  // the footprint's top-left tile
    int32_t tileY = 0;
    int32_t buildItem = 0;  // 0 the slot is free; the other words stay as they were
    int32_t size = 0;
    int32_t expiryTick = 0;  // the game tick from which the marker is gone
};

class TimedMarkerList {
public:
    TimedMarker markers[TIMED_MARKER_SLOTS];

    TimedMarkerList() { clear(); }
    // The local player's build about to be issued, in a network game only;
    // dropped silently when all 20 slots are in use.
    void add(int32_t x, int32_t y, int32_t item, int32_t size);
    // Once per world tick, in a network game only.
    void expire();
    void clear();
    // Once per frame.
    void update();

    void reset() { *this = TimedMarkerList{}; }
};

extern TimedMarkerList gTimedMarkerList;
