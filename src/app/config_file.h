#pragma once
// "nembrel.cfg": the player's settings, read at start-up, written at exit.
class ConfigFile {
public:
    bool read();
    bool write();
};

extern ConfigFile gConfigFile;
