#pragma once
// A large buffer for one job (a file's bytes, a load's expanded blocks)
// taken straight from the system's pages and given back whole when it goes.
// The allocator would keep such a block in its heap once one of its size
// has been freed, and the pages of every load after it would stay with the
// process for good.
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform {

class PageBuffer {
public:
    PageBuffer() = default;
    ~PageBuffer() { release(); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    PageBuffer(PageBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          mapped_(std::exchange(other.mapped_, 0)) {}
    PageBuffer& operator=(PageBuffer&& other) noexcept {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            mapped_ = std::exchange(other.mapped_, 0);
        }
        return *this;
    }

    // Replaces the contents with `size` zero bytes; false, empty, when the
    // system has no pages for them.
    bool allocate(size_t size) {
        release();
        if (size == 0) return true;
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        data_ = static_cast<uint8_t*>(p);
        size_ = size;
        mapped_ = size;
        return true;
    }
    void release() {
        if (data_ != nullptr) munmap(data_, mapped_);
        data_ = nullptr;
        size_ = 0;
        mapped_ = 0;
    }

    // Keeps the first `size` bytes (at most those it holds) as the contents.
    void truncate(size_t size) {
        if (size < size_) size_ = size;
    }

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;
};

}  // namespace platform
