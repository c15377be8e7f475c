/*
 * Asks the linked target for its seeds and writes them in that order, giving up at the first
 * failure and leaving the files already written.
 */
#include "seed_corpus.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "fuzz_target.h"

bool writeSeedCorpus(const std::string& folder) {
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    std::vector<FuzzInput> seeds;
    fuzzSeeds(seeds);
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = folder + "/seed" + std::to_string(i);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        const bool written = seeds[i].empty() || std::fwrite(seeds[i].data(), seeds[i].size(), 1, f) == 1;
        // fclose comes first in the test so that the file is closed even after a failed write.
        if (std::fclose(f) != 0 || !written) return false;
    }
    return true;
}
