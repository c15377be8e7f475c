#pragma once
// "nembrel.cfg": the player's settings, read at start-up and written at
// exit. No header, version or checksum: the settings one after the other
// in a fixed 527-byte layout.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t CONFIG_FILE_BYTES = 527;
constexpr size_t CONFIG_RESERVED_BYTES = 80;
constexpr const char* CONFIG_FILE_NAME = "nembrel.cfg";

class ConfigFile {
public:
    // Read from the file and written back unchanged.
    char reservedBlock[CONFIG_RESERVED_BYTES] = {};

    // Reads the file from the user root (or the data root) and applies it;
    // the defaults when there is none. False when no file was read.
    bool read();
    // Writes the settings; false when the file could not be written.
    bool write();

    // The two halves, on bytes in memory.
    void apply(const uint8_t* data, size_t size);
    void applyDefaults();
    std::vector<uint8_t> build() const;

    void reset() { *this = ConfigFile{}; }

private:
    void finish();
};

extern ConfigFile gConfigFile;
