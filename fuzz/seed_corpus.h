#pragma once
// Writes a target's seeds as files seed0, seed1, ... into a folder.
#include <string>

// Creates the folder when it is missing; false when a file cannot be written.
bool writeSeedCorpus(const std::string& folder);
