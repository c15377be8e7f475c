// A player's statistics history as a graph: the samples of a history ring,
// oldest first, are gathered into as many columns as the graph is wide (at
// most one per sample), and each column shows its mean rounded up.
#include <algorithm>
#include <array>

#include "gfx/draw2d.h"
#include "session/game_session.h"

namespace {

constexpr int32_t GRAPH_COLUMNS = HISTORY_MOST_SAMPLES;
constexpr int32_t LINE_GRAPH = 3;

// Sample i of a player's ring of a statistic (1-4), i from 0 to 720.
int64_t sampleAt(const SessionTail& h, int32_t player, int32_t statistic, int32_t i) {
    switch (statistic) {
    case 1: return h.creditsHistory[player][i];
    case 2: return h.moodHistory[player][i];
    case 3: return h.killsHistory[player][i];
    default: return h.producedHistory[player][i];
    }
}

}  // namespace

void Draw2D::drawHistoryGraph(int32_t player, int32_t statistic, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t fixedMaximum, uint16_t colour) {
    if (player < 0 || player >= PLAYER_RECORDS || statistic < 1 || statistic > 4) return;
    if (statistic == LINE_GRAPH && height < 20) {
        fillRect(x - 1, y, x - 1, y + height, colour);
        fillRect(x - 1, y + height, x + width, y + height, colour);
    }
    if (width < 1) return;

    const SessionTail& h = gGameSession.tail;
    // Counts and positions come with saved games: held to the rings.
    const bool own = statistic == 4;
    const int32_t count = std::clamp(own ? h.producedHistoryCount : h.historyCount, 0, HISTORY_MOST_SAMPLES);
    const int32_t position = std::clamp(own ? h.producedHistoryIndex : h.historyIndex, 0, HISTORY_MOST_SAMPLES);
    const int32_t oldest = (position - count + HISTORY_RING_SAMPLES) % HISTORY_RING_SAMPLES;

    // Samples per column: width / 720, at most 1.
    const int32_t columnsWide = std::min(width, GRAPH_COLUMNS);
    std::array<int64_t, GRAPH_COLUMNS> sums;
    std::array<int32_t, GRAPH_COLUMNS> counts{};
    sums.fill(-1);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t c = i * columnsWide / GRAPH_COLUMNS;
        if (sums[c] == -1) sums[c] = 0;
        sums[c] += sampleAt(h, player, statistic, (oldest + i) % HISTORY_RING_SAMPLES);
        ++counts[c];
    }

    int64_t highest = 0;
    bool any = false;
    for (int32_t c = 0; c < GRAPH_COLUMNS; ++c) {
        if (counts[c] == 0) continue;
        sums[c] = (sums[c] + counts[c] - 1) / counts[c];
        highest = any ? std::max(highest, sums[c]) : sums[c];
        any = true;
    }
    const int64_t maximum = fixedMaximum != 0 ? fixedMaximum : highest;
    if (!any || maximum <= 0) return;

    const int64_t base = static_cast<int64_t>(y) + height;
    auto rowOf = [&](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(base - value * height / maximum, INT32_MIN, INT32_MAX));
    };
    if (statistic != LINE_GRAPH) {
        for (int32_t c = 0; c < GRAPH_COLUMNS; ++c) {
            if (counts[c] == 0 || sums[c] <= 0) continue;
            fillRect(x + c, rowOf(0), x + c, rowOf(sums[c]), colour);
        }
        return;
    }
    if (counts[0] == 0) return;
    int32_t previous = rowOf(sums[0]);
    fillRect(x, previous, x, previous, colour);
    for (int32_t c = 1; c < GRAPH_COLUMNS && counts[c] != 0; ++c) {
        const int32_t row = rowOf(sums[c]);
        fillRect(x + c, previous, x + c, row, colour);
        previous = row;
    }
}
