/*
 * Lays a picture out as width, height and then the stream bytes; a cell grid is first run through
 * the 16-bit encoder and takes the same route. Nothing checks the stream against the size.
 */
#include "support/picture_writer.h"

#include "platform/bytes.h"
#include "support/image_stream_writer.h"

namespace support {

std::vector<uint8_t> writeTgx(int32_t w, int32_t h, const std::vector<int32_t>& cells) {
    return writeTgxWithStream(static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                              encodeImageStream(StreamEncoding::Colour16, cells, w, h));
}

std::vector<uint8_t> writeTgxWithStream(uint32_t w, uint32_t h, const std::vector<uint8_t>& stream) {
    platform::ByteWriter out;
    out.u32(w);
    out.u32(h);
    out.bytes(stream.data(), stream.size());
    return std::move(out.buffer());
}

}  // namespace support
