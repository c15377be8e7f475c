// The landscape theme: the ten sets of a map's theme in their fixed slots and
// image numbers, each in a buffer of its own.
#include <cstdio>
#include <memory>
#include <new>

#include "app/file_service.h"
#include "gfx/current_path_keeper.h"
#include "gfx/gfx_manager.h"
#include "gfx/landscape_theme.h"

bool GfxManager::loadThemeSet(int32_t index, int32_t theme) {
    const ThemeSet& t = THEME_SETS[index];
    char name[PATH_BYTES];
    const int written = std::snprintf(name, sizeof name, t.nameFormat, theme);
    if (written < 0 || static_cast<size_t>(written) >= sizeof name) return false;
    if (gFileService.buildPath(FOLDER_GM, name) == 0 || !readSetFile()) return false;  // the slot stays empty
    SpriteSetFile file;
    const SetFileCheck check = parseSpriteSetFile(fileBytes_.data(), fileBytes_.size(), &file);
    const char* why = describeSetFileCheck(check);
    bool ok = check == SetFileCheck::Ok;
    if (ok && file.head.cacheDataSize > fileBytes_.size()) {
        // Its buffer is as large as the head says.
        why = "a buffer size larger than its file";
        ok = false;
    }
    if (ok) {
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow)
                                              uint8_t[file.head.cacheDataSize == 0 ? 1 : file.head.cacheDataSize]);
        if (buffer == nullptr) why = "no memory for its buffer";
        ok = buffer != nullptr &&
             installSet(t.slot, file, LoadKind::Theme, 1, buffer.get(), file.head.cacheDataSize, &why);
        if (ok) themeBuffers_[index] = std::move(buffer);
    }
    if (!ok) {
        std::fprintf(stderr, "nembrel: sprite set %s refused: %s\n", gFileService.currentPath(), why);
        clearSlot(t.slot);
    }
    fileBytes_.clear();
    return ok;
}

void GfxManager::loadLandscapeTheme(int32_t theme) {
    if (theme == currentTheme) return;
    const CurrentPathKeeper keeper;
    storeInUse_ = true;
    currentTheme = theme;
    for (int32_t i = 0; i < THEME_SET_COUNT; ++i) {
        const ThemeSet& t = THEME_SETS[i];
        // The old set's images go with its buffer.
        gImageTables.clearImages(t.firstImage, imageNumberLimit(t.firstImage) - t.firstImage);
        themeBuffers_[i].reset();
        clearSlot(t.slot);
        gImageTables.setFirstImage[t.slot] = t.firstImage;
    }
    for (int32_t i = 0; i < THEME_SET_COUNT; ++i) loadThemeSet(i, theme);
}
