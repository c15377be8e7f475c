#pragma once
// The graphics engine: render targets, the image store, pictures, the
// terrain tile cache and the sprite draw entry points.
#include <cstdint>

class GfxManager {
public:
    int32_t constructionError = 0;
    int32_t pictureCount = 0;
    int32_t cacheBudget = 25000000;

    // Loads a ".tgx" picture from "gfx\" into the bottom of the picture
    // pool; returns its number, or -1.
    int32_t loadPicture(const char* name);
    int32_t pictureWidth(int32_t picture) const;
    int32_t pictureHeight(int32_t picture) const;
    void drawPicture(int32_t picture, int32_t x, int32_t y);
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
};

extern GfxManager gGfxManager;
