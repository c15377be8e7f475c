#pragma once
// Where the game's files live on this machine: the read-only data root and
// the user root that holds what the game writes.
#include <string>

namespace platform {

void setDataRoot(const std::string& path);
void setUserRoot(const std::string& path);
const std::string& dataRoot();
const std::string& userRoot();

// The user root when none is given: $XDG_DATA_HOME/nembrel, else
// ~/.local/share/nembrel.
std::string defaultUserRoot();

bool isDirectory(const std::string& path);
bool makeDirectories(const std::string& path);

}  // namespace platform
