// The picture pool: one buffer that screens fill with their pictures from
// the bottom and the help viewer from the top, so that both can coexist.
#include <cstdio>

#include "app/display.h"
#include "app/file_service.h"
#include "gfx/gfx_manager.h"
#include "gfx/picture_file.h"
#include "gfx/pixel_format.h"

namespace {

// Free numbers run from pictureCount to pictureTop inclusive. With a count of 3 and a top of 10,
// pictures 0-2 and 11 upwards are loaded, 3-10 are not.
bool isLoaded(const GfxManager& g, int32_t n) {
    if (n < 0 || n >= PICTURE_RECORDS) return false;
    return n < g.pictureCount || n > g.pictureTop;
}

}  // namespace

// Reads the current file into the pool at offset and checks it; its number
// of bytes, or 0 when it was refused.
int32_t GfxManager::storePicture(uint32_t offset, uint32_t bytes) {
    if (gFileService.openCurrentAndRead(pool_.get() + offset, bytes) == 0) return 0;
    gFileService.closeFile();
    // A short read would leave old pool bytes behind the new ones, so it counts as a failure.
    if (gFileService.bytesRead != bytes) return 0;
    PictureSize size;
    const char* why = nullptr;
    if (!checkPictureFile(pool_.get() + offset, bytes, &size, &why)) {
        std::fprintf(stderr, "nembrel: picture %s refused: %s\n", gFileService.currentPath(), why);
        return 0;
    }
    // The stream is checked as the file holds it and converted in place only once it has passed;
    // the 8 head bytes are sizes, not colours, and are skipped.
    if (gDisplay.pixelFormat == PIXEL_FORMAT_565)
        convertStreamTo565(pool_.get() + offset + PICTURE_HEAD_BYTES, bytes - PICTURE_HEAD_BYTES);
    return static_cast<int32_t>(bytes);
}

// Appends a picture to the bottom area and returns its number, or -1 with the records and the
// count unchanged. The record at pictureCount already holds the start offset, left there by the
// load before it.
int32_t GfxManager::loadPicture(const char* name) {
    // The record after the new picture keeps the end of the bottom area: it
    // must not be one of the top pictures.
    if (pictureCount < 0 || pictureCount + 1 > pictureTop) return -1;
    if (gFileService.buildPath(FOLDER_GFX, name) == 0) return -1;
    const int64_t size = gFileService.currentFileSize();
    const int64_t start = pictures[pictureCount].poolOffset;
    // topBytes of the record at pictureTop is the sum of all top pictures. In a pool of 10000
    // bytes with 3000 taken, the bottom area may grow up to and including an end at 7000. The
    // 64-bit sums keep a huge size from wrapping past the test.
    const int64_t topStart = static_cast<int64_t>(poolSize_) - pictures[pictureTop].topBytes;
    if (size <= 0 || start + size > topStart) return -1;
    if (storePicture(static_cast<uint32_t>(start), static_cast<uint32_t>(size)) == 0) return -1;
    storeInUse_ = true;
    PictureRecord& r = pictures[pictureCount];
    const uint8_t* file = pool_.get() + start;
    // The sizes are stored low byte first. The last byte is widened to unsigned before its shift,
    // so it cannot run into a sign bit.
    r.width = static_cast<uint32_t>(file[0] | (file[1] << 8) | (file[2] << 16)) | (static_cast<uint32_t>(file[3]) << 24);
    r.height = static_cast<uint32_t>(file[4] | (file[5] << 8) | (file[6] << 16)) | (static_cast<uint32_t>(file[7]) << 24);
    r.fileBytes = static_cast<uint32_t>(size);
    // When this record is also the one at pictureTop, it serves both areas: poolOffset ends the
    // bottom one, topBytes the top one. Both loaders then refuse further pictures.
    pictures[pictureCount + 1].poolOffset = static_cast<uint32_t>(start + size);
    ++pictureCount;
    // The count has gone up already, so the new number passes isLoaded while its form is built.
    buildPictureForm(pictureCount - 1);
    return pictureCount - 1;
}

// The counterpart of loadPicture: numbers count down from the last record, and each picture lies
// directly below the one loaded before it.
int32_t GfxManager::loadPictureFromTop(const char* name) {
    const int32_t t = pictureTop;
    // Top numbers stop above the record that ends the bottom area.
    if (t <= pictureCount || t >= PICTURE_RECORDS) return -1;
    if (gFileService.buildPath(FOLDER_GFX, name) == 0) return -1;
    const int64_t size = gFileService.currentFileSize();
    // With a pool of 10000, 3000 bytes taken at the top and a file of 500, the picture starts at
    // 6500. It may touch the end of the bottom area but not cross it.
    const int64_t place = static_cast<int64_t>(poolSize_) - pictures[t].topBytes - size;
    if (size <= 0 || place < pictures[pictureCount].poolOffset) return -1;
    if (storePicture(static_cast<uint32_t>(place), static_cast<uint32_t>(size)) == 0) return -1;
    storeInUse_ = true;
    PictureRecord& r = pictures[t];
    const uint8_t* file = pool_.get() + place;
    r.width = static_cast<uint32_t>(file[0] | (file[1] << 8) | (file[2] << 16)) | (static_cast<uint32_t>(file[3]) << 24);
    r.height = static_cast<uint32_t>(file[4] | (file[5] << 8) | (file[6] << 16)) | (static_cast<uint32_t>(file[7]) << 24);
    r.fileBytes = static_cast<uint32_t>(size);
    r.poolOffset = static_cast<uint32_t>(place);
    // The new total, 3500 in that example, also goes into the next free record, where both loaders
    // look for it.
    const uint32_t top = pictures[t].topBytes + static_cast<uint32_t>(size);
    r.topBytes = top;
    pictures[t - 1].topBytes = top;
    pictureTop = t - 1;
    buildPictureForm(t);
    return t;
}

// Gives up the top pictures by their numbers alone: the pool bytes stay until overwritten, but the
// old top numbers no longer count as loaded.
void GfxManager::resetTopPictures() {
    pictureTop = PICTURE_RECORDS - 1;
    pictures[PICTURE_RECORDS - 1].topBytes = 0;
}

// An empty file counts as absent.
int32_t GfxManager::pictureFileExists(const char* name) {
    if (gFileService.buildPath(FOLDER_GFX, name) == 0) return 0;
    return gFileService.currentFileSize() != 0 ? 1 : 0;
}

// The pointer leads into the shared pool, so it is good only until another picture is loaded over
// that place.
const uint8_t* GfxManager::pictureStream(int32_t picture) const {
    if (!isLoaded(*this, picture)) return nullptr;
    return pool_.get() + pictures[picture].poolOffset + PICTURE_HEAD_BYTES;
}

StreamBytes GfxManager::pictureBytes(int32_t picture) const {
    const uint8_t* s = pictureStream(picture);
    if (s == nullptr) return StreamBytes();
    const std::vector<uint8_t>& form = pictureForms_[picture];
    // The subtraction cannot wrap, since loading refuses a file of 8 bytes or fewer. An empty form
    // is passed as null.
    return StreamBytes(s, pictures[picture].fileBytes - PICTURE_HEAD_BYTES,
                       BlitFormRef{form.empty() ? nullptr : form.data(), pictureFormControls_[picture]});
}

int32_t GfxManager::testPictureFlag(int32_t picture) {
    const uint8_t* s = pictureStream(picture);
    // A loaded picture's stream has its blank-line byte and at least one more.
    if (s == nullptr) return 0;
    return (s[1] & 0x80) != 0 ? 1 : 0;
}

// The cast keeps the value, because loading refuses a width above 1280.
int32_t GfxManager::pictureWidth(int32_t picture) const {
    return isLoaded(*this, picture) ? static_cast<int32_t>(pictures[picture].width) : 0;
}

int32_t GfxManager::pictureHeight(int32_t picture) const {
    return isLoaded(*this, picture) ? static_cast<int32_t>(pictures[picture].height) : 0;
}

void GfxManager::drawPicture(int32_t picture, int32_t x, int32_t y) {
    const uint8_t* s = pictureStream(picture);
    if (s == nullptr) return;
    blit16ClipX(x, y, pictureWidth(picture), pictureHeight(picture), pictureBytes(picture));
}

void GfxManager::drawPictureToAltTarget(int32_t picture, int32_t x, int32_t y) {
    const uint8_t* s = pictureStream(picture);
    if (s == nullptr) return;
    // The target is switched for this one blit and put back, so that later drawing goes where it
    // did before.
    const int32_t held = target;
    target = altTarget;
    blit16(x, y, pictureWidth(picture), pictureHeight(picture), pictureBytes(picture));
    target = held;
}

void GfxManager::drawPictureTranslucentToAltTarget(int32_t picture, int32_t x, int32_t y, int32_t level) {
    const uint8_t* s = pictureStream(picture);
    // Levels run from 0 to 31; another value draws nothing instead of being clamped.
    if (s == nullptr || level < 0 || level >= 32) return;
    const int32_t held = target;
    target = altTarget;
    blit16Translucent(x, y, pictureWidth(picture), pictureHeight(picture), pictureBytes(picture), level, 0);
    target = held;
}
