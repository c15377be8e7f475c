#pragma once
// A paused game's world picture stays the same while nothing moves it:
// rather than draw the whole map again every frame, the frame loop puts
// back the world it drew last and draws only the interface over it.
#include <cstdint>
#include <vector>

class PausedWorld {
public:
    // True when the world of an earlier frame was put back into the back
    // buffer, so this frame need not draw it; false when it must be drawn
    // (and `keep` called after the draw). A paused game's ticks still run
    // the map upkeep; `simulationRan` tells whether any of the frame's ticks
    // ran more than that.
    bool putBack(bool simulationRan);
    // Keeps the world just drawn, while the game is paused; otherwise
    // forgets any kept picture.
    void keep();
    void reset();

private:
    // Everything outside the simulation that changes the world picture.
    struct Look {
        int32_t scrollX, scrollY, originX, originY, halfSize, rotation;
        int32_t width, height;
        int32_t mouseX, mouseY;
        uint32_t buttons;
        uint32_t events;
        int32_t state, subState, commandMode, seeThrough, drawFlags, fade, tutorial, quake, phase;
        const uint16_t* backBuffer;
        bool operator==(const Look&) const = default;
    };
    static Look look();
    // False when the frame must be drawn whatever the look.
    static bool mayPutBack(bool simulationRan);
    // Whether the world just drawn differs from the last one kept by no
    // more than a step of creep.
    bool withinCreep() const;

    bool kept_ = false;
    Look keptLook_{};
    int32_t steadyDraws_ = 0;
    Look lastLook_{};
    // The part of the back buffer's memory rows (row -1 is its first) the
    // last paused draw left: the picture kept, once it has settled.
    int32_t firstRow_ = 0;
    int32_t rowCount_ = 0;
    int32_t firstColumn_ = 0;
    int32_t columns_ = 0;
    std::vector<uint16_t> rows_;
};

extern PausedWorld gPausedWorld;
