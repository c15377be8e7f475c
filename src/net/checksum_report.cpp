/*
 * Formats the last checksum tick, category sums and total that a player slot holds as one text
 * line; slot 0 and slots past the last player give an empty string.
 */
#include "net/checksum_report.h"

#include <cstdio>

std::string checksumReportLine(const MultiplayerManager& m, int32_t slot) {
    if (slot < 1 || slot >= PLAYER_SLOTS) return std::string();
    char word[16];
    std::snprintf(word, sizeof word, "%d", static_cast<int>(m.checksumTicks[slot]));
    std::string line = std::string("report ") + word;
    for (uint32_t sum : m.categorySums[slot]) {
        std::snprintf(word, sizeof word, " %08x", sum);
        line += word;
    }
    std::snprintf(word, sizeof word, "%08x", m.checksumTotals[slot]);
    return line + " total " + word;
}
