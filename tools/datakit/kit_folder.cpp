#include <filesystem>
#include <fstream>

#include "content/cast_names.h"
#include "data_kit.h"
#include "kit_controls.h"
#include "platform/files.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"

namespace datakit {

bool KitFolder::write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(root_) / support::hostRelative(gamePath);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const bool written = static_cast<bool>(out);
    ok_ = ok_ && written;
    files_ += written ? 1 : 0;
    return written;
}

bool writeDataKit(const std::string& folder) {
    KitFolder kit(folder);
    writeCursors(kit);
    writeStartUpSpriteSets(kit);
    // After the start-up sets, whose placeholders they replace.
    writeAnimationSets(kit);
    writeStructureSets(kit);
    writeFlySets(kit);
    writeVegetationSets(kit);
    writeControlSets(kit);
    writePeopleSets(kit);
    // Every character's clips: the cast's and the visitors'.
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast) writeCharacterClips(kit, castName(cast));
    writeLoadingScreen(kit);
    writeEdgePictures(kit);
    writeLandscapeTheme(kit, 1);
    writeTextTable(kit);
    // The sample world's definitions read the animation sets written above:
    // the kit is the data folder while it is made.
    const std::string heldRoot = platform::dataRoot();
    platform::setDataRoot(folder);
    bool ok = writeSampleMap(kit);
    ok = writeSampleMissionMap(kit) && ok;
    ok = writeTutorialMap(kit) && ok;
    platform::setDataRoot(heldRoot);
    ok = writeTutorialLines(kit) && ok;
    ok = kit.ok() && ok;
    ok = writeSoundAndSpeech(folder) && ok;
    ok = writeHelpPages(folder) && ok;
    ok = writeClosingSequence(folder) && ok;
    ok = writeMissionMedia(folder) && ok;
    ok = writeMissionScreens(folder) && ok;
    ok = writeFrontEnd(folder) && ok;
    ok = support::writeSampleCampaign(folder) && ok;
    return ok;
}

}  // namespace datakit
