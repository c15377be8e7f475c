#pragma once
// Folders and files of the game: path building, the current-path file
// operations and the file lists.
#include <cstdint>

class FileService {
public:
    int32_t messageVideoCount = 0;
    int32_t messageSoundCount = 0;

    void listMessageVideos();
    void listMessageSounds();
};

extern FileService gFileService;
