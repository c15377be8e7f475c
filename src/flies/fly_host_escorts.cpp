/*
 * Packs the link between a host and its three escorts into the type words of their fly records,
 * and reads it back. Each link holds a slot and a serial, so that a reader can notice a reused
 * slot. Slots that hold no fly are ignored by the setters and read as 0. The fly's type is not
 * checked: host and escort use the same words differently, so passing the wrong one overwrites the
 * other's data.
 */
#include "flies/fly_host_escorts.h"

#include "flies/fly_pool.h"

namespace {

// Type words of the host and of an escort (different flies, so they share
// the numbers).
constexpr int32_t HOST_COUNTDOWN = FLY_WORD_FIRST_FREE;
// Entry k starts 1 + 4k words after the first free one: slot, word, then the serial over two
// words.
constexpr int32_t HOST_TABLE = FLY_WORD_FIRST_FREE + 1;  // 4 words an entry
constexpr int32_t ESCORT_HOST = FLY_WORD_FIRST_FREE;
constexpr int32_t ESCORT_HOST_SERIAL = FLY_WORD_FIRST_FREE + 1;

FlyRecord* fly(int32_t slot) { return isFlySlot(slot) ? &gFlyPool.records[slot] : nullptr; }

}  // namespace

void setHostCountdown(int32_t host, int32_t value) {
    if (FlyRecord* f = fly(host)) f->typeI16(HOST_COUNTDOWN) = static_cast<int16_t>(value);
}

int32_t hostCountdown(int32_t host) {
    const FlyRecord* f = fly(host);
    return f != nullptr ? f->typeI16(HOST_COUNTDOWN) : 0;
}

void setHostEscort(int32_t host, int32_t k, int32_t escort, int32_t word, uint32_t escortSerial) {
    FlyRecord* f = fly(host);
    if (f == nullptr || k < 0 || k >= HOST_ESCORTS) return;
    const int32_t at = HOST_TABLE + 4 * k;
    f->typeI16(at) = static_cast<int16_t>(escort);
    f->typeI16(at + 1) = static_cast<int16_t>(word);
    f->setTypeU32(at + 2, escortSerial);
}

int32_t hostEscort(int32_t host, int32_t k, uint32_t* serial) {
    const FlyRecord* f = fly(host);
    // On this path the serial is left unwritten, so callers must test the result first.
    if (f == nullptr || k < 0 || k >= HOST_ESCORTS) return 0;
    const int32_t at = HOST_TABLE + 4 * k;
    if (serial != nullptr) *serial = f->typeU32(at + 2);
    return f->typeI16(at);
}

void setEscortHost(int32_t escort, int32_t host, uint32_t hostSerial) {
    if (FlyRecord* f = fly(escort)) {
        f->typeI16(ESCORT_HOST) = static_cast<int16_t>(host);
        f->setTypeU32(ESCORT_HOST_SERIAL, hostSerial);
    }
}

int32_t escortHost(int32_t escort, uint32_t* serial) {
    const FlyRecord* f = fly(escort);
    if (f == nullptr) return 0;
    if (serial != nullptr) *serial = f->typeU32(ESCORT_HOST_SERIAL);
    return f->typeI16(ESCORT_HOST);
}
