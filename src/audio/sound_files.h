#pragma once
// Where the sound files, named by the game with "\"-separated relative
// paths of any case, lie in the data folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The host path of a data file, or "" when there is none (reported once on
// standard error). Components match without regard to case; "." and ".."
// components and absolute paths are refused.
std::string soundFileHostPath(const char* gamePath);

// Reads a whole data file of at most maxBytes; false when it is missing,
// larger or unreadable.
bool readSoundFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>& out);

// Forgets which missing files were reported and the folder listings read.
void resetSoundFileLookup();
