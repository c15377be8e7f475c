// The start-up sprite sets: loading them into slots 1-1023 with their global
// image numbers, their palettes, and what the rest of the engine asks of a
// loaded set.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/display.h"
#include "app/file_service.h"
#include "app/window_proc.h"
#include "content/sprite_set_names.h"
#include "gfx/current_path_keeper.h"
#include "gfx/draw_state.h"
#include "gfx/gfx_manager.h"
#include "gfx/landscape_theme.h"
#include "gfx/pixel_format.h"
#include "gfx/text_drawer.h"
#include "gfx/tile_cache.h"
#include "platform/events.h"

namespace {

// The start-up slot shaded with the terrain's 50 steps.
constexpr int32_t TERRAIN_STARTUP_SLOT = 39;

// A sprite-set file larger than this is not read at all.
constexpr int32_t SET_FILE_BYTE_LIMIT = 256 * 1024 * 1024;

// getPalette hands this out for a set, palette number or variant it cannot serve, so its callers
// get 256 readable colours and not a null pointer.
const uint16_t BLACK_PALETTE[PALETTE_COLOURS] = {};
// The answer of getAttachPoint when the set, image or point is out of range; three values long
// because a point is stored as three words.
const int16_t NO_POINT[3] = {};

bool displayIs565() { return gDisplay.pixelFormat == PIXEL_FORMAT_565; }

// Which tall tops a tile image carries whole: the world draw draws the
// stream after the tile's diamond without checking it again.
uint8_t checkTallTops(const ImageEntry& entry, int32_t width) {
    // Each size test comes before its subtraction, so the unsigned length of the rest cannot wrap.
    // An image that ends exactly where the diamond ends has no tall top. The two bits are tested
    // separately and can both be set.
    uint8_t found = 0;
    const uint32_t full = TILE_PIXELS;
    const uint32_t half = HALF_TILE_PIXELS;
    if (entry.bytes > full &&
        validateImageStream(StreamEncoding::Palette8, entry.data + full, entry.bytes - full, width) == StreamCheck::Ok)
        found |= TALL_TOP_FULL;
    if (entry.bytes > half &&
        validateImageStream(StreamEncoding::Palette8, entry.data + half, entry.bytes - half, width) == StreamCheck::Ok)
        found |= TALL_TOP_HALF;
    return found;
}

// Converts in place, so each run of bytes may pass through here only once; installSet therefore
// skips repeated images, whose bytes were converted with the image they share.
void convertImageBytes(uint32_t kind, uint8_t* data, uint32_t bytes, uint8_t contentFlag) {
    if (data == nullptr || bytes == 0) return;
    switch (kind) {
    case KIND_COLOUR_STREAM:
    case KIND_COLOUR_STREAM_PLAIN:
    case KIND_COLOUR_STREAM_ALT:
        convertStreamTo565(data, bytes);
        break;
    case KIND_PALETTE_IMAGE:
        // A palette image starts with 512 bytes of palette; anything shorter is left as it is,
        // which also keeps the subtraction below from wrapping.
        if (bytes < PALETTE_BYTES) return;
        convertPixelsTo565(data, PALETTE_BYTES);
        if (contentFlag != 0) convertStreamTo565(data + PALETTE_BYTES, bytes - PALETTE_BYTES);
        break;
    case KIND_PIXELS: convertPixelsTo565(data, bytes); break;
    case KIND_KEYED_PIXELS: convertKeyedPixelsTo565(data, bytes); break;
    default: break;  // palette kinds: their palettes are converted instead
    }
}

void reportRefused(const char* path, const char* why) {
    std::fprintf(stderr, "nembrel: sprite set %s refused: %s\n", path, why);
}

// One waiting window event, so that the window keeps answering while the
// sets load. A quit is put back for the frame loop to see.
void pumpOneWindowEvent() {
    bool quit = false;
    pumpOneEvent(&quit);
    if (quit) platform::postQuit();
}

}  // namespace

// Reads the file named by the last buildPath call, so a caller must have built the path first. On
// success fileBytes_ holds the whole file; on every failure it is left empty.
bool GfxManager::readSetFile() {
    fileBytes_.clear();
    if (gFileService.openVariantAndRead(nullptr, 0, "gm2") == 0) return false;
    const int32_t size = gFileService.currentFileSize();
    // The size is tested while still signed, so a zero or negative size never reaches the resize
    // below.
    bool ok = size > 0 && size <= SET_FILE_BYTE_LIMIT;
    if (ok) {
        fileBytes_.resize(static_cast<size_t>(size));
        gFileService.readBytes(fileBytes_.data(), static_cast<uint32_t>(size));
        // A short read counts as a failure, so the parser is not given a buffer whose tail was
        // never filled.
        ok = gFileService.bytesRead == static_cast<uint32_t>(size);
    }
    gFileService.closeFile();
    if (!ok) fileBytes_.clear();
    return ok;
}

// Covers the ten head palettes and then the slot's palette buffer. After shading that buffer also
// holds the generated shades, so this must run after them and once per load.
void GfxManager::convertPalettesTo565(int32_t slot) {
    SpriteSet& set = sets_[static_cast<size_t>(slot)];
    for (auto& palette : set.palettes) convertPaletteTo565(palette);
    std::vector<uint16_t>& buffer = slotData_[static_cast<size_t>(slot)].palettes;
    for (size_t at = 0; at + PALETTE_COLOURS <= buffer.size(); at += PALETTE_COLOURS)
        convertPaletteTo565(buffer.data() + at);
}

// Installs a parsed file in a slot: numbers its images, copies their bytes to the buffer, and
// records which can be drawn. Both refusals come before clearSlot, so a refused call leaves the
// slot's contents as they were. The loop works through the images in ascending order, which
// repeated images depend on.
bool GfxManager::installSet(int32_t slot, const SpriteSetFile& file, LoadKind kind, uint16_t generatePalettes,
                            uint8_t* buffer, uint64_t capacity, const char** why) {
    const SpriteSet& head = file.head;
    const int32_t first = gImageTables.setFirstImage[slot];
    // A set with images needs a first number of at least 1, set by the caller beforehand. With
    // first 100 and a limit of 150, 50 images are accepted and 51 refused. An empty set passes
    // whatever its first number is.
    if (head.imageCount > 0 && (first < 1 || head.imageCount > imageNumberLimit(first) - first)) {
        *why = "more images than its range of image numbers holds";
        return false;
    }
    uint64_t extent = 0;
    // The plan has one entry per image, and its total extent is held in 64 bits and compared with
    // the capacity before a single byte is copied.
    planImageCopies(file, &plan_, &extent);
    if (extent > capacity) {
        *why = "its images need more room than its buffer has";
        return false;
    }

    storeInUse_ = true;
    clearSlot(slot);
    SpriteSet& set = sets_[static_cast<size_t>(slot)];
    set = head;
    SlotData& own = slotData_[static_cast<size_t>(slot)];
    own.palettes.resize(static_cast<size_t>(head.paletteCount) * PALETTE_COLOURS);
    // The colours are joined from single bytes, low byte first, so the file data needs no
    // alignment.
    for (size_t i = 0; i < own.palettes.size(); ++i)
        own.palettes[i] = static_cast<uint16_t>(file.extraPalettes[2 * i] | (file.extraPalettes[2 * i + 1] << 8));
    if (file.points != nullptr) {
        own.points.resize(file.pointBytes / 2);
        for (size_t i = 0; i < own.points.size(); ++i)
            own.points[i] = static_cast<int16_t>(file.points[2 * i] | (file.points[2 * i + 1] << 8));
    }

    const bool palettes = isPaletteKind(head.kind);
    // A theme set is shaded whatever its kind or flag. A start-up set is shaded only when it is of
    // a palette kind and its flag is non-zero, and a cached set is not shaded here.
    const bool shade = kind == LoadKind::Theme || (kind == LoadKind::StartUp && palettes && generatePalettes != 0);
    if (shade) {
        // Shades come from the file's 5-5-5 colours, before any conversion.
        // At start-up only the stones-edge slot takes the terrain steps.
        const bool terrain = kind == LoadKind::Theme ? isTerrainShadeSlot(slot) : slot == TERRAIN_STARTUP_SLOT;
        if (terrain) generateTerrainShadePalettes(slot);
        else generateShadePalettes(slot);
    }
    const bool to565 = displayIs565();
    if (palettes && to565) convertPalettesTo565(slot);

    const SpriteFamily family = spriteFamily(head.kind);
    // A set without a family gets the 16-bit encoding here, but the drawable test below rules it
    // out before the encoding is used.
    const StreamEncoding encoding = familyEncoding(family);
    for (int32_t k = 0; k < head.imageCount; ++k) {
        const int32_t number = first + k;
        const ImageHeader header = file.imageHeader(k);
        ImageEntry& entry = gImageTables.images[number];
        int32_t drawWidth = header.width;
        // Cached images keep only their width and height, in a table that starts at
        // FIRST_CACHE_IMAGE. Those outside the 16-bit family are checked against the fixed cache
        // size and not their own width.
        if (kind == LoadKind::Cache) {
            gImageTables.cachedSizes[number - FIRST_CACHE_IMAGE] = {header.width, header.height};
            if (family != SpriteFamily::Colour16) drawWidth = CACHED_PALETTE_SPRITE_SIZE;
        } else {
            gImageTables.headers[number] = header;
        }
        const ImageCopy& c = plan_[static_cast<size_t>(k)];
        if (c.repeat) {
            // Parsing has made sure that a repeat has an image before it in the set, so the
            // previous number belongs to the same set. In a run of repeats each takes over what
            // its predecessor just received, so all of them end at the same bytes.
            const ImageEntry& previous = gImageTables.images[number - 1];
            entry.data = previous.data;
            entry.bytes = previous.bytes;
        } else {
            uint8_t* to = buffer + c.dest;
            if (c.bytes != 0) std::memcpy(to, file.pixels + c.source, c.bytes);
            entry.data = to;
            entry.bytes = c.bytes;
            // Conversion comes before the stream check below, so the check sees the bytes in the
            // form in which they will be drawn.
            if (to565) convertImageBytes(head.kind, to, c.bytes, header.contentFlag);
        }
        // The entry points draw only what is known to be a whole stream for
        // the width they pass.
        entry.drawable = 0;
        // Any form left from an earlier image with this number is dropped here; 16-bit sets get
        // theirs after the loop, once all the bytes are in place.
        entry.form = nullptr;
        entry.formControls = 0;
        if (family != SpriteFamily::None && drawWidth > 0 &&
            validateImageStream(encoding, entry.data, entry.bytes, drawWidth) == StreamCheck::Ok)
            entry.drawable = static_cast<uint8_t>(static_cast<uint8_t>(encoding) + 1);
        entry.tallTop = 0;
        // Only palette sets can carry a tall top, and the draw flag above does not matter for it:
        // the stream after the diamond is checked separately.
        if (family == SpriteFamily::Palette && header.contentFlag != 0 && header.width > 0)
            entry.tallTop = checkTallTops(entry, header.width);
    }
    if (family == SpriteFamily::Colour16) buildSlotForms(slot, first, head.imageCount, plan_);
    // Start-up sets share one image area, so only they move its fill mark; the other load kinds
    // leave it alone. The mark moves only after everything has succeeded, so a refused set takes
    // up no room.
    if (kind == LoadKind::StartUp) imageBytesUsed += static_cast<int32_t>(extent);
    return true;
}

// Before each check, why is set to the reason that applies if that check fails, so an early return
// needs no further work. After success it is null.
bool GfxManager::loadSpriteSetFromBytes(int32_t slot, const uint8_t* data, size_t size, uint16_t generatePalettes,
                                        const char** why) {
    const char* unused = nullptr;
    if (why == nullptr) why = &unused;
    *why = "no start-up slot";
    if (slot < 1 || slot >= FIRST_CACHE_SLOT) return false;
    storeInUse_ = true;
    // The old contents go before the new bytes are looked at, so a refused file leaves the slot
    // cleared and not still holding the earlier set.
    clearSlot(slot);
    SpriteSetFile file;
    SetFileCheck check = parseSpriteSetFile(data, size, &file);
    *why = describeSetFileCheck(check);
    if (check != SetFileCheck::Ok) return false;
    // The pixel data is read through a buffer of the pool's size.
    *why = "more pixel data than the picture pool holds";
    if (file.head.pixelDataSize > poolSize_) return false;
    // A negative fill mark counts as 0. With a budget of 1000 bytes and 300 used, the set is
    // copied from byte 300 on and may take up to 700.
    const uint32_t used = static_cast<uint32_t>(std::max(imageBytesUsed, 0));
    *why = "its images do not fit the image area";
    if (used > imageBudget_) return false;
    if (!installSet(slot, file, LoadKind::StartUp, generatePalettes, imageArea_.get() + used, imageBudget_ - used,
                    why)) {
        clearSlot(slot);
        return false;
    }
    *why = nullptr;
    return true;
}

// Loads one named set during start-up. A file that cannot be found or read leaves the slot cleared
// without a message, while one that was read but refused is reported. The progress display moves
// on in either case, as long as a set count is known.
void GfxManager::loadSpriteSet(int32_t slot, const char* name, uint16_t generatePalettes) {
    pumpOneWindowEvent();
    if (slot < 1 || slot >= FIRST_CACHE_SLOT) return;
    clearSlot(slot);
    if (gFileService.buildPath(FOLDER_GM, name) != 0 && readSetFile()) {
        const char* why = nullptr;
        if (!loadSpriteSetFromBytes(slot, fileBytes_.data(), fileBytes_.size(), generatePalettes, &why))
            reportRefused(gFileService.currentPath(), why);
    }
    fileBytes_.clear();
    if (loadingSetCount > 0) drawLoadingProgress(slot, loadingSetCount + 80);
}

// Fills the slots from 1 upwards in the order of the names; the list ends at a null pointer or at
// the word "null". The flags, when given, run parallel to the names, so they need as many entries.
void GfxManager::loadAllSpriteSets(const char* const* names, const int16_t* flags) {
    if (names == nullptr) return;
    int32_t count = 0;
    // At most the slots below the cache.
    while (count < FIRST_CACHE_SLOT - 1 && names[count] != nullptr && std::strcmp(names[count], "null") != 0) ++count;
    // Everything loaded before goes: the image-data area is refilled from
    // its start.
    storeInUse_ = true;
    std::fill(std::begin(absentImageAsked), std::end(absentImageAsked), uint16_t{0});
    for (int32_t s = 1; s < FIRST_CACHE_SLOT; ++s) {
        clearSlot(s);
        gImageTables.setFirstImage[s] = 0;
    }
    gImageTables.clearImages(1, FIRST_CACHE_IMAGE - 1);
    // The theme buffers are released after the image entries are cleared, and the current theme is
    // set to -1 along with them.
    for (auto& b : themeBuffers_) b.reset();
    currentTheme = -1;

    // Only the pointer is kept, and readSetFrameData reads names through it later, so the array
    // must outlive this call.
    setNames_ = names;
    setNameCount_ = count;
    loadingSetCount = count;
    loadingBarShownWidth_ = -1;
    nextImage = 1;
    nextSet = 1;
    imageBytesUsed = 0;
    for (int32_t k = 0; k < count; ++k) {
        // installSet reads this number, so it must be set before the load. If set 1 holds 3 images
        // they take numbers 1 to 3 and set 2 starts at 4. The slot advances even when a load
        // fails, so a later set keeps the slot its place in the list gives it.
        gImageTables.setFirstImage[nextSet] = nextImage;
        loadSpriteSet(nextSet, names[k], flags != nullptr ? static_cast<uint16_t>(flags[k]) : 0);
        nextImage += sets_[static_cast<size_t>(nextSet)].imageCount;
        ++nextSet;
    }
    // The font set's images are divided evenly by five: 500 images give 100, and a remainder is
    // dropped. This has to wait until the font set is loaded.
    gTextDrawer.glyphsPerSize = sets_[SET_FONT_PLAIN].imageCount / 5;
}

// Inserting a list equal to one already kept yields the kept one, so sets with the same frame list
// share a single copy.
const std::vector<uint16_t>* GfxManager::keepFrameList(std::vector<uint16_t> list) {
    return &*keptFrameLists_.insert(std::move(list)).first;
}

// Reads only the frame list and a few head fields, without installing images, so it works before
// the start-up load. out is written only when the result is true.
bool GfxManager::readSetFrameData(int32_t set, SetFrameData* out) {
    // The animation definitions are built before the start-up load; until
    // it has installed its table the program's own names the files.
    const char* const* names = setNames_ != nullptr ? setNames_ : spriteSetNames() + 1;
    const int32_t count = setNames_ != nullptr ? setNameCount_ : STARTUP_SET_COUNT;
    if (out == nullptr || set < 1 || set > count) return false;
    const CurrentPathKeeper keeper;
    if (gFileService.buildPath(FOLDER_GM, names[set - 1]) == 0 || !readSetFile()) return false;
    SpriteSet head;
    const uint8_t* list = nullptr;
    const SetFileCheck check = locateFrameList(fileBytes_.data(), fileBytes_.size(), &head, &list);
    if (check != SetFileCheck::Ok) {
        std::fprintf(stderr, "nembrel: frame list of sprite set %s refused: %s\n", gFileService.currentPath(),
                     describeSetFileCheck(check));
    }
    // A file with an empty frame list gives false without a message; only a failed check is
    // reported.
    const bool found = check == SetFileCheck::Ok && head.frameListLength > 0;
    if (found) {
        storeInUse_ = true;
        std::vector<uint16_t> words(static_cast<size_t>(head.frameListLength));
        for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(list[2 * i] | (list[2 * i + 1] << 8));
        const std::vector<uint16_t>* kept = keepFrameList(std::move(words));
        slotData_[static_cast<size_t>(set)].frameList = kept;
        // This points into the kept copy because fileBytes_, where the list was read from, is
        // cleared before returning.
        out->frameList = kept->data();
        out->frameListLength = head.frameListLength;
        out->frameDelay = head.frameDelay;
        out->directions = head.directions;
        out->layoutFlag = head.layoutFlag;
        out->imageCount = head.imageCount;
    }
    fileBytes_.clear();
    return found;
}

// Numbers 0 to 9 are head palettes, for which the variant is ignored; from 10 on they are looked
// up in the slot's buffer. The result points into the slot's own storage, which a load refills, so
// it should not be held across one.
const uint16_t* GfxManager::getPalette(int32_t n, int32_t variant) {
    const int32_t s = gDrawState.paletteSet;
    if (s < 0 || s >= SET_SLOT_COUNT) return BLACK_PALETTE;
    if (n >= 0 && n < HEAD_PALETTES) return sets_[static_cast<size_t>(s)].palettes[n];
    if (n < HEAD_PALETTES || variant < 0) return BLACK_PALETTE;
    const std::vector<uint16_t>& buffer = slotData_[static_cast<size_t>(s)].palettes;
    // Each variant is a block of 15 palettes. Number 12 with variant 2 gives 2 * 15 + 2 = 32,
    // which needs a buffer of at least 33 palettes, or 8448 colours. The 64-bit product cannot
    // overflow for a large variant.
    const int64_t index = static_cast<int64_t>(variant) * 15 + (n - HEAD_PALETTES);
    if ((index + 1) * PALETTE_COLOURS > static_cast<int64_t>(buffer.size())) return BLACK_PALETTE;
    return buffer.data() + index * PALETTE_COLOURS;
}

int32_t GfxManager::getSetOriginX(int32_t set) const { return setHead(set).setOriginX; }
int32_t GfxManager::getSetOriginY(int32_t set) const { return setHead(set).setOriginY; }

const int16_t* GfxManager::getAttachPoint(int32_t set, int32_t image, int32_t point) const {
    if (set < 0 || set >= SET_SLOT_COUNT) return NO_POINT;
    const SpriteSet& head = sets_[static_cast<size_t>(set)];
    const std::vector<int16_t>& points = slotData_[static_cast<size_t>(set)].points;
    if (image < 0 || image > head.imageCount || point < 0 || point >= head.pointsPerImage) return NO_POINT;
    // A point takes three words. With 4 points per image, point 1 of image 2 starts at (4 * 2 + 1)
    // * 3 = 27 and takes words 27 to 29; the check below compares that end with the words really
    // stored.
    const size_t at = (static_cast<size_t>(head.pointsPerImage) * static_cast<size_t>(image) +
                       static_cast<size_t>(point)) * 3;
    if (at + 3 > points.size()) return NO_POINT;
    return points.data() + at;
}

// The encoding comes from the slot, so the caller must name the slot that the image belongs to.
// The bytes change in place, and a repeated image shares them with its predecessor, so converting
// both would convert the same bytes twice.
void GfxManager::convertImageTo565(int32_t slot, int32_t imageNumber, uint32_t bytes) {
    if (!displayIs565() || slot < 0 || slot >= SET_SLOT_COUNT) return;
    if (imageNumber < 0 || imageNumber >= IMAGE_NUMBER_COUNT) return;
    const ImageEntry& entry = gImageTables.images[imageNumber];
    // Image numbers past the header table have no content flag and count as 0, so for a palette
    // image only the palette is converted.
    const uint8_t contentFlag = imageNumber < HEADER_NUMBER_COUNT ? gImageTables.headers[imageNumber].contentFlag : 0;
    convertImageBytes(sets_[static_cast<size_t>(slot)].kind, entry.data, std::min(bytes, entry.bytes), contentFlag);
}
