#pragma once
// Where the videos named by the game are: the "\"-separated paths of the
// films and the characters' clips, bounded as the game's path slots are,
// and the file they name below the data folder.
#include <cstddef>
#include <string>

// A path with its end byte fits in this many bytes.
constexpr size_t VIDEO_PATH_BYTES = 81;

// "binks\" + name; false when it does not fit.
bool buildFilmPath(const char* name, char (&path)[VIDEO_PATH_BYTES]);
// "people\<character>\<character>_<clip>.bik"; false when it does not fit.
bool buildCastClipPath(const char* character, const char* clip, char (&path)[VIDEO_PATH_BYTES]);

// The file on this machine; false when it is not there or the path tries
// to leave the data folder.
bool findVideoFile(const char* gamePath, std::string* hostPath);
