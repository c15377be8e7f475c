#pragma once
// Animated cursor files (".ani"): a RIFF "ACON" form with an "anih" header,
// optional "rate" and "seq " step tables and a "fram" list of "icon" chunks,
// each a small icon or cursor file with one or more device-independent
// bitmaps. Everything read is bounds-checked; a file that does not hold
// together is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input_backend.h"

// Limits that no cursor comes near; beyond them a file is refused.
constexpr uint32_t CURSOR_MAX_FRAMES = 64;
constexpr uint32_t CURSOR_MAX_STEPS = 1024;
constexpr int32_t CURSOR_MAX_SIZE = 256;
constexpr size_t CURSOR_MAX_FILE_BYTES = 1u << 20;

// Decodes an ".ani" file held in memory; false (with *error set) when it is
// not one or is damaged.
bool readAnimatedCursor(const uint8_t* data, size_t size, platform::CursorAnimation* out, std::string* error);

// Reads and decodes the file at path.
bool loadAnimatedCursorFile(const std::string& path, platform::CursorAnimation* out, std::string* error);

// One icon or cursor file (the content of an "icon" chunk): its first image.
bool readIconImage(const uint8_t* data, size_t size, platform::CursorImage* out, std::string* error);
