#pragma once
// Map files: the whole game-state block list at "maps\" + name + ".map",
// with the minimap preview of the playable area, written from the world as
// it stands and brought into play when read.
#include <cstdint>
#include <string>

// The map's path made current ("maps\NAME.map", looked up in the user root
// first, then the data root); false for a name that is not a plain file
// name (empty, with a separator, "..", or a control character).
bool buildMapPath(const std::string& name);

// Writes the world to the map of the name; false with the reason in *why.
bool saveMapFile(const std::string& name, std::string* why);

// Reads the map of the name (no mission blocks), runs every owner's checks
// and rebinding, and starts it (MapGrid::startMapPlay). False with the
// reason in *why, the world as it was, when the map is missing or refused.
bool loadMapFile(const std::string& name, std::string* why);
