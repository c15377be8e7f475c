// Encoder of the implode stream: greedy parsing with a one-step look-ahead
// over hash chains of three-byte prefixes, plus a table of recent byte pairs
// for the two-byte matches the format allows within 256 bytes.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/dcl.h"
#include "platform/dcl_codes.h"

namespace platform::dcl {

namespace {

constexpr int HASH_BITS = 13;
constexpr int PAIR_BITS = 12;
// Limits how many earlier positions one search visits. In repetitive input a single chain can hold
// nearly every position, and each search would otherwise walk the whole window.
constexpr int MAX_CHAIN = 48;
constexpr uint32_t LAZY_LIMIT = 32;  // a match this long is taken without looking ahead
constexpr uint32_t PAIR_MAX_DISTANCE = 256;

// A length and its extra bits as one field in stream order.
struct LengthField {
    uint16_t bits = 0;
    uint8_t count = 0;
};

// Precomputes the prefix code and extra bits for each length, with the length itself as the index.
// Bit 0 is sent first, so the extra bits go above the code: after a 3-bit code, an extra value of
// 2 adds 2 << 3 = 16. Entries that no base reaches keep a count of 0.
constexpr std::array<LengthField, codes::END_LENGTH + 1> buildLengthFields() {
    std::array<LengthField, codes::END_LENGTH + 1> out{};
    for (int s = 0; s < 16; ++s) {
        const codes::Code c = codes::LENGTH_CODES[s];
        const uint32_t span = 1u << codes::LENGTH_EXTRA[s];
        for (uint32_t extra = 0; extra < span; ++extra) {
            const uint32_t len = codes::LENGTH_BASE[s] + extra;
            if (len > codes::END_LENGTH) break;
            out[len] = LengthField{static_cast<uint16_t>(c.bits | (extra << c.length)),
                                   static_cast<uint8_t>(c.length + codes::LENGTH_EXTRA[s])};
        }
    }
    return out;
}

constexpr auto LENGTH_FIELDS = buildLengthFields();

// Packs fields into bytes, low bits first. Between calls fill_ stays below 32, which leaves room
// for 32 more bits, and the bits of acc_ above fill_ are zero, which gives finish its padding.
class BitWriter {
public:
    BitWriter(uint8_t* out, size_t capacity) : start_(out), out_(out), end_(out + capacity) {}

    // Up to 32 bits; the first bit sent is bit 0 of value.
    void put(uint32_t value, uint32_t count) {
        // Value must have no bits set at or above count, since they would be ORed into the next
        // field. With 30 bits pending, a 9-bit field makes 39: four bytes go out and 7 bits stay.
        acc_ |= static_cast<uint64_t>(value) << fill_;
        fill_ += count;
        if (fill_ >= 32) {
            if (end_ - out_ >= 4) {
                for (int i = 0; i < 4; ++i) out_[i] = static_cast<uint8_t>(acc_ >> (8 * i));
                out_ += 4;
            } else {
                full_ = true;
            }
            // The bits leave the accumulator even when there was no room for them, which keeps
            // fill_ below 32 for later calls. full_ stays set and tells the caller that output was
            // lost.
            acc_ >>= 32;
            fill_ -= 32;
        }
    }

    void byte(uint8_t v) { put(v, 8); }

    // Pads the last byte with zero bits.
    void finish() {
        while (fill_ > 0) {
            if (out_ == end_) {
                full_ = true;
                return;
            }
            *out_++ = static_cast<uint8_t>(acc_);
            acc_ >>= 8;
            // With 10 bits left, the first pass leaves 2 and the second ends the loop; subtracting
            // 8 from 2 would wrap the unsigned count.
            fill_ = fill_ > 8 ? fill_ - 8 : 0;
        }
    }

    bool full() const { return full_; }
    size_t size() const { return static_cast<size_t>(out_ - start_); }

private:
    uint8_t* start_;
    uint8_t* out_;
    uint8_t* end_;
    uint64_t acc_ = 0;
    uint32_t fill_ = 0;
    bool full_ = false;
};

struct Match {
    uint32_t length = 0;
    uint32_t distance = 0;
};

inline uint64_t load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Finds earlier occurrences of the bytes at a position. head_ holds the newest position for each
// three-byte hash, prev_ links it to older ones, and -1 marks an empty entry. The caller inserts
// the positions before i and then calls find(i), so a position cannot match itself.
class MatchFinder {
public:
    // The window must be a power of two for the mask to work. prev_ is a ring of twice the window,
    // so the link of a position within reach has not been overwritten yet. It needs no initial
    // fill, because links are read only for inserted positions.
    MatchFinder(const uint8_t* src, size_t size, uint32_t window)
        : src_(src), size_(size), window_(window), prevMask_(2 * window - 1), prev_(new int32_t[2 * window]) {
        std::fill(std::begin(head_), std::end(head_), -1);
        std::fill(std::begin(pairs_), std::end(pairs_), -1);
    }

    // Makes every position before end searchable.
    void insertUpTo(size_t end) {
        while (inserted_ < end) {
            const size_t p = inserted_++;
            if (p + 3 <= size_) {
                const uint32_t h = hash3(src_ + p);
                prev_[p & prevMask_] = head_[h];
                head_[h] = static_cast<int32_t>(p);
            }
            if (p + 2 <= size_) pairs_[hash2(src_ + p)] = static_cast<int32_t>(p);
        }
    }

    Match find(size_t i) const {
        Match best;
        const size_t left = size_ - i;
        const uint32_t maxLen = static_cast<uint32_t>(std::min<size_t>(MAX_MATCH, left));
        if (maxLen >= 3) {
            const int64_t limit = static_cast<int64_t>(i) - static_cast<int64_t>(window_);
            int32_t c = head_[hash3(src_ + i)];
            int chain = MAX_CHAIN;
            while (c >= 0 && c >= limit && chain-- > 0) {
                const uint8_t* cand = src_ + c;
                // A candidate can beat the best match only if it also agrees in the byte just
                // after it, so this test spares a full comparison. The index stays in range
                // because the search ends once the best reaches maxLen.
                if (cand[best.length] == src_[i + best.length]) {
                    const uint32_t len = matchLength(cand, src_ + i, maxLen);
                    if (len > best.length) {
                        best = Match{len, static_cast<uint32_t>(i - static_cast<size_t>(c))};
                        if (len == maxLen) break;
                    }
                }
                const int32_t next = prev_[static_cast<size_t>(c) & prevMask_];
                if (next >= c) break;
                c = next;
            }
            // A hash collision can leave a match of one or two bytes anywhere in the window. It is
            // dropped, since two-byte matches are held to 256 bytes and come from the pair table.
            if (best.length < 3) best = Match{};
        }
        if (best.length == 0 && maxLen >= 2) {
            const int32_t c = pairs_[hash2(src_ + i)];
            if (c >= 0 && i - static_cast<size_t>(c) <= PAIR_MAX_DISTANCE && src_[c] == src_[i] &&
                src_[c + 1] == src_[i + 1]) {
                best = Match{2, static_cast<uint32_t>(i - static_cast<size_t>(c))};
            }
        }
        return best;
    }

private:
    static uint32_t hash3(const uint8_t* p) {
        const uint32_t v = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        return (v * 2654435761u) >> (32 - HASH_BITS);
    }
    static uint32_t hash2(const uint8_t* p) {
        const uint32_t v = static_cast<uint32_t>(p[0]) << 8 | p[1];
        return (v * 2654435761u) >> (32 - PAIR_BITS);
    }
    // Both pointers have maxLen readable bytes (a lies before b in the source).
    static uint32_t matchLength(const uint8_t* a, const uint8_t* b, uint32_t maxLen) {
        uint32_t len = 0;
        while (len + 8 <= maxLen) {
            const uint64_t x = load64(a + len) ^ load64(b + len);
            if (x != 0) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                return len + static_cast<uint32_t>(__builtin_clzll(x)) / 8;
#else
                // The first byte in memory is the least significant here, so trailing zero bits
                // count equal bytes: a first difference in the fourth byte gives 24 to 31 zeros,
                // and dividing by 8 gives 3.
                return len + static_cast<uint32_t>(__builtin_ctzll(x)) / 8;
#endif
            }
            len += 8;
        }
        while (len < maxLen && a[len] == b[len]) ++len;
        return len;
    }

    const uint8_t* src_;
    size_t size_;
    uint32_t window_;
    size_t prevMask_;
    std::unique_ptr<int32_t[]> prev_;
    int32_t head_[1 << HASH_BITS];
    int32_t pairs_[1 << PAIR_BITS];
    size_t inserted_ = 0;
};

class TokenWriter {
public:
    TokenWriter(BitWriter& out, LiteralMode mode, uint32_t dictBits) : out_(out), coded_(mode == LiteralMode::Coded), dictBits_(dictBits) {}

    void literal(uint8_t b) {
        if (coded_) {
            const codes::Code c = codes::LITERAL_CODES[b];
            out_.put(static_cast<uint32_t>(c.bits) << 1, 1u + c.length);
        } else {
            out_.put(static_cast<uint32_t>(b) << 1, 9);
        }
    }

    // Joins the flag bit 1, the length field, the distance code and the low distance bits into one
    // value, which must fit the 32 bits put takes. The distance is sent less one: with 6
    // dictionary bits, distance 100 becomes 99, sent as code 1 and low bits 35, but for a length
    // of 2 as code 24 and low bits 3.
    void match(uint32_t length, uint32_t distance) {
        const LengthField lf = LENGTH_FIELDS[length];
        const uint32_t lowBits = length == 2 ? 2u : dictBits_;
        const uint32_t d = distance - 1;
        const codes::Code dc = codes::DISTANCE_CODES[d >> lowBits];
        uint32_t value = 1u | static_cast<uint32_t>(lf.bits) << 1;
        uint32_t count = 1u + lf.count;
        value |= static_cast<uint32_t>(dc.bits) << count;
        count += dc.length;
        value |= (d & ((1u << lowBits) - 1)) << count;
        count += lowBits;
        out_.put(value, count);
    }

    void end() {
        const LengthField lf = LENGTH_FIELDS[codes::END_LENGTH];
        out_.put(1u | static_cast<uint32_t>(lf.bits) << 1, 1u + lf.count);
    }

private:
    BitWriter& out_;
    bool coded_;
    uint32_t dictBits_;
};

}  // namespace

Result implode(const uint8_t* source, size_t size, uint8_t* destination, size_t capacity, LiteralMode mode,
               size_t dictionarySize) {
    Result result;
    uint32_t dictBits;
    // dictBits is the number of low distance bits sent uncoded. The distance code covers the
    // remaining 64 steps: 1024 = 64 << 4.
    switch (dictionarySize) {
    case 1024: dictBits = 4; break;
    case 2048: dictBits = 5; break;
    case 4096: dictBits = 6; break;
    default: result.status = Status::BadHeader; return result;
    }
    if (mode != LiteralMode::Binary && mode != LiteralMode::Coded) {
        result.status = Status::BadHeader;
        return result;
    }
    // Without a buffer there is no room, so the call ends with OutputFull instead of writing
    // through the null pointer.
    if (destination == nullptr) capacity = 0;

    BitWriter bits(destination, capacity);
    bits.byte(static_cast<uint8_t>(mode));
    bits.byte(static_cast<uint8_t>(dictBits));
    TokenWriter tokens(bits, mode, dictBits);

    if (size > 0) {
        auto finder = std::make_unique<MatchFinder>(source, size, static_cast<uint32_t>(dictionarySize));
        size_t i = 0;
        finder->insertUpTo(0);
        Match cur = finder->find(0);
        // At the top of each round, cur is the match for position i and the positions before i
        // have been inserted.
        while (i < size) {
            if (bits.full()) break;
            if (cur.length < 2) {
                tokens.literal(source[i]);
                ++i;
                finder->insertUpTo(i);
                if (i < size) cur = finder->find(i);
                continue;
            }
            if (cur.length < LAZY_LIMIT && i + 1 < size) {
                finder->insertUpTo(i + 1);
                const Match next = finder->find(i + 1);
                // A longer match one byte later is worth a literal now: 3 bytes at i lose to 4 at
                // i + 1. The winner becomes cur and is weighed against its own successor in the
                // next round. On a tie the earlier match is taken.
                if (next.length > cur.length) {
                    tokens.literal(source[i]);
                    ++i;
                    cur = next;
                    continue;
                }
            }
            tokens.match(cur.length, cur.distance);
            i += cur.length;
            finder->insertUpTo(i);
            if (i < size) cur = finder->find(i);
        }
    }
    tokens.end();
    bits.finish();
    result.produced = bits.size();
    result.consumed = size;
    result.status = bits.full() ? Status::OutputFull : Status::Ok;
    return result;
}

}  // namespace platform::dcl
