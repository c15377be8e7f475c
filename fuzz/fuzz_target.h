#pragma once
// Shape of a fuzz target: the entry libFuzzer calls, and the seed inputs
// the replay test (and a libFuzzer corpus, through --write-corpus) starts from.
#include <cstddef>
#include <cstdint>
#include <vector>

using FuzzInput = std::vector<uint8_t>;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
void fuzzSeeds(std::vector<FuzzInput>& seeds);
