// nembrel_datakit FOLDER: writes the data kit into FOLDER.
#include <cstdio>

#include "data_kit.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nembrel_datakit FOLDER\n");
        return 2;
    }
    if (!datakit::writeDataKit(argv[1])) {
        std::fprintf(stderr, "nembrel_datakit: could not write the kit into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
