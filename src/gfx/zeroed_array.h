#pragma once
// A fixed array of plain records taken zeroed from the system: its pages
// cost nothing until they are written, so a large table that a process
// never uses does not count against it.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "records whose all-zero bytes are their start values");

public:
    explicit ZeroedArray(size_t count) : data_(static_cast<T*>(std::calloc(count, sizeof(T)))), count_(count) {
        if (data_ == nullptr) throw std::bad_alloc();
    }
    ~ZeroedArray() { std::free(data_); }
    ZeroedArray(const ZeroedArray&) = delete;
    ZeroedArray& operator=(const ZeroedArray&) = delete;

    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return count_; }
    // Back to all zeros.
    void clear() { std::memset(static_cast<void*>(data_), 0, count_ * sizeof(T)); }

private:
    T* data_;
    size_t count_;
};
