#pragma once
// A map file's blocks as stored, for the tests that save a map twice and
// name the blocks that differ.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SavedBlock {
    uint32_t storedSize = 0;
    std::vector<uint8_t> bytes;
};

// Each block of the game-state list that the file carries: its stored size
// and its bytes unpacked, read into buffers of the test's own.
std::map<int32_t, SavedBlock> blocksOfFile(const std::vector<uint8_t>& file);

// Every block that differs between two files' blocks, with its stored
// sizes and its first changed byte; empty when they agree.
std::string blockDifferences(const std::map<int32_t, SavedBlock>& a, const std::map<int32_t, SavedBlock>& b);
