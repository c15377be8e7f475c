#pragma once
// The win and loss sequences: what plays between a mission's result and its
// win or lose screen. The evaluator decides the result at a tick and asks
// for the sequence; the frame loop then runs it frame by frame while it runs
// no ticks, so input, the connection and the screen go on and nothing of
// the sequence's timing reaches a record: the speech queue emptied, the
// advisor's phrase and the jingle, the film on video channel 0, then the
// caption, for a loss held 3,500 ms, and the screen's state requested.
#include <cstdint>

enum MissionSequenceKind : int32_t {
    MISSION_SEQUENCE_NONE = 0,
    MISSION_SEQUENCE_WIN = 1,
    MISSION_SEQUENCE_LOSS = 2,
};

class MissionSequence {
public:
    // From the evaluator: the sequence starts at the next frame.
    void request(int32_t kind);
    // From the request until the screen's state is requested: no tick runs.
    bool holdsTicks() const { return kind_ != MISSION_SEQUENCE_NONE; }
    int32_t kind() const { return kind_; }
    // Every frame, after the video pass drawn over everything.
    void frame();
    void reset() { *this = MissionSequence{}; }

private:
    enum Phase : int32_t { REQUESTED, FILM, CAPTION_HELD };
    void start();
    void drawCaption() const;
    void finish();

    int32_t kind_ = MISSION_SEQUENCE_NONE;
    int32_t phase_ = REQUESTED;
    uint32_t heldSince_ = 0;
};

extern MissionSequence gMissionSequence;
