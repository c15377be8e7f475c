#pragma once
// The graphics engine: render targets, the image store with its sprite sets,
// the animation-set cache, the picture pool, the landscape theme, the sprite
// draw entry points and the screen-frame copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "gfx/image_tables.h"
#include "gfx/render_target.h"
#include "gfx/sprite_set_file.h"
#include "gfx/zeroed_array.h"

// Sizes of the program's own image-data area and picture pool.
constexpr uint32_t STANDARD_IMAGE_BUDGET = 37000000;
constexpr uint32_t STANDARD_POOL_SIZE = 10100000;
constexpr int32_t STANDARD_CACHE_BUDGET = 25000000;

constexpr int32_t PICTURE_RECORDS = 100;
constexpr int32_t CACHE_CHARACTERS = 40;  // characters 1-40
constexpr int32_t CACHE_ACTIONS = 100;    // actions or clips 0-99
// The cache keeps this much room under its budget before it loads without
// evicting.
constexpr int32_t CACHE_HEADROOM = 500000;
constexpr uint8_t NO_EVENT_FRAME = 255;
// Marks of a cache slot.
constexpr uint16_t CACHE_PINNED = 1;
constexpr uint16_t CACHE_USED_THIS_TICK = 2;
// The width and height at which palette and packed images of cache slots
// are drawn.
constexpr int32_t CACHED_PALETTE_SPRITE_SIZE = 150;

struct PictureRecord {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t poolOffset = 0;  // bottom pictures: the record after the last holds the bottom's end
    uint32_t topBytes = 0;    // bytes of the top area up to and including this picture
    uint32_t fileBytes = 0;   // bytes of the file in the pool
};

// What a request for a cached animation set tells its caller.
struct CachedSetInfo {
    const uint16_t* frameList = nullptr;
    int32_t frameListLength = 0;
    int32_t directions = 0;
    int32_t layoutFlag = 0;
    int32_t frameDelay = 0;
    int32_t imageCount = 0;
};

// The frame data of a start-up set's file, for an animation action.
struct SetFrameData {
    const uint16_t* frameList = nullptr;
    int32_t frameListLength = 0;
    int32_t frameDelay = 0;
    int32_t directions = 0;
    int32_t layoutFlag = 0;
    int32_t imageCount = 0;
};

class GfxManager {
public:
    GfxManager(uint32_t imageBudget, uint32_t poolSize, uint32_t workSize);
    ~GfxManager();
    GfxManager(const GfxManager&) = delete;
    GfxManager& operator=(const GfxManager&) = delete;

    // 0 after a good construction; 1 the image-data area or the pool could
    // not be allocated; 2 or 3 the first or second work buffer.
    int32_t constructionError = 0;

    // Drawing fields (render_target.cpp).
    int32_t target = TARGET_BACK_BUFFER;      // RenderTarget of every blit
    int32_t altTarget = TARGET_DISPLAY;       // target of the clipping blitters
    uint16_t* targetBuffer = nullptr;         // buffer the last blitter drew into
    int32_t halfScale = 0;                    // 1 while the world view draws zoomed out
    int32_t backRowMin = 0;                   // back-buffer rows open to blits: min .. max - 1
    int32_t backRowMax = BACK_BUFFER_ROWS;
    int32_t screenRowMin = 0;                 // display-surface rows open to blits
    int32_t screenRowMax = 600;
    int32_t clipX1 = 0;                       // clip rectangle: columns x1 .. x2 - 1, rows y1 .. y2 - 1
    int32_t clipY1 = 0;
    int32_t clipX2 = 800;
    int32_t clipY2 = 600;
    int32_t blendTableBuilt = 0;

    // The start-up sets (sprite_store.cpp).
    int32_t imageBytesUsed = 0;
    int32_t nextImage = 0;  // first image number of the set being loaded, then of the next
    int32_t nextSet = 0;
    int32_t loadingSetCount = 0;  // names loaded by loadAllSpriteSets; the loading bar runs to this + 80
    // Per slot, the highest image a draw asked for past the set's end (0
    // none): a set short of the frames its draws read shows nothing there.
    // Cleared by loadAllSpriteSets; the data kit's tests read it.
    uint16_t absentImageAsked[SET_SLOT_COUNT] = {};
    int32_t frameLayout = 0;      // selected screen-frame layout + 1; 0 none

    // Pictures (picture_pool.cpp).
    PictureRecord pictures[PICTURE_RECORDS];
    int32_t pictureCount = 0;  // bottom pictures; the next bottom number
    int32_t pictureTop = PICTURE_RECORDS - 1;  // the next top number, counting down

    // The animation-set cache (set_cache.cpp).
    int32_t cacheBudget = STANDARD_CACHE_BUDGET;
    int32_t cacheBytesUsed = 0;

    int32_t currentTheme = -1;

    // ---- Sprite sets --------------------------------------------------------

    // Loads the sets named from names[0] (set 1) up to "null", set s with
    // shade flag flags[s - 1], numbering their images from 1; advances the
    // loading bar and pumps one window event per set.
    void loadAllSpriteSets(const char* const* names, const int16_t* flags);
    // Loads one start-up set from "gm\<name>.gm2" into a slot (1-1023) at
    // image number setFirstImage[slot]. A file that is missing or refused
    // leaves the slot empty.
    void loadSpriteSet(int32_t slot, const char* name, uint16_t generatePalettes);
    // The same from bytes in memory; false when they are refused, and then
    // *why (when given) says why.
    bool loadSpriteSetFromBytes(int32_t slot, const uint8_t* data, size_t size, uint16_t generatePalettes,
                                const char** why = nullptr);

    // The cache slot (1024-1535) of a character's (1-40) action (0-99),
    // loaded from fileName (a whole path without extension) when it is not
    // cached yet. 0 when a pinned request finds no file, or no slot can be
    // freed.
    int32_t getCachedAnimationSet(CachedSetInfo* info, const char* fileName, int32_t character, int32_t action,
                                  int32_t pin);
    int32_t getCachedAnimationSetFromBytes(CachedSetInfo* info, const uint8_t* data, size_t size,
                                           int32_t character, int32_t action, int32_t pin);
    void markCachedSetUsed(int32_t character, int32_t action);
    void clearSetUsedMarks();
    // Empties the animation-set cache.
    void clearSetTables();
    // The cache slot an entry names (0 none), and a slot's state.
    int32_t cachedSetSlot(int32_t character, int32_t action) const;
    uint16_t cacheMarks(int32_t slot) const;
    bool cacheSlotOccupied(int32_t slot) const;
    uint8_t cacheEventFrame(int32_t slot) const;
    // The eviction score of an entry at the current game tick.
    int64_t cacheScore(int32_t character, int32_t action) const;

    // Reads the frame list of start-up set s's file; false (and nothing
    // changed) when it does not open or has no frame list. The list stays
    // valid until the set's next read or the store's reset.
    bool readSetFrameData(int32_t set, SetFrameData* out);

    // Palette n (variant) of the set gDrawState.paletteSet: 256 colours;
    // black for a palette the set does not have.
    const uint16_t* getPalette(int32_t n, int32_t variant);
    int32_t getSetOriginX(int32_t set) const;
    int32_t getSetOriginY(int32_t set) const;
    // The three i16 of point c of image r (0-based) of a set; zeros when the
    // set has no such point.
    const int16_t* getAttachPoint(int32_t set, int32_t image, int32_t point) const;
    // In 5-6-5 only: converts `bytes` bytes of image number n by its set's kind.
    void convertImageTo565(int32_t slot, int32_t imageNumber, uint32_t bytes);
    // Replaces a slot's extra palettes by their shades (15 or 50 per source).
    void generateShadePalettes(int32_t slot);
    void generateTerrainShadePalettes(int32_t slot);

    // The head of a slot (an empty head for a slot outside 0-1535).
    const SpriteSet& setHead(int32_t slot) const;
    // Palette n (0-9) of a slot's head, to be filled by tests and tools.
    uint16_t* headPalette(int32_t slot, int32_t n);

    // ---- The landscape theme (landscape_theme.cpp) --------------------------

    // Loads the ten sets of theme n unless it is the theme already loaded.
    void loadLandscapeTheme(int32_t theme);

    // ---- Pictures (picture_pool.cpp) ----------------------------------------

    // Loads a ".tgx" picture from "gfx\" into the bottom of the picture
    // pool; returns its number, or -1 with nothing changed.
    int32_t loadPicture(const char* name);
    // The same into the top of the pool (99, 98, ...).
    int32_t loadPictureFromTop(const char* name);
    void resetTopPictures();
    int32_t pictureFileExists(const char* name);
    // 1 when picture n's first line starts with a skip or an end byte.
    int32_t testPictureFlag(int32_t picture);
    int32_t pictureWidth(int32_t picture) const;
    int32_t pictureHeight(int32_t picture) const;
    // The stream of a loaded picture (after its 8-byte size), or nullptr.
    const uint8_t* pictureStream(int32_t picture) const;
    // The same with the end of the picture's bytes in the pool.
    StreamBytes pictureBytes(int32_t picture) const;
    void drawPicture(int32_t picture, int32_t x, int32_t y);
    void drawPictureToAltTarget(int32_t picture, int32_t x, int32_t y);
    void drawPictureTranslucentToAltTarget(int32_t picture, int32_t x, int32_t y, int32_t level);

    // ---- Drawing sprites by set and image (sprite_draw.cpp) -----------------

    // Image n (from 1) of set s with its top-left at (x, y) on the target.
    // A set outside 1-1535 or an image outside the set draws nothing.
    void drawSprite(int32_t set, int32_t image, int32_t x, int32_t y);
    void drawSpriteCropped(int32_t set, int32_t image, int32_t x, int32_t y, int32_t crop);
    void drawSpriteTranslucent(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level);
    void drawSpriteBlended(int32_t set, int32_t image, int32_t x, int32_t y, int32_t a, int32_t b);
    void drawSpriteDarkened(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level);
    void drawSpriteMirrored(int32_t set, int32_t image, int32_t x, int32_t y, int32_t a, int32_t b);
    void drawSpriteClipped(int32_t set, int32_t image, int32_t x, int32_t y);
    void drawSpriteThroughMask(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                               int32_t threshold);
    // The width and height image n of set s is drawn at; false when the
    // entry points would draw nothing for it.
    bool spriteImageSize(int32_t set, int32_t image, int32_t* width, int32_t* height) const;
    // The text drawer's glyphs: image number n of a 16-bit set.
    void drawGlyphImage(int32_t x, int32_t y, int32_t imageNumber, int32_t drawMode, int32_t lineHeight,
                        uint16_t colour, int32_t level);

    // The loading bar: n of total, drawn into the display surface and
    // presented when it grew, at most once per display frame
    // (frame_layouts.cpp).
    void drawLoadingProgress(int32_t n, int32_t total);
    void setFrameLayout(int32_t layout);
    void clearFrameLayout();
    // Copies the selected layout's rectangles of the interface frame from the
    // display surface over the world in the back buffer.
    void copyFrameLayout();

    // Pixel formats (render_target.cpp): the display's format word is read
    // at each call.
    uint16_t rgbToPixel(uint32_t colour) const;
    void convertKeyedPixelsTo565(void* buffer, size_t bytes);
    void convertPixelsTo565(void* buffer, size_t bytes);
    void convertPaletteTo565(uint16_t* palette);
    bool convertStreamTo565(uint8_t* stream, size_t bytes);

    // Builds the blend table for a pixel format (0x555 or 0x565); a call
    // with the format the table already has does nothing.
    void buildBlendTable(uint32_t pixelFormat);
    // Clears the blend table and blendTableBuilt.
    void resetBlitTables();

    // Row ranges and the clip rectangle, reset when the display is set up.
    // They are kept as given; each blit holds them to its target surface.
    void setBackBufferClipRows(int32_t min, int32_t max);
    void resetBackBufferClipRows();
    void setScreenClipRows(int32_t min, int32_t max);
    void resetScreenClipRows();
    void setScreenClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void resetScreenClip();

    // The surfaces of targets 0 and 1: the display's unless tests install
    // their own (small) buffers.
    TargetSurface displaySurface() const;
    TargetSurface backBufferSurface() const;
    void useSurfaces(const TargetSurface& display, const TargetSurface& backBuffer);
    void useDisplaySurfaces();

    // Shading on the current Draw2D target, inclusive coordinates already
    // clipped by Draw2D (shading.cpp).
    void shadeRow(int32_t x1, int32_t y, int32_t x2, int32_t level);
    void shadeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t level);
    void tintRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, int32_t colourLevel,
                  int32_t opacity);

    // Video frames between the display surface (staged at column 200, row
    // 100) and the back buffer (staged at 0, 0) (video_copy.cpp). Only
    // pixels with bit 15 set are copied.
    void copyVideoFrameKeyed(int32_t w, int32_t h, int32_t x, int32_t y, int32_t toBackBuffer);
    void copyVideoFrameBlended(int32_t w, int32_t h, int32_t x, int32_t y, int32_t level, int32_t toBackBuffer);

    // The sprite blitters. (x, y) is the image's top-left corner before its
    // blank lines, w and h its size (h counts the blank lines), data its
    // stream, validated for a width of w or less (with the end of its bytes
    // where the caller knows it). Levels run 0-32; values
    // outside are clamped. An image that would reach outside the target's
    // memory is not drawn.
    void blit16(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data);
    void blit16Translucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a, int32_t b);
    void blit16Darkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t level);
    void blit16Modulated(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t threshold);
    void blit16ModulatedLevel(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t threshold,
                              int32_t fade);
    void blit16Coverage(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, uint16_t colour,
                        int32_t level);
    void blit16ClipX(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data);

    void blitPalette(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data);
    void blitPaletteTranslucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a,
                                int32_t b);
    void blitPaletteDarkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t level);
    void blitPaletteTinted(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t threshold);
    void blitPaletteTintedLevel(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t threshold,
                                int32_t fade);
    void blitPaletteClipX(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data);

    void blitPaletteMirrored(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data);
    void blitPaletteMirroredTranslucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a,
                                        int32_t b);
    void blitPaletteMirroredDarkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data,
                                     int32_t level);

    void blitPacked6(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data);
    void blitPacked6Translucent(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t a,
                                int32_t b);
    void blitPacked6Darkened(int32_t x, int32_t y, int32_t w, int32_t h, StreamBytes data, int32_t level);

    // Back to the state after construction with the standard sizes: drawing
    // fields, blend table, every set, the cache, the pictures and the theme.
    void reset();
    // Allocates the image-data area and the pool anew at other sizes (tests
    // run small), emptying the store; false when they could not be had.
    bool setBufferSizes(uint32_t imageBudget, uint32_t poolSize);
    uint32_t imageBudget() const { return imageBudget_; }
    // Bytes the blit forms of the loaded sets and pictures take, beside
    // their 16-bit streams that have one.
    struct FormMemory {
        uint64_t formBytes = 0;
        uint64_t streamBytes = 0;     // of the images that have one
        int64_t images = 0;
        int64_t imagesWithout = 0;    // drawable 16-bit set images whose form would pass its stream's size
    };
    FormMemory blitFormMemory() const;
    uint32_t poolSize() const { return poolSize_; }

private:
    // One slot's own buffers.
    struct SlotData {
        std::vector<uint16_t> palettes;    // extra or shade palettes, 256 colours each
        std::vector<int16_t> points;       // kind 2: three i16 per point
        // Cache slots: the decoded list; start-up: readSetFrameData's. One of
        // the kept lists below, null for none.
        const std::vector<uint16_t>* frameList = nullptr;
        // The blit forms of the slot's 16-bit images, numbers formFirst ..
        // formFirst + formCount - 1; they go when the slot is cleared.
        std::vector<uint8_t> forms;
        int32_t formFirst = 0;
        int32_t formCount = 0;
    };
    struct CacheSlot {
        std::unique_ptr<uint8_t[]> buffer;
        uint32_t size = 0;
        uint16_t occupied = 0;
        uint16_t marks = 0;
        uint8_t eventFrame = NO_EVENT_FRAME;
        int16_t character = 0;  // the entry that names the slot
        int16_t action = 0;
    };
    // Where a load copies its images and what it does to them.
    enum class LoadKind { StartUp, Cache, Theme };

    // The destination of a blit into a target: with three values (plain
    // 16-bit and palette blitters) or two (0 display, anything else the
    // back buffer).
    BlitTarget blitTarget(int32_t which, bool threeTargets, int32_t imageHeight);
    BlitTarget halfScaleTarget();
    BlitTarget clipTarget();

    bool allocateBuffers(uint32_t imageBudget, uint32_t poolSize, uint32_t workSize);
    void resetStore();
    void clearSlot(int32_t slot);
    // Reads a file at the current path with the extension "gm2" into fileBytes_.
    bool readSetFile();
    // Copies a parsed set into a slot; false, with *why said, when it does
    // not fit.
    bool installSet(int32_t slot, const SpriteSetFile& file, LoadKind kind, uint16_t generatePalettes,
                    uint8_t* buffer, uint64_t capacity, const char** why);
    void convertPalettesTo565(int32_t slot);
    // Makes the blit forms of a slot's images numbers first .. first +
    // count - 1, after they were copied, converted and validated.
    void buildSlotForms(int32_t slot, int32_t first, int32_t count, const std::vector<ImageCopy>& plan);
    void releaseSlotForms(int32_t slot);
    void buildPictureForm(int32_t picture);
    bool loadIntoCacheSlot(int32_t slot, const uint8_t* data, size_t size, CachedSetInfo* info, const char** why);
    bool evictOneCachedSet();
    void releaseCacheSlot(int32_t slot);
    void fillCachedSetInfo(int32_t slot, CachedSetInfo* info) const;
    int32_t requestCachedSet(CachedSetInfo* info, const char* fileName, const uint8_t* data, size_t size,
                             int32_t character, int32_t action, int32_t pin);
    bool loadThemeSet(int32_t index, int32_t theme);
    int32_t storePicture(uint32_t offset, uint32_t bytes);

    // The image of set s, image n (from 1) as the entry points draw it; false
    // when it is out of range or not a drawable stream.
    struct SpriteImage {
        StreamBytes data;
        int32_t width;
        int32_t height;
        SpriteFamily family;
    };
    bool resolveSprite(int32_t set, int32_t image, SpriteImage* out);
    bool lookUpSprite(int32_t set, int32_t image, SpriteImage* out) const;
    void drawPlainFamily(const SpriteImage& s, int32_t x, int32_t y, int32_t h);

    uint32_t imageBudget_ = 0;
    uint32_t poolSize_ = 0;
    uint32_t workSize_ = 0;
    std::unique_ptr<uint8_t[]> imageArea_;
    std::unique_ptr<uint8_t[]> workBuffer_;
    std::unique_ptr<uint8_t[]> halfWorkBuffer_;
    std::unique_ptr<uint8_t[]> pool_;

    // Set when the store holds anything that reset() must clear.
    bool storeInUse_ = false;
    ZeroedArray<SpriteSet> sets_;
    std::vector<SlotData> slotData_;
    // The frame lists the sets gave the animation definitions, which keep
    // pointers into them (AnimationAction::frameWords) for as long as the
    // process lives: each distinct list is kept once, and neither an evicted
    // cache slot nor a reset of the store gives one back.
    std::set<std::vector<uint16_t>> keptFrameLists_;
    const std::vector<uint16_t>* keepFrameList(std::vector<uint16_t> list);
    const char* const* setNames_ = nullptr;  // the table loadAllSpriteSets was given
    int32_t setNameCount_ = 0;

    std::unique_ptr<uint8_t[]> themeBuffers_[10];
    // The loaded pictures' blit forms (empty: none).
    std::vector<uint8_t> pictureForms_[PICTURE_RECORDS];
    uint32_t pictureFormControls_[PICTURE_RECORDS] = {};

    int16_t cacheSet_[CACHE_CHARACTERS][CACHE_ACTIONS] = {};
    int16_t cacheUses_[CACHE_CHARACTERS][CACHE_ACTIONS] = {};
    uint32_t cacheTime_[CACHE_CHARACTERS][CACHE_ACTIONS] = {};
    CacheSlot cache_[CACHE_SLOT_COUNT];

    // The file being loaded and the copy plan of its images.
    std::vector<uint8_t> fileBytes_;
    std::vector<ImageCopy> plan_;

    int32_t loadingBarShownWidth_ = -1;  // the width last presented; -1 none yet
    uint32_t loadingBarShownAt_ = 0;

    bool useOwnSurfaces_ = false;
    TargetSurface ownDisplay_;
    TargetSurface ownBackBuffer_;
};

extern GfxManager gGfxManager;
