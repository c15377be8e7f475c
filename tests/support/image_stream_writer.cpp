/*
 * Turns a grid of cells into a run-length stream and back. The encoder drops clear rows at the top
 * and bottom and clear cells at the right, then covers each row with skips, fills and literal
 * runs, the last run carrying the end-of-line bit. The decoder starts from a grid that is all
 * clear and replays the control bytes, so a skip only moves the position.
 */
#include "support/image_stream_writer.h"

#include <algorithm>

#include "platform/bytes.h"

namespace support {

namespace {

// Values a literal run cannot hold: the zero pixel is 256, too big for a byte, and a packed index
// has only 6 bits. In Colour16 the value 256 is an ordinary colour, so nothing is forced there.
bool needsFill(StreamEncoding e, int32_t v) {
    if (e == StreamEncoding::Colour16) return false;
    return v == CELL_ZERO_PIXEL || (e == StreamEncoding::Packed6 && v >= 64);
}

// Palette fills give bit 4 to the zero-pixel flag, which leaves four bits for the length less one.
int32_t maxFill(StreamEncoding e) { return e == StreamEncoding::Colour16 ? 32 : 16; }

void writeFill(platform::ByteWriter& out, StreamEncoding e, int32_t v, int32_t n, bool endsLine) {
    uint8_t c = static_cast<uint8_t>(RUN_FILL | (endsLine ? RUN_ENDS_LINE : 0));
    if (e == StreamEncoding::Colour16) {
        out.u8(static_cast<uint8_t>(c | (n - 1)));
        out.u16(static_cast<uint16_t>(v));
    } else if (v == CELL_ZERO_PIXEL) {
        out.u8(static_cast<uint8_t>(c | PALETTE_FILL_ZERO | (n - 1)));
    } else {
        out.u8(static_cast<uint8_t>(c | (n - 1)));
        out.u8(static_cast<uint8_t>(v));
    }
}

void writeLiteral(platform::ByteWriter& out, StreamEncoding e, const int32_t* v, int32_t n, bool endsLine) {
    out.u8(static_cast<uint8_t>((endsLine ? RUN_ENDS_LINE : 0) | (n - 1)));
    if (e == StreamEncoding::Colour16) {
        for (int32_t i = 0; i < n; ++i) out.u16(static_cast<uint16_t>(v[i]));
    } else if (e == StreamEncoding::Palette8) {
        for (int32_t i = 0; i < n; ++i) out.u8(static_cast<uint8_t>(v[i]));
    } else {
        // Four 6-bit indices per three bytes, most significant bit first;
        // a short group keeps only the bytes its indices reach.
        uint32_t bits = 0;
        // Only the low `count` bits are still to be written; older ones may shift out of the top.
        // The indices 1, 2, 3, 4 become the bytes 04 20 C4.
        int32_t count = 0;
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < n; ++i) {
            bits = (bits << 6) | static_cast<uint32_t>(v[i] & 63);
            count += 6;
            while (count >= 8) {
                bytes.push_back(static_cast<uint8_t>(bits >> (count - 8)));
                count -= 8;
            }
        }
        // Leftover bits move to the top of a last byte, padded with zeros: a lone index 5 is
        // written as 0x14.
        if (count > 0) bytes.push_back(static_cast<uint8_t>(bits << (8 - count)));
        out.bytes(bytes.data(), bytes.size());
    }
}

}  // namespace

std::vector<uint8_t> encodeImageStream(StreamEncoding e, const std::vector<int32_t>& cells, int32_t w, int32_t h) {
    platform::ByteWriter out;
    auto rowClear = [&](int32_t y) {
        for (int32_t x = 0; x < w; ++x)
            if (cells[static_cast<size_t>(y) * w + x] != CELL_CLEAR) return false;
        return true;
    };
    // An image with no drawn cell leaves lastRow at -1, so the stream is just a zero blank count
    // and the end byte.
    int32_t lastRow = h - 1;
    while (lastRow >= 0 && rowClear(lastRow)) --lastRow;
    int32_t blank = 0;
    while (blank < 255 && blank <= lastRow && rowClear(blank)) ++blank;
    out.u8(static_cast<uint8_t>(blank));
    for (int32_t y = blank; y <= lastRow; ++y) {
        const int32_t* row = &cells[static_cast<size_t>(y) * w];
        // Cells after the last drawn one need no skip, since ending the line leaves them clear.
        int32_t end = w;
        while (end > 0 && row[end - 1] == CELL_CLEAR) --end;
        if (end == 0) {
            out.u8(STREAM_END_LINE);
            continue;
        }
        int32_t x = 0;
        while (x < end) {
            if (row[x] == CELL_CLEAR) {
                // A skip of 126 gives the byte 0xFD; longer ones would give 0xFE and 0xFF, the end
                // codes that solidPicture writes. A gap of 200 becomes 126 and 74. The cell before
                // `end` is drawn, so a skip never has to end the line.
                int32_t n = 0;
                while (x + n < end && row[x + n] == CELL_CLEAR && n < 126) ++n;
                out.u8(static_cast<uint8_t>(0x80 | (n - 1)));
                x += n;
                continue;
            }
            int32_t same = 1;
            while (x + same < end && row[x + same] == row[x] && same < maxFill(e)) ++same;
            // A pair of equal cells is left to a literal run, but a forced value becomes a fill
            // even when it stands alone.
            if (same >= 3 || needsFill(e, row[x])) {
                writeFill(out, e, row[x], same, x + same == end);
                x += same;
                continue;
            }
            // A literal run up to the next clear cell, forced fill or repeat.
            int32_t n = 0;
            while (x + n < end && n < 32 && row[x + n] != CELL_CLEAR && !needsFill(e, row[x + n])) {
                // Stops before three equal cells so that the next pass makes them a fill. The test
                // is left out at n == 0, so the run takes at least one cell and the row always
                // moves on.
                if (n > 0 && x + n + 2 < end && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]) break;
                ++n;
            }
            writeLiteral(out, e, row + x, n, x + n == end);
            x += n;
        }
    }
    out.u8(STREAM_END_IMAGE);
    return out.buffer();
}

std::vector<int32_t> decodeImageStream(StreamEncoding e, const uint8_t* data, size_t bytes, int32_t w, int32_t h) {
    std::vector<int32_t> cells(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), CELL_CLEAR);
    platform::ByteReader in(data, bytes);
    int32_t y = in.u8();
    int32_t x = 0;
    auto put = [&](int32_t v) {
        // Rows past h are still read to keep the stream in step, but not stored. The blank count
        // alone may already put y there.
        if (y < h) cells[static_cast<size_t>(y) * w + x] = v;
        ++x;
    };
    while (in.ok()) {
        const uint8_t c = in.u8();
        if (!in.ok()) break;
        if (c == STREAM_END_IMAGE) return cells;
        if (c == STREAM_END_LINE) {
            ++y;
            x = 0;
            continue;
        }
        const int32_t n = c >= 0x80 ? skipLength(c) : runLength(e, c);
        // The whole run is measured before any cell is stored, which keeps x inside the row in
        // `put`.
        if (x + n > w) return {};
        if (c >= 0x80) {
            x += n;
            continue;
        }
        if ((c & RUN_FILL) != 0) {
            int32_t v;
            if (e == StreamEncoding::Colour16)
                v = in.u16();
            else
                v = (c & PALETTE_FILL_ZERO) != 0 ? CELL_ZERO_PIXEL : in.u8();
            for (int32_t i = 0; i < n; ++i) put(v);
        } else if (e == StreamEncoding::Colour16) {
            for (int32_t i = 0; i < n; ++i) put(in.u16());
        } else if (e == StreamEncoding::Palette8) {
            for (int32_t i = 0; i < n; ++i) put(in.u8());
        } else {
            // Each packed run starts on a fresh byte, so the bits left over are dropped with these
            // variables. Two indices read two bytes and leave four padding bits.
            uint32_t bits = 0;
            int32_t count = 0;
            for (int32_t i = 0; i < n; ++i) {
                while (count < 6) {
                    bits = (bits << 8) | in.u8();
                    count += 8;
                }
                put(static_cast<int32_t>((bits >> (count - 6)) & 63));
                count -= 6;
            }
        }
        if ((c & RUN_ENDS_LINE) != 0) {
            ++y;
            x = 0;
        }
    }
    // Only the end-of-image byte makes a stream complete; data that runs out before it gives an
    // empty result.
    return {};
}

}  // namespace support
