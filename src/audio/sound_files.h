#pragma once
// Where the sound files lie, looked up as every game file is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The host path of a sound file, or "" when there is none (reported once
// on standard error).
std::string soundFileHostPath(const char* gamePath);

// Reads a whole data file of at most maxBytes; false when it is missing,
// larger or unreadable.
bool readSoundFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>& out);

// Forgets which missing files were reported.
void resetSoundFileLookup();
