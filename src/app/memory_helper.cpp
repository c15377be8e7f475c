/*
 * Stateless byte and string helpers. The counted fills and copies turn away null pointers and
 * counts too small to act on before a signed count is cast to size_t, where a negative one would
 * become huge. The two name functions cut at the first dot and keep their result within the given
 * capacity.
 */
#include "app/memory_helper.h"

#include <cstring>

MemoryHelper gMemoryHelper;

void MemoryHelper::fillBytes(int32_t count, uint8_t value, void* destination) {
    if (count <= 0 || destination == nullptr) return;
    std::memset(destination, value, static_cast<size_t>(count));
}

void MemoryHelper::fill16(int32_t count, uint16_t value, void* destination) {
    if (count <= 1 || destination == nullptr) return;
    auto* out = static_cast<uint8_t*>(destination);
    // Little-endian words, whatever the host's order.
    uint8_t low = static_cast<uint8_t>(value);
    uint8_t high = static_cast<uint8_t>(value >> 8);
    // Equal halves, as in 0 or 0xFFFF, make byte order irrelevant, so one memset will do; count &
    // ~1 turns 7 into 6 to spare the odd last byte.
    if (low == high) {
        std::memset(out, low, static_cast<size_t>(count & ~1));
        return;
    }
    for (int32_t i = 0; i + 1 < count; i += 2) {
        out[i] = low;
        out[i + 1] = high;
    }
}

void MemoryHelper::copyBytes(int32_t count, const void* source, void* destination) {
    if (count <= 0 || source == nullptr || destination == nullptr) return;
    std::memcpy(destination, source, static_cast<size_t>(count));
}

void MemoryHelper::copyThreeBytes(const void* source, void* destination) { std::memcpy(destination, source, 3); }

size_t MemoryHelper::copyToDot(const char* name, char* destination, size_t capacity) {
    if (destination == nullptr || capacity == 0) return 0;
    size_t n = 0;
    if (name != nullptr) {
        // n + 1 keeps one byte free for the terminator.
        while (n + 1 < capacity && name[n] != '\0' && name[n] != '.') {
            destination[n] = name[n];
            ++n;
        }
    }
    destination[n] = '\0';
    return n;
}

bool MemoryHelper::replaceExtension(const char* name, char* destination, size_t capacity, const char* extension) {
    if (destination == nullptr || capacity == 0) return false;
    destination[0] = '\0';
    if (name == nullptr || extension == nullptr) return false;
    size_t stem = std::strcspn(name, ".");
    size_t ext = std::strlen(extension);
    // The 1 is the dot, and >= leaves room for the terminator: "map.dat" with "bak" needs 3 + 1 +
    // 3 characters, so capacity 7 fails and 8 fits.
    if (stem + 1 + ext >= capacity) return false;
    std::memcpy(destination, name, stem);
    destination[stem] = '.';
    std::memcpy(destination + stem + 1, extension, ext + 1);
    return true;
}
