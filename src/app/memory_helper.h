#pragma once
// Filling and copying memory, and cutting file names at their extension.
#include <cstddef>
#include <cstdint>

class MemoryHelper {
public:
    // Counts are in bytes; a count of 0 or less does nothing.
    static void fillBytes(int32_t count, uint8_t value, void* destination);
    // Writes the 16-bit value over count bytes (an odd last byte is left).
    static void fill16(int32_t count, uint16_t value, void* destination);
    // Copies forward; the areas do not overlap.
    static void copyBytes(int32_t count, const void* source, void* destination);
    // A 16-bit word and a byte, such as a packet's 3-byte due tick.
    static void copyThreeBytes(const void* source, void* destination);
    // Copies name up to, not including, its first dot or its end, into a
    // destination of capacity bytes; the copy is cut to capacity - 1 and
    // always ended. Returns the number of characters copied.
    static size_t copyToDot(const char* name, char* destination, size_t capacity);
    // name up to its first dot, then "." and the extension. When that does
    // not fit capacity bytes the destination becomes "" and the result is
    // false.
    static bool replaceExtension(const char* name, char* destination, size_t capacity, const char* extension);
};

extern MemoryHelper gMemoryHelper;
