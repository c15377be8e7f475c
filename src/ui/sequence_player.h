#pragma once
// Playing a built sequence: the interpreter that executes one command per
// sequence frame and the page runner that draws the page's background,
// elements, scroll texts and screen fade. Waits and fades advance by the
// frame factor of the sequence pacing, so they keep their length in real
// time when frames come late.
#include <cstdint>

#include "ui/sequence.h"

// The video pass that sequence videos are drawn in.
constexpr int32_t SEQUENCE_VIDEO_PASS = 25;

// Executes the current command (after the click skip); most commands
// advance to the next, waits only once their condition holds.
void runSequenceCommands();
// Draws the page and moves its fades on by one frame.
void runSequencePage();

// The mouse lies inside the element's rectangle (page positions).
bool sequenceMouseInside(const SequenceElement& element);

// The id of the first picture or hotspot element under the mouse, -1 when
// there is none.
int32_t findSequenceHotspotAtMouse();

// Fills the whole display surface, whatever its size.
void clearScreenForDisplayMode(uint16_t colour);

// Pre-renders a scroll text into its scratch area of the back buffer and
// switches it on. Scroll C: band 1 upper, 2 lower.
void startSequenceScrollA(int32_t line);
void startSequenceScrollB(int32_t line);
void startSequenceScrollC(int32_t band, int32_t line);

// Where each scroll text is pre-rendered: a column of the back buffer of
// its own (back-buffer positions), so that texts on at the same time keep
// apart.
constexpr int32_t SCROLL_A_SCRATCH_X = 0;
constexpr int32_t SCROLL_A_SCRATCH_WIDTH = 540;
constexpr int32_t SCROLL_B_SCRATCH_X = 548;
constexpr int32_t SCROLL_B_SCRATCH_WIDTH = 350;
constexpr int32_t SCROLL_C_SCRATCH_X = 1104;
constexpr int32_t SCROLL_C_SCRATCH_WIDTH = 544;

// Stops the sounds and the first two videos and jumps to the end of the list.
void skipSequence();
// Stops the sounds and videos, clears the page and goes on at the next
// end-of-scene command, with the music of any narrative command on the way.
void stopSequenceStep();
