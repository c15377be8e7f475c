#include "app/file_service.h"

FileService gFileService;

void FileService::listMessageVideos() {
    // TODO: list "binks\mbink*.bik".
    messageVideoCount = 0;
}

void FileService::listMessageSounds() {
    // TODO: list the message sounds.
    messageSoundCount = 0;
}
