// The ".cam" reader and the mission blocks on hostile bytes. Three kinds of
// input, by the first byte:
// - the bytes of a ".cam" file: refused with the campaign as it was, or
//   accepted with every count, type, name and index in range;
// - patches of any value over a sound campaign record that is then packed
//   as the game writes it, so that the load check (not the CRC) meets them;
// - live events and mission words as a hostile save brings them: after the
//   load check the evaluator walks them over a small world for a few armed
//   ticks, with every array it indexes by their values kept inside.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/definitions.h"
#include "app/game_mode.h"
#include "app/random_table.h"
#include "fuzz_target.h"
#include "platform/bytes.h"
#include "session/game_session.h"
#include "session/mission_checks.h"
#include "session/mission_manager.h"
#include "support/campaign_writer.h"
#include "support/game_reset.h"
#include "support/small_world.h"

namespace {

enum InputKind : uint8_t { FILE_BYTES = 0, PATCHED_RECORD = 1, LIVE_EVENTS = 2 };

void check(bool condition) {
    if (!condition) std::abort();
}

bool endedWithin(const char* field, int32_t bytes) { return std::memchr(field, 0, static_cast<size_t>(bytes)) != nullptr; }

void checkEventsSound(const MissionEvent* events, uint32_t count) {
    check(count <= static_cast<uint32_t>(MISSION_EVENTS));
    for (int32_t i = 0; i < MISSION_EVENTS; ++i) {
        const MissionEvent& e = events[i];
        for (const EventCondition& c : e.conditions) check(c.type <= CONDITION_TYPE_LAST);
        check(e.action <= ACTION_TYPE_LAST);
        check(e.missionFlag >= 0 && e.missionFlag <= MISSION_FLAG_LAST);
        check(e.dueHour >= 0 && e.dueHour <= 23);
    }
}

void checkCampaignSound(const CampaignRecord& c) {
    check(c.missionCount <= static_cast<uint32_t>(CAMPAIGN_MISSIONS));
    const int32_t count = static_cast<int32_t>(c.missionCount);
    for (int32_t k = 0; k < CAMPAIGN_MISSIONS; ++k) {
        const MissionRecord& m = c.missions[k];
        checkEventsSound(m.events, m.eventCount);
        check(endedWithin(m.mapName, MISSION_MAP_NAME_BYTES));
        if (k >= count) continue;
        check(m.linkedMission >= -1 && m.linkedMission < count);
        check(m.mapIndex >= -1 && m.mapIndex < count);
    }
}

// The kit's sample campaign: a record that passes every check, with every
// condition and action type among its events.
const CampaignRecord& soundCampaign() {
    static std::unique_ptr<CampaignRecord> record;
    if (!record) {
        support::buildSampleCampaign();
        record = std::make_unique<CampaignRecord>(gMissionManager.campaign);
    }
    return *record;
}

void patch(uint8_t* bytes, size_t size, size_t at, uint32_t value) {
    for (size_t b = 0; b < 4 && at + b < size; ++b) bytes[at + b] = static_cast<uint8_t>(value >> (8 * b));
}

void readFile(platform::ByteReader& in) {
    MissionManager& m = gMissionManager;
    std::memcpy(&m.campaign, &soundCampaign(), sizeof m.campaign);
    const size_t size = in.remaining();
    // An exact copy on the heap, so that reading past the file is caught.
    std::vector<uint8_t> bytes(size);
    in.bytes(bytes.data(), size);
    if (!m.loadCampaignFromBytes(bytes.data(), bytes.size())) {
        check(std::memcmp(&m.campaign, &soundCampaign(), sizeof m.campaign) == 0);
        return;
    }
    checkCampaignSound(m.campaign);
}

void readPatchedRecord(platform::ByteReader& in) {
    auto record = std::make_unique<CampaignRecord>(soundCampaign());
    auto* raw = reinterpret_cast<uint8_t*>(record.get());
    for (int32_t n = 0; n < 64 && in.remaining() >= 8; ++n) {
        const uint32_t at = in.u32();
        patch(raw, sizeof(CampaignRecord), at % sizeof(CampaignRecord), in.u32());
    }
    const std::vector<uint8_t> file = support::campaignFileBytes(*record);
    MissionManager& m = gMissionManager;
    check(m.loadCampaignFromBytes(file.data(), file.size()));
    checkCampaignSound(m.campaign);
}

// Each 12-byte entry sets one part of one live event: a condition (type,
// both values), the action with its value, or the count, flag, repeat and
// marker words. The first 8 bytes are the mission words the load checks.
void readLiveEvents(platform::ByteReader& in) {
    MissionManager& m = gMissionManager;
    std::memset(m.events, 0, sizeof m.events);
    std::memset(m.missionFlags, 0, sizeof m.missionFlags);
    m.eventCount = 0;
    if (in.remaining() >= 8) {
        m.timeLimitMode = in.i16();
        m.result = in.u16();
        m.lossReason = in.u16();
        m.missionIndex = in.i16();
    }
    m.timeLimit = TimeLimit{0, 1};
    uint32_t count = 0;
    while (in.remaining() >= 12) {
        const uint8_t index = in.u8();
        const uint8_t part = in.u8();
        const uint16_t type = in.u16();
        const int32_t first = in.i32();
        const int32_t second = in.i32();
        MissionEvent& e = m.events[index % MISSION_EVENTS];
        if (static_cast<uint32_t>(index % MISSION_EVENTS) >= count) count = index % MISSION_EVENTS + 1u;
        const int32_t j = part % 12;
        if (j < EVENT_CONDITIONS) {
            EventCondition& c = e.conditions[j];
            c.type = type;
            c.first = first;
            c.second = second;
            c.setThird(first ^ second);
        } else if (j == EVENT_CONDITIONS) {
            e.action = type;
            e.actionValue = first;
            for (int32_t k = 0; k < ACTION_LIST_ENTRIES; ++k) e.actionList[k] = static_cast<int16_t>(second >> (k % 2) * 16);
        } else {
            e.requiredCount = static_cast<int16_t>(type & 0x0F);
            e.missionFlag = static_cast<int16_t>(type >> 4);
            e.repeatCount = static_cast<int16_t>(first);
            e.repeatInterval = static_cast<int16_t>(first >> 16);
            e.markerNumber = static_cast<int16_t>(second);
            e.dueHour = static_cast<int16_t>(second >> 16);
        }
    }
    // A count beyond the events is what a hostile block holds.
    m.eventCount = (count & 1) != 0 ? count : count + 200;
    checkLiveMission();
    checkEventsSound(m.events, m.eventCount);
    check(m.timeLimitMode >= TIME_LIMIT_NONE && m.timeLimitMode <= TIME_LIMIT_SPECIAL);
    check(m.lossReason <= LOSS_OTHER && m.missionIndex >= 0 && m.missionIndex < CAMPAIGN_MISSIONS);

    m.evaluateEvents(2);
    for (int32_t tick = 0; tick < 4; ++tick) {
        gGameSession.tail.missionArmed = 1;
        gGameSession.tail.day = tick;
        m.evaluateEvents(0);
        check(m.eventCount <= static_cast<uint32_t>(MISSION_EVENTS));
    }
    m.computeKeepLevels();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<support::SmallWorld> world;
    if (!world) {
        support::resetGame();
        buildDefinitions();
        soundCampaign();
    }
    // The evaluator's actions change the world: each input starts afresh.
    world.reset();
    support::resetGame();
    world = std::make_unique<support::SmallWorld>(120);
    gGameMode.state = 14;
    gRandomTable.fill(70);

    platform::ByteReader in(data, size);
    if (in.remaining() < 1) return 0;
    switch (in.u8() % 3) {
    case FILE_BYTES: readFile(in); break;
    case PATCHED_RECORD: readPatchedRecord(in); break;
    default: readLiveEvents(in); break;
    }
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    seeds.push_back({});
    // The sample campaign's file, whole and cut short.
    std::vector<uint8_t> file = support::campaignFileBytes(soundCampaign());
    FuzzInput whole{FILE_BYTES};
    whole.insert(whole.end(), file.begin(), file.end());
    seeds.push_back(whole);
    seeds.push_back(FuzzInput(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
    auto patched = [](std::initializer_list<std::pair<uint32_t, uint32_t>> patches) {
        platform::ByteWriter w;
        w.u8(PATCHED_RECORD);
        for (const auto& p : patches) {
            w.u32(p.first);
            w.u32(p.second);
        }
        return w.buffer();
    };
    const uint32_t mission1 = sizeof(MissionRecord);
    // A mission count of 30, an event count of 60, a condition type of 99,
    // a map name without its end, a linked index of 40.
    seeds.push_back(patched({{offsetof(CampaignRecord, missionCount), 30}}));
    seeds.push_back(patched({{mission1 + offsetof(MissionRecord, eventCount), 60}}));
    seeds.push_back(patched({{mission1 + 2 * sizeof(MissionEvent) + 36, 99}}));
    FuzzInput name = patched({});
    for (uint32_t at = 0; at < MISSION_MAP_NAME_BYTES; at += 4) {
        const FuzzInput more = patched({{offsetof(MissionRecord, mapName) + at, 0x41414141}});
        name.insert(name.end(), more.begin() + 1, more.end());
    }
    seeds.push_back(name);
    seeds.push_back(patched({{mission1 + offsetof(MissionRecord, linkedMission), 40}}));

    // Live events: every condition type against hostile values, and every
    // action with a value far out of its range.
    auto entry = [](platform::ByteWriter& w, uint8_t index, uint8_t part, uint16_t type, int32_t first, int32_t second) {
        w.u8(index);
        w.u8(part);
        w.u16(type);
        w.i32(first);
        w.i32(second);
    };
    for (int32_t extreme : {-1, 0x7FFFFFFF, 40, 1000}) {
        platform::ByteWriter w;
        w.u8(LIVE_EVENTS);
        w.i16(static_cast<int16_t>(extreme & 3));
        w.u16(static_cast<uint16_t>(extreme));
        w.u16(static_cast<uint16_t>(extreme));
        w.i16(static_cast<int16_t>(extreme));
        for (int32_t type = 1; type <= CONDITION_TYPE_LAST; ++type)
            entry(w, static_cast<uint8_t>(type / EVENT_CONDITIONS), static_cast<uint8_t>(type % EVENT_CONDITIONS),
                  static_cast<uint16_t>(type), extreme, extreme);
        for (int32_t action = 1; action <= ACTION_TYPE_LAST; ++action) {
            entry(w, static_cast<uint8_t>(10 + action), EVENT_CONDITIONS, static_cast<uint16_t>(action), extreme, extreme);
            entry(w, static_cast<uint8_t>(10 + action), 0, CONDITION_ALWAYS, 0, 0);
            entry(w, static_cast<uint8_t>(10 + action), EVENT_CONDITIONS + 1, 1 | (31 << 4), -2, extreme);
        }
        seeds.push_back(w.buffer());
    }
}
