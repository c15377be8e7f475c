/*
 * Saves and loads maps by making the file's path current and then passing the game-state block
 * list to gSaveDataFile, which is given no path of its own, so buildMapPath has to come first.
 */
#include "world/map_files.h"

#include "app/file_service.h"
#include "app/game_state_blocks.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "platform/files.h"
#include "world/map_grid.h"

bool buildMapPath(const std::string& name) {
    // Tested before the extension is added, which would hide an empty name.
    if (!platform::isSafeName(name)) return false;
    return gFileService.buildPath(FOLDER_MAPS, (name + ".map").c_str()) != 0;
}

bool saveMapFile(const std::string& name, std::string* why) {
    if (!buildMapPath(name)) {
        *why = "not a map name";
        return false;
    }
    SaveBlockList list;
    buildGameStateBlockList(list);
    if (!gSaveDataFile.write(list.entries())) {
        *why = gSaveDataFile.lastErrorText;
        return false;
    }
    return true;
}

bool loadMapFile(const std::string& name, std::string* why) {
    if (!buildMapPath(name)) {
        *why = "not a map name";
        return false;
    }
    SaveBlockList list;
    // The same builder as in saving, so both sides agree on the blocks.
    buildGameStateBlockList(list);
    if (!gSaveDataFile.read(list.entries())) {
        *why = gSaveDataFile.lastErrorText;
        return false;
    }
    gMapGrid.startMapPlay();
    return true;
}
