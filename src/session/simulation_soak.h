#pragma once
// The headless runner's soak of a network game: a seeded stream of the
// local player's game actions (a share of them hostile on purpose), a
// report of every checksum report and phase change, an optional flipped
// byte at one tick, and a clock K times faster than real time.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace sim {

struct RunSettings;

// The categories a corruption order names, as the checks number them.
bool soakCategoryFromName(const std::string& name, int32_t* category);

class SoakRun {
public:
    explicit SoakRun(const RunSettings& settings);
    ~SoakRun();
    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // False when the report file cannot be opened.
    bool ready() const { return ready_; }
    // The clock of the run: the system's, K times faster.
    platform::ClockSource clock();
    // Before a world tick: the stream's chore when one falls due.
    void beforeTick();
    // After it: the corruption order, and the lines of a new checksum
    // report or phase.
    void afterTick();
    // The closing line: ticks per second, latency, bytes a tick, the late
    // and refused counts, the splinters.
    void finish(std::FILE* out, uint64_t elapsedMs);

private:
    uint32_t draw();
    void issueGameAction();
    uint32_t pickWord();
    void corrupt();

    uint32_t seed_ = 0;
    uint32_t state_ = 0;
    int32_t corruptTick_ = -1;
    int32_t corruptCategory_ = -1;
    uint32_t clockFactor_ = 1;
    std::FILE* report_ = nullptr;
    bool ready_ = true;
    int32_t lastReportTick_ = -1;
    int32_t lastPhase_ = 0;
    int32_t splinters_ = 0;
    int32_t issued_ = 0;
    int32_t firstTick_ = -1;
    int32_t lastTick_ = 0;
};

}  // namespace sim
