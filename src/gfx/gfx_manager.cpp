#include "gfx/gfx_manager.h"

#include "app/file_service.h"

GfxManager gGfxManager;

int32_t GfxManager::loadPicture(const char*) {
    // TODO: the ".tgx" reader and the picture pool.
    return -1;
}

int32_t GfxManager::pictureWidth(int32_t) const { return 0; }
int32_t GfxManager::pictureHeight(int32_t) const { return 0; }

void GfxManager::drawPicture(int32_t, int32_t, int32_t) {
    // TODO: clipped picture drawing.
}

void GfxManager::drawPictureToAltTarget(int32_t, int32_t, int32_t) {
    // TODO: unclipped picture drawing.
}

void GfxManager::drawPictureTranslucentToAltTarget(int32_t, int32_t, int32_t, int32_t) {
    // TODO: translucent picture drawing, held to the target surface.
}

void GfxManager::drawSprite(int32_t, int32_t, int32_t, int32_t) {
    // TODO: the sprite draw entry points.
}

void GfxManager::drawSpriteTranslucent(int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: the sprite draw entry points.
}

void GfxManager::drawSpriteThroughMask(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // TODO: drawing through a mask image.
}

void GfxManager::loadAllSpriteSets() {
    // TODO: the sprite-set store and the loading bar.
}

void GfxManager::loadLandscapeTheme(int32_t) {
    // TODO: the ten landscape sets of a theme.
}

void GfxManager::clearSetTables() {
    // TODO: release the sprite-set tables.
}

void GfxManager::copyFrameLayout() {
    // TODO: the frame layouts.
}

void GfxManager::clearFrameLayout() {
    // TODO: the frame layouts.
}

void GfxManager::resetTopPictures() {
    // TODO: the top area of the picture pool.
}

int32_t GfxManager::loadPictureFromTop(const char*) {
    // TODO: the ".tgx" reader and the top of the picture pool.
    return -1;
}

int32_t GfxManager::pictureFileExists(const char* name) {
    if (gFileService.buildPath(FOLDER_GFX, name) == 0) return 0;
    return gFileService.currentFileSize() != 0 ? 1 : 0;
}

int32_t GfxManager::testPictureFlag(int32_t) {
    // TODO: the first control byte of the picture's stream.
    return 0;
}
