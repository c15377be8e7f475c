// libFuzzer starts from the corpus folders it is given. The first one, when
// it is missing or empty, is filled with the target's seeds before the run,
// so that a first run starts from valid files rather than from nothing.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "seed_corpus.h"

namespace {

bool isEmptyOrMissingFolder(const char* path) {
    struct stat info {};
    if (stat(path, &info) != 0) return true;
    if (!S_ISDIR(info.st_mode)) return false;
    DIR* dir = opendir(path);
    if (dir == nullptr) return false;
    bool empty = true;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            empty = false;
            break;
        }
    }
    closedir(dir);
    return empty;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (arg[0] == '-') continue;
        if (isEmptyOrMissingFolder(arg) && !writeSeedCorpus(arg)) {
            std::fprintf(stderr, "cannot write the seeds into %s\n", arg);
        }
        break;
    }
    return 0;
}
