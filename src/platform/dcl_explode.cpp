// Decoder of the implode stream. Every save, map and campaign loads through
// here, so it is table-driven: one 64-bit bit buffer refilled a word at a
// time, one table look-up per code, matches copied eight bytes at a time.
#include <cstring>

#include "platform/dcl.h"
#include "platform/dcl_codes.h"

namespace platform::dcl {

namespace {

struct LengthEntry {
    uint16_t base = 0;
    uint8_t codeLength = 0;
    uint8_t extraBits = 0;
};

constexpr std::array<LengthEntry, (1u << codes::LENGTH_TABLE_BITS)> buildLengthTable() {
    std::array<LengthEntry, (1u << codes::LENGTH_TABLE_BITS)> out{};
    auto symbols = codes::buildTable<codes::LENGTH_TABLE_BITS>(codes::LENGTH_CODES);
    for (size_t i = 0; i < out.size(); ++i) {
        uint8_t s = symbols[i].symbol;
        out[i] = LengthEntry{codes::LENGTH_BASE[s], symbols[i].length, codes::LENGTH_EXTRA[s]};
    }
    return out;
}

constexpr auto LENGTH_TABLE = buildLengthTable();
constexpr auto DISTANCE_TABLE = codes::buildTable<codes::DISTANCE_TABLE_BITS>(codes::DISTANCE_CODES);
constexpr auto LITERAL_TABLE = codes::buildTable<codes::LITERAL_TABLE_BITS>(codes::LITERAL_CODES);

inline uint64_t loadLittle64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// Copies a match of len bytes from dist bytes back. The caller has checked
// that both ends lie inside the destination.
inline uint8_t* copyMatch(uint8_t* out, uint8_t* outEnd, uint32_t dist, uint32_t len) {
    const uint8_t* from = out - dist;
    uint8_t* stop = out + len;
    if (dist >= 8 && static_cast<size_t>(outEnd - stop) >= 8) {
        // Whole words: each one reads bytes written before it starts, and
        // may spill up to seven scratch bytes past the match.
        do {
            std::memcpy(out, from, 8);
            out += 8;
            from += 8;
        } while (out < stop);
        return stop;
    }
    if (dist == 1) {
        std::memset(out, *from, len);
        return stop;
    }
    while (out < stop) *out++ = *from++;
    return stop;
}

}  // namespace

Result explode(const uint8_t* source, size_t size, uint8_t* destination, size_t capacity) {
    Result result;
    if (source == nullptr || size < 2) {
        result.status = Status::Truncated;
        return result;
    }
    const uint8_t mode = source[0];
    const uint32_t dictBits = source[1];
    if (mode > 1 || dictBits < 4 || dictBits > 6) {
        result.status = Status::BadHeader;
        return result;
    }
    const bool coded = mode == 1;

    const uint8_t* in = source + 2;
    const uint8_t* const inEnd = source + size;
    uint8_t* out = destination;
    uint8_t* const outStart = destination;
    uint8_t* const outEnd = destination + (destination == nullptr ? 0 : capacity);

    uint64_t bits = 0;   // the next stream bits, first bit lowest
    uint32_t count = 0;  // how many of them are real input

    Status status = Status::Ok;
    for (;;) {
        // Refill to at least 56 bits while input lasts. A token needs at
        // most 30 bits, so one refill serves any token.
        if (inEnd - in >= 8) {
            bits |= loadLittle64(in) << count;
            in += (63 - count) >> 3;
            count |= 56;
        } else {
            while (count <= 56 && in < inEnd) {
                bits |= static_cast<uint64_t>(*in++) << count;
                count += 8;
            }
        }

        if ((bits & 1) == 0) {
            uint32_t literal;
            uint32_t used;
            if (!coded) {
                literal = static_cast<uint32_t>(bits >> 1) & 0xFF;
                used = 9;
            } else {
                const codes::Entry e = LITERAL_TABLE[(bits >> 1) & ((1u << codes::LITERAL_TABLE_BITS) - 1)];
                literal = e.symbol;
                used = 1u + e.length;
            }
            if (used > count) {
                status = Status::Truncated;
                break;
            }
            bits >>= used;
            count -= used;
            if (out == outEnd) {
                status = Status::OutputFull;
                break;
            }
            *out++ = static_cast<uint8_t>(literal);
            // Runs of plain literals use up the buffer before the next refill.
            if (!coded) {
                while ((bits & 1) == 0 && count >= 9 && out != outEnd) {
                    *out++ = static_cast<uint8_t>(bits >> 1);
                    bits >>= 9;
                    count -= 9;
                }
            }
            continue;
        }

        const LengthEntry le = LENGTH_TABLE[(bits >> 1) & ((1u << codes::LENGTH_TABLE_BITS) - 1)];
        uint32_t used = 1u + le.codeLength;
        const uint32_t len = le.base + (static_cast<uint32_t>(bits >> used) & ((1u << le.extraBits) - 1));
        used += le.extraBits;
        if (len == codes::END_LENGTH) {
            if (used > count) status = Status::Truncated;
            else count -= used;
            break;
        }
        const codes::Entry de = DISTANCE_TABLE[(bits >> used) & ((1u << codes::DISTANCE_TABLE_BITS) - 1)];
        used += de.length;
        const uint32_t lowBits = len == 2 ? 2u : dictBits;
        const uint32_t dist =
            ((static_cast<uint32_t>(de.symbol) << lowBits) | (static_cast<uint32_t>(bits >> used) & ((1u << lowBits) - 1))) + 1;
        used += lowBits;
        if (used > count) {
            status = Status::Truncated;
            break;
        }
        bits >>= used;
        count -= used;
        if (dist > static_cast<size_t>(out - outStart)) {
            status = Status::BadDistance;
            break;
        }
        if (len > static_cast<size_t>(outEnd - out)) {
            status = Status::OutputFull;
            break;
        }
        out = copyMatch(out, outEnd, dist, len);
    }

    result.status = status;
    result.produced = static_cast<size_t>(out - outStart);
    // Whole bytes still unread in the buffer go back to the source.
    result.consumed = static_cast<size_t>(in - source) - count / 8;
    return result;
}

const char* statusText(Status status) {
    switch (status) {
    case Status::Ok: return "ok";
    case Status::BadHeader: return "bad stream header";
    case Status::Truncated: return "stream ends early";
    case Status::BadDistance: return "match before the start";
    case Status::OutputFull: return "output full";
    }
    return "unknown";
}

}  // namespace platform::dcl
