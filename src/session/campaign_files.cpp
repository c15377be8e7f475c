// The campaign files: ".cam" (one packed campaign record), the progress
// pairs "%s.pos", the story campaign's progress "nembrel.nmo", the saved
// settlement of a won mission, and the campaign list of start-up.
//
// A ".cam" file is read whole (no larger than the packed form can ever be)
// into a record of its own, and only a record whose raw size and CRC agree
// and that passed the load check replaces the campaign: a damaged file
// leaves the campaign as it was. A file is written through a temporary
// file, so a failed save keeps the old one.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "app/compressor.h"
#include "app/file_service.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "app/save_file_access.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "session/carry_over.h"
#include "session/mission_checks.h"
#include "session/mission_manager.h"

namespace {

// The largest a packed campaign can be: the header, the stream's two
// header bytes, nine bits for every byte stored as a literal, and the end
// code. Every file this game writes is below it.
constexpr size_t CAMPAIGN_FILE_WORST = Compressor::HEADER_SIZE + 2 + (size_t{CAMPAIGN_RECORD_BYTES} * 9 + 7) / 8 + 4;
constexpr const char* PROGRESS_FILE = "nembrel.nmo";

// "<name><extension>" in the folder kind as the current path; false when
// the name is unsafe or the path does not fit.
bool buildNamedPath(int32_t kind, const char* name, const char* extension) {
    char file[PATH_BYTES];
    if (name == nullptr || name[0] == 0 || !platform::isSafeName(name)) return false;
    if (!platform::joinBounded(file, sizeof file, {name, extension})) return false;
    return gFileService.buildPath(kind, file) != 0;
}

void report(const char* what) { std::fprintf(stderr, "nembrel: campaign %s: %s\n", gFileService.currentPath(), what); }

}  // namespace

bool MissionManager::loadCampaign() {
    std::vector<uint8_t> bytes;
    bool longer = false;
    if (!readSaveFile(bytes, CAMPAIGN_FILE_WORST, &longer)) return false;
    if (longer) {
        report("file too large");
        return false;
    }
    return loadCampaignFromBytes(bytes.data(), bytes.size());
}

bool MissionManager::loadCampaignFromBytes(const uint8_t* bytes, size_t size) {
    if (size > CAMPAIGN_FILE_WORST) {
        report("file too large");
        return false;
    }
    uint32_t raw = 0;
    if (!Compressor::peekRawSize(bytes, size, &raw) || raw != CAMPAIGN_RECORD_BYTES) {
        report("not a campaign record");
        return false;
    }
    auto loaded = std::make_unique<CampaignRecord>();
    if (gCompressor.unpackBlock(bytes, size, loaded.get(), sizeof(CampaignRecord)) != CAMPAIGN_RECORD_BYTES) {
        report("damaged");
        return false;
    }
    checkCampaignRecord(*loaded);
    std::memcpy(&campaign, loaded.get(), sizeof campaign);
    return true;
}

bool MissionManager::saveCampaign() {
    std::vector<uint8_t> packed(CAMPAIGN_FILE_WORST);
    const uint32_t size = gCompressor.packBlock(CAMPAIGN_RECORD_BYTES, &campaign, packed.data(), packed.size());
    if (size == 0) {
        report("could not be packed");
        return false;
    }
    packed.resize(size);
    if (!writeSaveFile(packed)) {
        report("could not be written");
        return false;
    }
    return true;
}

void MissionManager::snapshotBeforeMission() {
    auto keptCarryOver = std::make_unique<CampaignCarryOver>(carryOver);
    uint16_t keptPairs[CAMPAIGN_MISSIONS][2];
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        keptPairs[k][0] = campaign.missions[k].won;
        keptPairs[k][1] = campaign.missions[k].open;
    }
    if (buildNamedPath(FOLDER_CAMPAIGNS, campaignName, ".cam")) loadCampaign();
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        campaign.missions[k].won = keptPairs[k][0];
        campaign.missions[k].open = keptPairs[k][1];
    }
    carryOver = *keptCarryOver;
}

void MissionManager::createCampaignProgress(const char* name) {
    std::memset(campaignName, 0, sizeof campaignName);
    if (name != nullptr) std::strncpy(campaignName, name, sizeof campaignName - 1);
    // A name that could reach another file names none.
    keepSafeName(campaignName, MISSION_NAME_BYTES);
    CampaignProgress progress{};
    progress.pairs[0][1] = 1;
    if (buildNamedPath(FOLDER_USER_CAMPAIGNS, campaignName, ".pos")) {
        // A short file leaves the pairs it does not reach as they were.
        uint8_t bytes[sizeof(CampaignProgress)];
        std::memcpy(bytes, &progress, sizeof bytes);
        if (gFileService.openCurrentAndRead(bytes, sizeof bytes) != 0) {
            const uint32_t got = gFileService.bytesRead < sizeof bytes ? gFileService.bytesRead : sizeof bytes;
            std::memcpy(&progress, bytes, got);
            gFileService.closeFile();
        }
    }
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        campaign.missions[k].won = progress.pairs[k][0];
        campaign.missions[k].open = progress.pairs[k][1];
    }
}

void MissionManager::loadMissionSavedMap(int32_t id) {
    int32_t index = -1;
    for (int32_t k = 0; k < static_cast<int32_t>(campaign.missionCount) && k < CAMPAIGN_MISSIONS; ++k)
        if (campaign.missions[k].id == id) {
            index = k;
            break;
        }
    if (index < 0) return;
    char file[PATH_BYTES];
    char number[12];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(index));
    if (!platform::isSafeName(campaignName) || !platform::joinBounded(file, sizeof file, {campaignName, "_map_", number, ".sav"}))
        return;
    if (gFileService.buildPath(FOLDER_USER_CAMPAIGNS, file) == 0) return;
    SaveBlockEntry entries[2] = {};
    entries[0].data = &carryOver;
    entries[0].size = sizeof carryOver;
    entries[0].packFlag = 1;
    entries[0].blockId = CARRY_OVER_BLOCK_ID;
    if (gSaveDataFile.readBlocksOnly(entries, CARRY_OVER_BLOCK_ID)) checkCarryOver(carryOver);
}

void MissionManager::writeProgressValue(int32_t value) {
    progressValue = static_cast<uint16_t>(value);
    if (gFileService.buildPath(FOLDER_USER_CAMPAIGNS, PROGRESS_FILE) == 0) return;
    platform::ByteWriter out;
    out.u16(progressValue);
    out.u16(0);
    if (gFileService.writeCurrentFile(out.buffer().data(), static_cast<uint32_t>(out.buffer().size())) == 0)
        report("progress could not be written");
}

void MissionManager::readProgressValue() {
    if (gFileService.buildPath(FOLDER_USER_CAMPAIGNS, PROGRESS_FILE) == 0) return;
    uint8_t bytes[4] = {};
    if (gFileService.openCurrentAndRead(bytes, sizeof bytes) == 0) return;
    const uint32_t got = gFileService.bytesRead;
    gFileService.closeFile();
    if (got >= 2) progressValue = platform::ByteReader(bytes, sizeof bytes).u16();
}

void MissionManager::scanCampaignFiles() {
    std::memset(&campaignList, 0, sizeof campaignList);
    gFileService.scanFolder("campaigns\\*.cam");
    const int32_t listed = gFileService.listCount < FILE_LIST_SIZE ? gFileService.listCount : FILE_LIST_SIZE;
    // The names first: loading a campaign does not touch the file list,
    // but the list is the file service's and this walk should not depend
    // on that.
    std::vector<std::string> names;
    for (int32_t i = 0; i < listed; ++i) names.emplace_back(gFileService.listedName(i));
    for (const std::string& name : names) {
        if (!buildNamedPath(FOLDER_CAMPAIGNS, name.c_str(), ".cam") || !loadCampaign()) continue;
        const MissionRecord& first = campaign.missions[0];
        // The story campaign is offered elsewhere, and a group outside 0-2
        // counts in no group.
        if (first.storyCampaign != 0 || first.campaignGroup < 0 || first.campaignGroup >= CAMPAIGN_GROUPS) continue;
        if (campaignList.count >= CAMPAIGN_LIST_SIZE) break;
        CampaignListEntry& entry = campaignList.entries[campaignList.count++];
        platform::copyBounded(entry.name, sizeof entry.name, name);
        entry.group = first.campaignGroup;
        ++campaignList.groupCounts[first.campaignGroup];
    }
}
