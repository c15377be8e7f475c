#pragma once
// The graphics engine: render targets, the image store, pictures, the
// terrain tile cache and the sprite draw entry points.
#include <cstdint>

class GfxManager {
public:
    int32_t constructionError = 0;
    // Render target of the sprite draws: 0 display surface, 1 back buffer,
    // 2 the control-graphics scratch image.
    int32_t target = 1;
    // Target of the picture drawers and the clipped drawers for one call.
    int32_t altTarget = 0;
    // Clip rectangle of the clipping drawers: columns clipX1 to clipX2 - 1,
    // rows clipY1 to clipY2 - 1.
    int32_t clipX1 = 0;
    int32_t clipY1 = 0;
    int32_t clipX2 = 800;
    int32_t clipY2 = 600;
    int32_t pictureCount = 0;
    int32_t cacheBudget = 25000000;

    // Loads a ".tgx" picture from "gfx\" into the bottom of the picture
    // pool; returns its number, or -1.
    int32_t loadPicture(const char* name);
    int32_t pictureWidth(int32_t picture) const;
    int32_t pictureHeight(int32_t picture) const;
    void drawPicture(int32_t picture, int32_t x, int32_t y);
    // Image n (from 1) of sprite set s with its top-left at (x, y) on the target.
    void drawSprite(int32_t set, int32_t image, int32_t x, int32_t y);
    void drawSpriteTranslucent(int32_t set, int32_t image, int32_t x, int32_t y, int32_t level);
    void drawSpriteThroughMask(int32_t set, int32_t image, int32_t x, int32_t y, int32_t maskSet, int32_t maskImage,
                               int32_t threshold);
    void loadAllSpriteSets();
    void loadLandscapeTheme(int32_t theme);
    void clearSetTables();
    void copyFrameLayout();
    void clearFrameLayout();
    // Builds the blend table for a pixel format (0x555 or 0x565).
    void buildBlendTable(uint32_t pixelFormat);
    // Clip rectangle and row ranges back to the whole display surface and
    // back buffer (after the display size changed).
    void resetScreenClip();
    void resetScreenClipRows();
    void resetBackBufferClipRows();

    // The top of the picture pool (the help pages' pictures, 99 downward).
    void resetTopPictures();
    // Loads a picture into the top of the pool; its number, or -1.
    int32_t loadPictureFromTop(const char* name);
    // 1 when the ".tgx" file in "gfx\" has a size other than 0.
    int32_t pictureFileExists(const char* name);
    // 1 when picture n's first line starts with a skip, a line end or the end.
    int32_t testPictureFlag(int32_t picture);
};

extern GfxManager gGfxManager;
