#pragma once
// Keeps the file service's current path across a load that builds paths of
// its own: the landscape theme and cached sets load in the middle of other
// file work (a saved game's load reloads its theme), whose next operation
// reads the current path again.
#include <cstring>

#include "app/file_service.h"

class CurrentPathKeeper {
public:
    CurrentPathKeeper() : kind_(gFileService.currentKind) {
        std::memcpy(variant_, gFileService.pathSlots[FOLDER_VARIANT], PATH_BYTES);
        std::memcpy(gm_, gFileService.pathSlots[FOLDER_GM], PATH_BYTES);
        std::memcpy(unchanged_, gFileService.pathSlots[UNCHANGED_KIND], PATH_BYTES);
    }
    ~CurrentPathKeeper() {
        std::memcpy(gFileService.pathSlots[FOLDER_VARIANT], variant_, PATH_BYTES);
        std::memcpy(gFileService.pathSlots[FOLDER_GM], gm_, PATH_BYTES);
        std::memcpy(gFileService.pathSlots[UNCHANGED_KIND], unchanged_, PATH_BYTES);
        gFileService.currentKind = kind_;
    }
    CurrentPathKeeper(const CurrentPathKeeper&) = delete;
    CurrentPathKeeper& operator=(const CurrentPathKeeper&) = delete;

    // The folder kind that takes a name unchanged, for whole paths.
    static constexpr int32_t UNCHANGED_KIND = 3;

private:
    int32_t kind_;
    char variant_[PATH_BYTES];
    char gm_[PATH_BYTES];
    char unchanged_[PATH_BYTES];
};
