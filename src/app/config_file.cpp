#include "app/config_file.h"

ConfigFile gConfigFile;

bool ConfigFile::read() {
    // TODO: read the 527-byte layout and apply it.
    return false;
}

bool ConfigFile::write() {
    // TODO: write the 527-byte layout.
    return false;
}
