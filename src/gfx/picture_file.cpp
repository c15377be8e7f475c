/*
 * Vets a picture file held in memory before its pixels are used: the head's two sizes first, then
 * the stream against that width. Each reason is set before its test, so an early return leaves the
 * right one behind.
 */
#include "gfx/picture_file.h"

#include <cstdint>

#include "platform/bytes.h"

bool checkPictureFile(const uint8_t* data, size_t size, PictureSize* out, const char** why) {
    const char* unused = nullptr;
    // Pointing at a local lets the steps below write their reason without a null test.
    if (why == nullptr) why = &unused;
    *out = PictureSize{};
    *why = "shorter than its size and one byte";
    if (data == nullptr || size <= PICTURE_HEAD_BYTES) return false;
    platform::ByteReader in(data, size);
    const uint32_t width = in.u32();
    const uint32_t height = in.u32();
    *why = "a width of 0";
    if (!in.ok() || width == 0) return false;
    *why = "larger than 1280 x 1024";
    if (width > MAX_PICTURE_WIDTH || height > MAX_PICTURE_HEIGHT) return false;
    const StreamCheck check = validateImageStream(StreamEncoding::Colour16, data + PICTURE_HEAD_BYTES,
                                                  size - PICTURE_HEAD_BYTES, static_cast<int32_t>(width));
    *why = describeStreamCheck(check);
    if (check != StreamCheck::Ok) return false;
    *why = nullptr;
    out->width = width;
    out->height = height;
    return true;
}
