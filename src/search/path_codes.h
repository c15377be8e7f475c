#pragma once
// A walker's packed path: direction code i (0-7, in walking order) sits in
// byte i / 2, in the low nibble for even i and the high nibble for odd i.
// Writing an even code clears the whole byte; an odd one keeps the low nibble.
#include <cstdint>

// The walker's buffer holds 400 bytes.
constexpr int32_t PATH_CODE_LIMIT = 800;
constexpr int32_t PATH_BUFFER_BYTES = PATH_CODE_LIMIT / 2;

inline void writePathCode(uint8_t* buffer, int32_t i, int32_t code) {
    uint8_t& byte = buffer[i >> 1];
    if ((i & 1) == 0) {
        byte = static_cast<uint8_t>(code & 0x0F);
    } else {
        byte = static_cast<uint8_t>((byte & 0x0F) | ((code & 0x0F) << 4));
    }
}

// Changes one code and leaves its byte's other nibble alone.
inline void replacePathCode(uint8_t* buffer, int32_t i, int32_t code) {
    uint8_t& byte = buffer[i >> 1];
    const int32_t shift = (i & 1) * 4;
    byte = static_cast<uint8_t>((byte & ~(0x0F << shift)) | ((code & 0x0F) << shift));
}

inline int32_t readPathCode(const uint8_t* buffer, int32_t i) {
    const uint8_t byte = buffer[i >> 1];
    return (i & 1) == 0 ? (byte & 0x0F) : (byte >> 4);
}
