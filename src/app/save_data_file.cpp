#include "app/save_data_file.h"

SaveDataFile gSaveDataFile;

int32_t SaveDataFile::readHeaderSections(int32_t) {
    // TODO: the saved-data file's header sections.
    listingWordE = 0;
    return 0;
}
