// The campaign files: a ".cam" round trip gives the record back byte for
// byte; a damaged, hostile or oversized file is refused with the campaign
// kept, or repaired by the load check; a failed save keeps the old file;
// the progress pairs and the progress value; the campaign list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/compressor.h"
#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/save_block_list.h"
#include "app/save_data_file.h"
#include "platform/files.h"
#include "session/mission_checks.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "support/game_folders.h"
#include "session_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the campaign file code against temporary data and user folders. A test fills or damages the
// global campaign, writes bytes to one of the folders, sets the path through gFileService and then
// calls gMissionManager. The manager, the file service and gGameMode are shared globals, so a test
// sets up the state it compares.
class CampaignFilesTest : public SessionTest {
protected:
    // The base set-up runs first and the folders come next, because createUserFolders needs
    // somewhere to create ann's folders. userName is set too, since the progress files are looked
    // up below users/ann.
    void SetUp() override {
        SessionTest::SetUp();
        folders_ = std::make_unique<support::GameFolders>();
        std::strcpy(gGameMode.userName, "ann");
        ASSERT_EQ(gFileService.createUserFolders("ann"), 1);
    }
    // Takes things down in the reverse order of SetUp: the folders go before the base fixture.
    void TearDown() override {
        folders_.reset();
        SessionTest::TearDown();
    }

    // Three missions with events of every field filled, as an editor leaves
    // them.
    static void threeMissions() {
        // The record is zeroed before missions are added, so a byte no line here sets is 0 and two
        // byte-wise comparisons of the whole record can agree.
        MissionManager& m = gMissionManager;
        std::memset(&m.campaign, 0, sizeof m.campaign);
        m.addMissionToCampaign("first", -1);
        m.addMissionToCampaign("", 0);
        m.addMissionToCampaign("third", -1);
        MissionRecord& r = m.campaign.missions[1];
        // The event goes into slot 2 while slots 0 and 1 stay zero, so the count set below must be
        // 3, one past the last used slot, for the event to lie inside it.
        r.events[2] = support::missionEvent({{CONDITION_CREDITS, 900}, {CONDITION_ROSTER_MOOD, 0, 0, 40}},
                                            ACTION_WIN, 0, 2, 7, 4);
        // A negative value shows that the sign survives packing and unpacking.
        r.events[2].actionList[5] = -3;
        r.events[2].repeatInterval = 2;
        r.eventCount = 3;
        r.linkedMission = 2;
        r.castSettings[7] = 5;
        r.optionFlags[3] = 1;
    }
    // Copies the raw bytes of the live campaign, padding included, so a comparison notices a
    // change in a field no test names.
    static Bytes recordBytes() {
        const auto* p = reinterpret_cast<const uint8_t*>(&gMissionManager.campaign);
        return Bytes(p, p + sizeof(CampaignRecord));
    }
    // Writes below the data root, not the user root. The ASSERT ends just this helper when it
    // fails; the calling test goes on.
    void writeData(const std::string& name, const Bytes& bytes) const {
        ASSERT_TRUE(folders_->writeData("campaigns\\" + name, bytes));
        // The file was written past the file service, so cached directory contents must be dropped
        // before the next lookup.
        platform::clearDirectoryCache();
    }
    // Sets the current path and then loads from it; loadCampaign takes no name, so buildPath has
    // to come first. EXPECT is used because gtest's ASSERT macros cannot stand in a function that
    // returns a value. Messages on stderr are caught and dropped, as many callers expect a
    // refusal.
    static bool load(const std::string& name) {
        EXPECT_EQ(gFileService.buildPath(FOLDER_CAMPAIGNS, name.c_str()), 1);
        testing::internal::CaptureStderr();
        const bool loaded = gMissionManager.loadCampaign();
        testing::internal::GetCapturedStderr();
        return loaded;
    }

    std::unique_ptr<support::GameFolders> folders_;
};

TEST_F(CampaignFilesTest, ACampaignGoesThroughItsFileByteForByte) {
    threeMissions();
    const Bytes before = recordBytes();
    // saveCampaign writes to the path built here, so the two calls belong together. The save lands
    // below the user root, where the test reads it back.
    ASSERT_EQ(gFileService.buildPath(FOLDER_CAMPAIGNS, "trip.cam"), 1);
    ASSERT_TRUE(gMissionManager.saveCampaign());
    // The file is the packed record behind its header.
    const Bytes file = folders_->user().read("campaigns/trip.cam");
    ASSERT_GT(file.size(), 12u);
    // The first four header bytes hold the unpacked size, lowest byte first.
    EXPECT_EQ(file[0] | file[1] << 8 | file[2] << 16 | file[3] << 24, static_cast<int>(CAMPAIGN_RECORD_BYTES));
    // Clears the campaign in memory, so a load that did nothing could not pass the comparison
    // below.
    std::memset(&gMissionManager.campaign, 0, sizeof(CampaignRecord));
    ASSERT_TRUE(load("trip.cam"));
    EXPECT_EQ(recordBytes(), before);
}

TEST_F(CampaignFilesTest, AHostileFileIsRefusedWithTheCampaignKeptOrRepairedOnLoad) {
    threeMissions();
    const Bytes good = support::campaignFileBytes(gMissionManager.campaign);
    // Copies the campaign, applies one change and packs the copy, so the file has a valid header
    // and CRC and just the record inside is wrong. It reads the global campaign when called, so
    // the cases must be built before the loop below overwrites that campaign.
    auto withRecord = [](auto change) {
        auto r = std::make_unique<CampaignRecord>(gMissionManager.campaign);
        change(*r);
        return support::campaignFileBytes(*r);
    };
    // One damaged file and its expected outcome. A refused file has no repaired function, so the
    // loop must leave the case before calling it.
    struct Case {
        const char* name;
        Bytes file;
        bool loads;
        // On a load, what the check left.
        bool (*repaired)(const CampaignRecord&);
    };
    Bytes badCrc = good;
    // XOR with a nonzero value is sure to change the byte, whatever the CRC happens to be.
    badCrc[8] ^= 0x55;
    Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes shortRaw(548000, 0);
    {
        std::vector<uint8_t> packed(600000);
        Compressor packer;
        // The buffer starts larger than the raw data and is then cut to the length packBlock
        // returns. The result unpacks well, but to 548,000 bytes instead of CAMPAIGN_RECORD_BYTES,
        // so the size is what gets it refused.
        packed.resize(packer.packBlock(548000, shortRaw.data(), packed.data(), packed.size()));
        shortRaw = packed;
    }
    Bytes tooLarge = good;
    // Growing the vector keeps the good header and data at the front, so the length alone is
    // wrong.
    tooLarge.resize(700000, 0x11);
    const Case cases[] = {
        {"bad CRC", badCrc, false, nullptr},
        {"truncated", truncated, false, nullptr},
        {"raw size 548,000", shortRaw, false, nullptr},
        {"larger than any packed campaign", tooLarge, false, nullptr},
        {"header only", Bytes(good.begin(), good.begin() + 12), false, nullptr},
        {"empty", Bytes{}, false, nullptr},
        {"mission count 30", withRecord([](CampaignRecord& r) { r.missionCount = 30; }), true,
         [](const CampaignRecord& r) { return r.missionCount == CAMPAIGN_MISSIONS; }},
        {"event count 60", withRecord([](CampaignRecord& r) { r.missions[1].eventCount = 60; }), true,
         [](const CampaignRecord& r) { return r.missions[1].eventCount == MISSION_EVENTS; }},
        {"map name without its end", withRecord([](CampaignRecord& r) { std::memset(r.missions[0].mapName, 'a', 82); }),
         true, [](const CampaignRecord& r) { return r.missions[0].mapName[0] == 0; }},
        {"map name leaving its folder",
         withRecord([](CampaignRecord& r) { std::strcpy(r.missions[2].mapName, "..\\..\\users\\bob"); }), true,
         [](const CampaignRecord& r) { return r.missions[2].mapName[0] == 0; }},
        {"linked index 40", withRecord([](CampaignRecord& r) { r.missions[1].linkedMission = 40; }), true,
         [](const CampaignRecord& r) { return r.missions[1].linkedMission == -1; }},
        {"map index past the count", withRecord([](CampaignRecord& r) { r.missions[1].mapIndex = 3; }), true,
         [](const CampaignRecord& r) { return r.missions[1].mapIndex == -1 && r.missions[2].mapIndex == -1; }},
        {"condition type 45 and action 43",
         withRecord([](CampaignRecord& r) {
             // Damages the second condition and the action of one event. The check below expects
             // the first condition, CONDITION_CREDITS, to survive: a bad condition is emptied by
             // itself, not together with its event.
             r.missions[1].events[2].conditions[1].type = 45;
             r.missions[1].events[2].action = 43;
         }),
         true,
         [](const CampaignRecord& r) {
             const MissionEvent& e = r.missions[1].events[2];
             return e.conditions[1].type == CONDITION_EMPTY && e.conditions[1].first == 0 && e.action == ACTION_NONE &&
                    e.conditions[0].type == CONDITION_CREDITS;
         }},
        {"mission flag 31 and due hour 24",
         withRecord([](CampaignRecord& r) {
             r.missions[1].events[2].missionFlag = 31;
             r.missions[1].events[2].dueHour = 24;
         }),
         true,
         [](const CampaignRecord& r) {
             return r.missions[1].events[2].missionFlag == 0 && r.missions[1].events[2].dueHour == 0;
         }},
    };
    // All cases reuse one file name, so writeData must replace the file of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeData("hostile.cam", c.file);
        // A campaign of its own in memory, which a refused file leaves.
        std::memset(&gMissionManager.campaign, 0x5A, sizeof(CampaignRecord));
        // The pattern matches neither a zeroed record nor a loaded one, so even a partly written
        // record would show up against this copy.
        const Bytes before = recordBytes();
        EXPECT_EQ(load("hostile.cam"), c.loads);
        if (!c.loads) {
            EXPECT_EQ(recordBytes(), before);
            continue;
        }
        EXPECT_TRUE(c.repaired(gMissionManager.campaign));
        // What the check left passes it unchanged.
        auto again = std::make_unique<CampaignRecord>(gMissionManager.campaign);
        // The check repairs in place and returns 0 when it found nothing to repair. It works on a
        // copy so the loaded campaign stays as it was.
        EXPECT_EQ(checkCampaignRecord(*again), 0);
    }
}

TEST_F(CampaignFilesTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    threeMissions();
    const Bytes old = support::campaignFileBytes(gMissionManager.campaign);
    writeData("kept.cam", old);
    // An edit that exists just in memory. If the failed save had touched the file, the reload at
    // the end would give 7.
    gMissionManager.campaign.missions[0].grant = 7;
    // A user root nothing can be written below.
    platform::setUserRoot("/proc/nembrel-no-such-root");
    // Built after the root has changed, so the path belongs to the unwritable root.
    ASSERT_EQ(gFileService.buildPath(FOLDER_CAMPAIGNS, "kept.cam"), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gMissionManager.saveCampaign());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be written"), std::string::npos);
    // The real root must be back before the file is loaded again.
    platform::setUserRoot(folders_->user().path());
    EXPECT_EQ(folders_->data().read("campaigns/kept.cam"), old);
    ASSERT_TRUE(load("kept.cam"));
    // addMissionToCampaign gave the mission 1000, and threeMissions leaves it alone, so this is
    // the value in the old file.
    EXPECT_EQ(gMissionManager.campaign.missions[0].grant, 1000);
}

TEST_F(CampaignFilesTest, ProgressPairsComeFromThePosFileOverTheDefaults) {
    threeMissions();
    MissionManager& m = gMissionManager;
    // Starts with 9 in both fields, so the zeros and the one expected below must have been written
    // by createCampaignProgress.
    for (MissionRecord& r : m.campaign.missions) r.won = r.open = 9;
    // No file: mission 0 alone is open.
    m.createCampaignProgress("trip");
    EXPECT_STREQ(m.campaignName, "trip");
    EXPECT_EQ(m.campaign.missions[0].open, 1);
    EXPECT_EQ(m.campaign.missions[0].won, 0);
    for (int32_t k = 1; k < CAMPAIGN_MISSIONS; ++k) EXPECT_EQ(m.campaign.missions[k].open + m.campaign.missions[k].won, 0);
    // A short file: the pairs it reaches, the defaults after it.
    ASSERT_TRUE(folders_->user().write("users/ann/campaigns/trip.pos", Bytes{1, 0, 1, 0, 0, 0, 1, 0, 1, 0}));
    platform::clearDirectoryCache();
    m.createCampaignProgress("trip");
    EXPECT_EQ(m.campaign.missions[0].won, 1);
    EXPECT_EQ(m.campaign.missions[1].open, 1);
    // A pair is two 16-bit values, won and then open, lowest byte first. The ten bytes give
    // mission 0 won and open, mission 1 open, and for mission 2 just the won half; its open value
    // keeps the default 0.
    EXPECT_EQ(m.campaign.missions[2].won, 1);
    EXPECT_EQ(m.campaign.missions[2].open, 0);
    EXPECT_EQ(m.campaign.missions[3].open, 0);
    // A name that would leave the folder names no campaign and reads nothing.
    ASSERT_TRUE(folders_->user().write("users/ann/evil.pos", Bytes(100, 1)));
    platform::clearDirectoryCache();
    m.createCampaignProgress("../evil");
    EXPECT_STREQ(m.campaignName, "");
    // The file one folder up holds 100 bytes of 1, enough for 25 pairs. Had it been read, mission
    // 5, at bytes 20 to 23, would not be 0.
    EXPECT_EQ(m.campaign.missions[5].won, 0);
}

TEST_F(CampaignFilesTest, TheProgressValueGoesThroughItsFile) {
    MissionManager& m = gMissionManager;
    m.readProgressValue();
    EXPECT_EQ(m.progressValue, 0);
    m.writeProgressValue(17);
    // The value is stored as four bytes, lowest first, with no header.
    EXPECT_EQ(folders_->user().read("users/ann/campaigns/nembrel.nmo"), (Bytes{17, 0, 0, 0}));
    // A different value in memory, so the 17 below can have come from the file alone.
    m.progressValue = 3;
    m.readProgressValue();
    EXPECT_EQ(m.progressValue, 17);
    // A missing file leaves the value.
    std::strcpy(gGameMode.userName, "bob");
    // Bob has folders but no progress file, and the path follows userName, so this read finds
    // nothing.
    ASSERT_EQ(gFileService.createUserFolders("bob"), 1);
    m.readProgressValue();
    EXPECT_EQ(m.progressValue, 17);
}

TEST_F(CampaignFilesTest, TheCampaignListTakesTheCampaignsOfBothRootsByGroup) {
    // Packs a one-mission campaign whose group and story flag sit in its first mission, which is
    // where the scan looks for them.
    auto campaignOf = [](int16_t group, uint16_t story) {
        auto r = std::make_unique<CampaignRecord>();
        std::memset(r.get(), 0, sizeof(CampaignRecord));
        r->missionCount = 1;
        r->missions[0].campaignGroup = group;
        r->missions[0].storyCampaign = story;
        return support::campaignFileBytes(*r);
    };
    writeData("alpha.cam", campaignOf(1, 0));
    writeData("beta.cam", campaignOf(2, 0));
    writeData("story.cam", campaignOf(0, 1));
    writeData("strange.cam", campaignOf(7, 0));
    writeData("broken.cam", Bytes(40, 3));
    // The campaign editor saves below the user root.
    ASSERT_TRUE(folders_->user().write("campaigns/mine.cam", campaignOf(1, 0)));
    platform::clearDirectoryCache();
    testing::internal::CaptureStderr();
    gMissionManager.scanCampaignFiles();
    testing::internal::GetCapturedStderr();
    const CampaignList& list = gMissionManager.campaignList;
    // Six files are present and three are listed. The story campaign, the one with group 7 and the
    // broken one are left out, and the broken file does not stop the scan.
    ASSERT_EQ(list.count, 3u);
    EXPECT_STREQ(list.entries[0].name, "alpha");
    EXPECT_STREQ(list.entries[1].name, "beta");
    EXPECT_STREQ(list.entries[2].name, "mine");
    // The story campaign has group 0, so a count here would mean it had slipped in.
    EXPECT_EQ(list.groupCounts[0], 0u);
    EXPECT_EQ(list.groupCounts[1], 2u);
    EXPECT_EQ(list.groupCounts[2], 1u);
}

TEST_F(CampaignFilesTest, TheSavedSettlementGivesItsCarryOverAlone) {
    threeMissions();
    MissionManager& m = gMissionManager;
    m.createCampaignProgress("trip");
    // A saved settlement of mission index 1 carrying a carry-over block.
    auto carried = std::make_unique<CampaignCarryOver>();
    std::memset(carried.get(), 0, sizeof(CampaignCarryOver));
    carried->carriedCredits = 1500;
    carried->colonists[3].castId = 3;
    SaveBlockList list;
    list.add(4017, carried.get(), sizeof(CampaignCarryOver), true);
    uint32_t other = 77;
    // A second, unrelated block, so the loader has to pick the carry-over out by its id.
    list.addValue(4012, other, false);
    Bytes file;
    ASSERT_TRUE(gSaveDataFile.writeToBytes(list.entries(), file));
    // The file name is made of the campaign name set above and the mission index, here 1.
    ASSERT_TRUE(folders_->user().write("users/ann/campaigns/trip_map_1.sav", file));
    platform::clearDirectoryCache();
    m.missionIndex = 0;
    m.loadMissionSavedMap(99);  // no mission has that id
    EXPECT_EQ(m.carryOver.carriedCredits, 0);
    // Mission ids run one ahead of the indices: id 2 is index 1, which leads to trip_map_1.sav.
    m.loadMissionSavedMap(2);  // mission index 1
    EXPECT_EQ(m.carryOver.carriedCredits, 1500);
    EXPECT_EQ(m.carryOver.colonists[3].castId, 3);
    // Reading another mission's settlement must not change which mission is being played.
    EXPECT_EQ(m.missionIndex, 0);
}

}  // namespace
