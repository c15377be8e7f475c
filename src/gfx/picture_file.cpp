#include "gfx/picture_file.h"

#include <cstdint>

#include "platform/bytes.h"

bool checkPictureFile(const uint8_t* data, size_t size, PictureSize* out) {
    *out = PictureSize{};
    if (data == nullptr || size <= PICTURE_HEAD_BYTES) return false;
    platform::ByteReader in(data, size);
    const uint32_t width = in.u32();
    const uint32_t height = in.u32();
    if (!in.ok() || width == 0 || width > INT32_MAX || height > INT32_MAX) return false;
    if (validateImageStream(StreamEncoding::Colour16, data + PICTURE_HEAD_BYTES, size - PICTURE_HEAD_BYTES,
                            static_cast<int32_t>(width)) != StreamCheck::Ok)
        return false;
    out->width = width;
    out->height = height;
    return true;
}
