#pragma once
// The messages two machines exchange, by their first byte (read signed):
//
//   2-119  a chore: type, the due tick's low 24 bits, then exactly the
//          type's parameter size (0 ticks for an immediate chore);
//   0x7D   a packed chore, used above 200 bytes of parameters but for the
//          tile-flag chunks: 0x7D, type, the tick's low 24 bits, then the
//          run-length block whose u32 packed size p counts its 8-byte
//          header and whose u32 raw size n is the type's parameter size;
//   120    a chore horizon: 120, the low 24 bits of the tick up to which the
//          sender has sent every chore it will issue (after its chores, on
//          the same guaranteed, ordered channel);
//   126    a ping: 126, the u8 sequence; 127 a pong: 127, the sequence it answers;
//   0, 1 and negative: a status: the kind byte (0), the sender's game tick's
//          low 24 bits and its signed lag estimate.
//
// All values are little-endian. Anything else (121-125 among them) is
// refused. Chores, horizons and pings are guaranteed; status packets and
// checksum reports are not.
#include <cstddef>
#include <cstdint>

#include "app/compressor.h"
#include "net/multiplayer_manager.h"

constexpr uint8_t HORIZON_BYTE = 120;
constexpr uint8_t PACKED_CHORE_BYTE = 0x7D;
constexpr uint8_t PING_BYTE = 0x7E;
constexpr uint8_t PONG_BYTE = 0x7F;
constexpr uint8_t STATUS_KIND = 0;

constexpr size_t CHORE_HEADER_BYTES = 4;
constexpr size_t PACKED_CHORE_HEADER_BYTES = 5;
// A packed chore: its 5-byte head and at least the run-length header.
constexpr size_t PACKED_CHORE_LEAST_BYTES = PACKED_CHORE_HEADER_BYTES + Compressor::RLE_HEADER_SIZE;
constexpr size_t STATUS_BYTES = 5;
constexpr size_t PING_BYTES = 2;
constexpr size_t HORIZON_BYTES = 4;
// Chores of more parameters than this travel packed.
constexpr int32_t PACKED_ABOVE = 200;
constexpr uint32_t TICK_LOW_BITS = 0xFFFFFFu;

// The largest run-length block a chore's parameters can make: packing a
// block of no runs makes it longer, and it is sent packed all the same.
constexpr size_t PACKED_PARAMETERS_BOUND = Compressor::rlePackBound(CHORE_DIRECT_BUFFER_BYTES);
// The largest message a valid peer sends; the receive and send buffers hold it.
constexpr size_t PACKET_BUFFER_BYTES = PACKED_CHORE_HEADER_BYTES + PACKED_PARAMETERS_BOUND;
static_assert(PACKET_BUFFER_BYTES >= CHORE_HEADER_BYTES + CHORE_DIRECT_BUFFER_BYTES);
// The expansion scratch holds the largest chore's parameters.
constexpr size_t EXPANSION_BUFFER_BYTES = CHORE_DIRECT_BUFFER_BYTES;

// A peer whose packets keep failing ends the session after this many.
constexpr uint32_t REFUSED_PACKETS_ALLOWED = 16;
