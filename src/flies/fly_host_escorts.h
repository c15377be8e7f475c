#pragma once
// The words that tie a host alien (type 51) to the three archangels (type
// 52) escorting it: the host's countdown and its escort table (escort slot,
// a word set to 2400, escort serial), and an escort's host.
// TODO: the flying aliens' behaviours read these words; they keep them in
// the type-word table of the fly record under their own names.
#include <cstdint>

constexpr int32_t HOST_ESCORTS = 3;

void setHostCountdown(int32_t host, int32_t value);
int32_t hostCountdown(int32_t host);
void setHostEscort(int32_t host, int32_t k, int32_t escort, int32_t word, uint32_t escortSerial);
// Escort k of the host (slot, serial); 0 when none or the slot holds no fly.
int32_t hostEscort(int32_t host, int32_t k, uint32_t* serial);
void setEscortHost(int32_t escort, int32_t host, uint32_t hostSerial);
int32_t escortHost(int32_t escort, uint32_t* serial);
