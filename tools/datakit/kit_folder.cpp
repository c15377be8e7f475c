/*
 * Writes files under the kit's root and builds the whole data kit in a fixed order. Each sprite
 * set's image count is noted as it is written, and the start-up sets' counts are then summed to
 * check that they stay below the first theme image. The sample maps follow with the data root
 * pointed at the kit, because their definitions read the sets just written. A failed step does not
 * end the build; it only turns the final result false.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/definitions.h"
#include "content/cast_names.h"
#include "content/sprite_set_names.h"
#include "data_kit.h"
#include "kit_controls.h"
#include "gfx/image_tables.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"

namespace datakit {

bool KitFolder::write(const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(root_) / support::hostRelative(gamePath);
    std::error_code error;
    // The error is not examined: if the folder could not be made, opening the file fails and the
    // write counts as failed.
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const bool written = static_cast<bool>(out);
    // One failure keeps this false through later writes, so a single ok() at the end covers them.
    ok_ = ok_ && written;
    // The head's image count is its fourth word.
    if (gamePath.size() > 4 && gamePath.compare(gamePath.size() - 4, 4, ".gm2") == 0) {
        platform::ByteReader head(bytes.data(), bytes.size());
        head.skip(12);
        const int32_t images = head.i32();
        // Keyed by the path as given, so writing a set again replaces its count and a replaced
        // placeholder is not counted twice. A file too short for the head counts as 0.
        setImages_[gamePath] = head.ok() ? images : 0;
    }
    files_ += written ? 1 : 0;
    return written;
}

int32_t KitFolder::setImageCount(const std::string& gamePath) const {
    const auto found = setImages_.find(gamePath);
    return found != setImages_.end() ? found->second : 0;
}

int64_t startUpImageCount(const KitFolder& kit) {
    const char* const* names = spriteSetNames();
    int64_t images = 0;
    for (int32_t s = 1; s <= STARTUP_SET_COUNT; ++s) {
        const int32_t n = kit.setImageCount("gm\\" + std::string(names[s]) + ".gm2");
        if (n > 0) images += n;
    }
    return images;
}

bool startUpImagesFit(const KitFolder& kit, int32_t firstFixed) {
    const int64_t images = startUpImageCount(kit);
    // Image numbers start at 1: with firstFixed 1000, 999 images fit and 1000 do not.
    if (images < firstFixed) return true;
    std::fprintf(stderr, "datakit: the start-up sets hold %lld images, more than the %d numbers below %d\n",
                 static_cast<long long>(images), firstFixed - 1, firstFixed);
    return false;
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
    // A set past the start-up numbers would be refused when the game loads.
    const bool numbered = startUpImagesFit(kit, FIRST_THEME_IMAGE);
    writeLoadingScreen(kit);
    writeEdgePictures(kit);
    writeLandscapeTheme(kit, 1);
    writeTextTable(kit);
    // The sample world's definitions read the animation sets written above:
    // the kit is the data folder while it is made.
    const std::string heldRoot = platform::dataRoot();
    platform::setDataRoot(folder);
    // Every character's clips, the cast's and the visitors', as many as
    // the built definitions bind.
    buildDefinitions();
    for (int32_t cast = 1; cast < CAST_COUNT; ++cast) writeCharacterClips(kit, castName(cast));
    bool ok = writeSampleMap(kit);
    // The call stands left of && so that it runs even when an earlier step has failed.
    ok = writeSampleMissionMap(kit) && ok;
    ok = writeTutorialMap(kit) && ok;
    // Put back only after the last map, since the maps need the kit as data root.
    platform::setDataRoot(heldRoot);
    ok = writeTutorialLines(kit) && ok;
    ok = kit.ok() && numbered && ok;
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
