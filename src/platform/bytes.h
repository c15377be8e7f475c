#pragma once
// Bounds-checked readers and writers of little-endian binary data. Every
// parser of a file or packet reads through these: a read past the end
// yields zeros and marks the reader failed, so a parser checks ok() once at
// the end of a record instead of after every field.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - pos_; }
    const uint8_t* data() const { return data_; }
    const uint8_t* current() const { return data_ + pos_; }

    bool has(size_t n) const { return n <= size_ - pos_; }

    bool seek(size_t position) {
        if (position > size_) return fail();
        pos_ = position;
        return true;
    }
    bool skip(size_t n) {
        if (!has(n)) return fail();
        pos_ += n;
        return true;
    }

    uint8_t u8() {
        if (!has(1)) return static_cast<uint8_t>(fail());
        return data_[pos_++];
    }
    uint16_t u16() {
        if (!has(2)) return static_cast<uint16_t>(fail());
        uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t u32() {
        if (!has(4)) return static_cast<uint32_t>(fail());
        uint32_t v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
                     (static_cast<uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    int8_t i8() { return static_cast<int8_t>(u8()); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // Copies n bytes; on a short read the destination is zero-filled.
    bool bytes(void* out, size_t n) {
        if (!has(n)) {
            if (n != 0) std::memset(out, 0, n);
            return fail();
        }
        if (n != 0) std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }

    // A view of the next n bytes, or nullptr (and failed) when they are not there.
    const uint8_t* view(size_t n) {
        if (!has(n)) {
            fail();
            return nullptr;
        }
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }

    bool fail() {
        ok_ = false;
        pos_ = size_;
        return false;
    }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Big-endian reader, for the animation-script byte code.
class BigEndianReader {
public:
    BigEndianReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }
    bool has(size_t n) const { return n <= size_ - pos_; }
    bool seek(size_t position) {
        if (position > size_) return fail();
        pos_ = position;
        return true;
    }
    uint8_t u8() {
        if (!has(1)) return static_cast<uint8_t>(fail());
        return data_[pos_++];
    }
    uint16_t u16() {
        if (!has(2)) return static_cast<uint16_t>(fail());
        uint16_t v = static_cast<uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    bool fail() {
        ok_ = false;
        pos_ = size_;
        return false;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Little-endian writer into a buffer of fixed size, for records built where
// nothing may be allocated: a write that would pass the end writes nothing
// and marks the writer failed.
class SpanWriter {
public:
    SpanWriter(void* data, size_t size) : data_(static_cast<uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }
    size_t position() const { return pos_; }

    void u8(uint8_t v) {
        if (room(1)) data_[pos_++] = v;
    }
    void u16(uint16_t v) {
        if (!room(2)) return;
        data_[pos_++] = static_cast<uint8_t>(v);
        data_[pos_++] = static_cast<uint8_t>(v >> 8);
    }
    void u32(uint32_t v) {
        if (!room(4)) return;
        for (int i = 0; i < 4; ++i) data_[pos_++] = static_cast<uint8_t>(v >> (8 * i));
    }
    void bytes(const void* p, size_t n) {
        if (n == 0 || !room(n)) return;
        std::memcpy(data_ + pos_, p, n);
        pos_ += n;
    }

private:
    bool room(size_t n) {
        if (ok_ && n <= size_ - pos_) return true;
        ok_ = false;
        return false;
    }

    uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Growing little-endian writer. The record images of the state checks are
// written many thousand times a round, so a write does not go byte by byte
// through the vector: the vector grows ahead of the writes (its slack kept
// zeroed) and the bytes go straight into it; buffer() and size() give
// exactly what was written, and a change through buffer() is seen by the
// next write.
class ByteWriter {
public:
    std::vector<uint8_t>& buffer() {
        settle();
        return out_;
    }
    const std::vector<uint8_t>& buffer() const {
        settle();
        return out_;
    }
    size_t size() const { return ahead_ ? used_ : out_.size(); }

    void u8(uint8_t v) { *room(1) = v; }
    void u16(uint16_t v) {
        uint8_t* p = room(2);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    void u32(uint32_t v) {
        uint8_t* p = room(4);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
    void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void bytes(const void* p, size_t n) {
        if (n == 0) return;
        std::memcpy(room(n), p, n);
    }
    void zeros(size_t n) {
        if (n == 0) return;
        std::memset(room(n), 0, n);
    }
    // Writes a fixed-size text field: the string, then zeros to the size.
    void fixedText(const char* text, size_t fieldSize) {
        size_t n = text == nullptr ? 0 : strnlen(text, fieldSize);
        bytes(text, n);
        zeros(fieldSize - n);
    }
    void patchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }

private:
    // The next n bytes of the image, in the vector.
    uint8_t* room(size_t n) {
        if (!ahead_) {
            used_ = out_.size();
            ahead_ = true;
        }
        if (out_.size() - used_ < n) grow(n);
        uint8_t* p = out_.data() + used_;
        used_ += n;
        return p;
    }
    void grow(size_t n) {
        const size_t doubled = out_.size() * 2 + 64;
        out_.resize(used_ + n > doubled ? used_ + n : doubled);
    }
    // The vector cut back to what was written.
    void settle() const {
        if (!ahead_) return;
        out_.resize(used_);
        ahead_ = false;
    }

    mutable std::vector<uint8_t> out_;
    mutable size_t used_ = 0;
    // The vector holds slack past used_; otherwise its size is what was written.
    mutable bool ahead_ = false;
};

}  // namespace platform
