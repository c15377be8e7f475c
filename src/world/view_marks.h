#pragma once
// Things the simulation asks the world view to show for a short while:
// beams between two map points, animated icons with a text over a tile, and
// per-tile markers. None of them is saved.
#include <cstdint>

struct Beam {
    int32_t px1 = 0;  // map pixels (tile * 8 + 4 for a tile's centre)
    int32_t px2 = 0;
    int32_t py1 = 0;
    int32_t py2 = 0;
    int32_t dx1 = 0;  // screen offset added at the source
    int32_t h1 = 0;   // heights above the ground, in screen pixels
    int32_t h2 = 0;
    int32_t kind = 0;     // colours of Draw2D::drawBeam; 5 the wide beam; 6 lights nothing
    int32_t percent = 0;  // how much of the length is drawn
    int32_t lifetime = 0;  // frames left; 0 a free slot
};

struct TimedIcon {
    uint32_t slot = 0;  // the tile; 0 a free entry
    uint32_t startTime = 0;
    int16_t offsetX = 0;
    int16_t offsetY = 0;
    int16_t zero = 0;
    int16_t textSection = 0;  // 0 no text
    int16_t textString = 0;
    int16_t one = 0;        // 1 from creation
    int16_t textLevel = 0;  // 0 solid … 32 gone
    int16_t variant = 0;    // below 0 the first icon sequence, else the second
    int16_t keeper = 0;     // an animated part that keeps the icon while worked; 0 none
};

struct MapMarker {
    int32_t frame = 0;
    int32_t set = 0;
    int32_t offsetX = 0;  // the position less the set's origin
    int32_t offsetY = 0;
    int32_t slot = 0;
    int32_t extra = 0;
    int32_t next = 0;  // the next marker of the tile; 0 the end
};

constexpr int32_t BEAM_SLOTS = 50;
constexpr int32_t TIMED_ICON_SLOTS = 30;
constexpr int32_t MAP_MARKER_SLOTS = 2000;  // slot 0 never handed out

constexpr int32_t BEAM_WIDE = 5;
constexpr int32_t BEAM_UNLIT = 6;
// A timed icon posted with this keeper is taken away.
constexpr int32_t TIMED_ICON_REMOVE = -1;
// Its text starts to fade after this many milliseconds and is gone, with
// the icon unless a worked part keeps it, from the second on.
constexpr uint32_t TIMED_ICON_FADE_START = 1116;
constexpr uint32_t TIMED_ICON_LIFETIME = 1501;
// Icon images by 25-millisecond step: up to 24 and back.
constexpr int32_t ICON_SEQUENCE_LENGTH = 48;
extern const uint8_t ICON_SEQUENCE[ICON_SEQUENCE_LENGTH];
