/*
 * Lets a test answer the speech code's questions about the game from plain maps and counters.
 * FakeSpeechWorld hands out a table of captureless lambdas, each of which turns the context
 * pointer back into the fake and reads its fields at the moment of the call, so a test may change
 * an answer at any time after set-up. SpeechTest installs that table over the running sound
 * system, puts the game in its in-game state and moves the user folder to a temporary one until
 * tear-down.
 */
#pragma once
// Speech over the started sound system of SoundTest, with the world's
// answers (peeps, rosters, structures, stocks) given by the test.
#include <map>
#include <string>
#include <utility>

#include "app/game_mode.h"
#include "audio/speech_manager.h"
#include "platform/files.h"
#include "sound_fixture.h"

namespace soundtest {

// The defaults describe a peep that no query turns down: player 1's, on screen, free to present
// and lodged. A test changes only the field it is about.
struct FakePeep {
    int32_t owner = 1;
    int32_t castIndex = 1;
    bool onScreen = true;
    int32_t kind = 1;
    bool canPresent = true;
    bool lodged = true;
    int32_t voiceChannel = 0;
};

struct FakeSpeechWorld {
    std::map<int32_t, FakePeep> peeps;
    std::map<int32_t, int32_t> robotKinds;
    std::map<int32_t, int32_t> flyTypes;
    std::map<std::pair<int32_t, int32_t>, int32_t> roster;     // (player, cast) -> peep
    std::map<std::pair<int32_t, int32_t>, int32_t> structures;  // (owner, type) -> slot
    std::map<std::pair<int32_t, int32_t>, int32_t> stock;       // (owner, goods) -> units
    int32_t withCondition = 0;
    int32_t unhealthy = 0;
    int32_t trained154 = 0;

    // The context must be the pointer that world() stored; the cast cannot check it.
    static FakeSpeechWorld& of(void* context) { return *static_cast<FakeSpeechWorld*>(context); }
    FakePeep* peep(int32_t slot) {
        auto it = peeps.find(slot);
        return it != peeps.end() ? &it->second : nullptr;
    }
    // A missing key reads as 0, the same as a stored 0. Using find rather than the index operator
    // keeps a question from adding an entry.
    template <typename K>
    static int32_t lookup(const std::map<K, int32_t>& map, const K& key) {
        auto it = map.find(key);
        return it != map.end() ? it->second : 0;
    }

    // The table holds a bare pointer to this object, so the fake must stay in place for as long as
    // the table is used.
    SpeechWorld world() {
        SpeechWorld w;
        w.context = this;
        // An unknown peep has owner -1, while the other number queries give 0 and the yes-or-no
        // queries give false.
        w.peepOwner = [](void* c, int32_t p) { FakePeep* f = of(c).peep(p); return f ? f->owner : -1; };
        w.peepCastIndex = [](void* c, int32_t p) { FakePeep* f = of(c).peep(p); return f ? f->castIndex : 0; };
        w.peepOnScreen = [](void* c, int32_t p) { FakePeep* f = of(c).peep(p); return f != nullptr && f->onScreen; };
        w.notePeepVoiceChannel = [](void* c, int32_t p, int32_t ch) {
            if (FakePeep* f = of(c).peep(p)) f->voiceChannel = ch;
        };
        w.peepKind = [](void* c, int32_t p) { FakePeep* f = of(c).peep(p); return f ? f->kind : 0; };
        w.robotKind = [](void* c, int32_t r) { return lookup(of(c).robotKinds, r); };
        w.flyType = [](void* c, int32_t f) { return lookup(of(c).flyTypes, f); };
        w.findRosterPeepByCastId = [](void* c, int32_t player, int32_t cast) {
            return lookup(of(c).roster, std::make_pair(player, cast));
        };
        w.canPresent = [](void* c, int32_t p) { FakePeep* f = of(c).peep(p); return f != nullptr && f->canPresent; };
        w.hasValidLodging = [](void* c, int32_t p) { FakePeep* f = of(c).peep(p); return f != nullptr && f->lodged; };
        w.countColonistsWithCondition = [](void* c, int32_t) { return of(c).withCondition; };
        w.countUnhealthyColonists = [](void* c, int32_t) { return of(c).unhealthy; };
        w.countColonistsWithTraining = [](void* c, int32_t, int32_t code) {
            return code == 154 ? of(c).trained154 : 0;
        };
        w.findFirstOfType = [](void* c, int32_t owner, int32_t type) {
            return lookup(of(c).structures, std::make_pair(owner, type));
        };
        w.countWarehouseStock = [](void* c, int32_t owner, int32_t goods) {
            return lookup(of(c).stock, std::make_pair(owner, goods));
        };
        return w;
    }
};

class SpeechTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Read before it is replaced, so that TearDown can put it back.
        savedUser = platform::userRoot();
        platform::setUserRoot(user.path());
        gSpeechManager.installWorld(fake.world());
        gGameMode.state = SPEECH_STATE_IN_GAME;
        clock.ms = 10000;
    }
    void TearDown() override {
        SoundTest::TearDown();
        platform::setUserRoot(savedUser);
    }

    // A phrase file of constant level, so the output tells which one plays.
    void putPhrase(const char* file, int16_t level, size_t frames = 4410) {
        // The default of 4410 frames is a tenth of a second at 44100 Hz.
        putWav(std::string("fx\\speech\\") + file, support::constantFrames(frames, 1, level));
    }

    support::TempDir user;
    std::string savedUser;
    FakeSpeechWorld fake;
};

}  // namespace soundtest
