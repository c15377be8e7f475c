#pragma once
// One line for each checksum report a machine takes, in the words a test
// or a soak compares between two machines: "report TICK" with the twelve
// category sums and "total" with their total, in hex.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/multiplayer_manager.h"

// The line of the slot's last report (no newline); empty when the slot is
// not a player's.
std::string checksumReportLine(const MultiplayerManager& m, int32_t slot);
