// The frame lists of sprite-set files as the animations take them: a start-up
// set's file read for an action by its script (its frame list, delay,
// directions and strides), the same file through the animation-set cache, and
// a sprite that plays both actions and turns, so that every frame it shows
// stays inside the list it was given.
//
// Input: byte 0 flags (bit 0 keep the script's first image, bits 1-3 the
// script's directions, bit 4 mirror the file into the cache); then the file.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/sprite_set_names.h"
#include "fuzz_target.h"
#include "gfx/animated_sprite.h"
#include "gfx/animation_def.h"
#include "gfx/animation_script.h"
#include "gfx/animation_set_access.h"
#include "gfx/gfx_manager.h"
#include "platform/bytes.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "support/sprite_set_writer.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// The start-up set whose file the script reads.
constexpr int32_t SET = 5;
const char* const CACHED_PATH = "people\\fuzz\\gm\\fuzz_walk";

struct Folders {
    support::GameFolders folders;
    Folders() { support::resetGame(); }
};

Folders& folders() {
    static Folders f;
    return f;
}

// An action's frames lie in the list the store keeps for the set.
void checkAction(const AnimationAction& a) {
    if (a.frameWords == nullptr) return;
    for (int32_t f = 0; f < a.frameCount; ++f) {
        int16_t mirrored = 0;
        for (int32_t facing : {0, 7, 31, 63, 130, 200}) a.imageForFrame(f, facing, &mirrored);
    }
    int16_t mirrored = 0;
    check(a.imageForFrame(a.frameCount, 0, &mirrored) == EMPTY_FRAME_IMAGE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    Folders& f = folders();
    const uint8_t flags = data[0];
    const std::vector<uint8_t> file(data + 1, data + size);
    const std::string name = spriteSetNames()[SET];
    if (!f.folders.writeData("gm\\" + name + ".gm2", file)) return 0;
    if ((flags & 16) != 0 && !f.folders.writeData(std::string(CACHED_PATH) + ".gm2", file)) return 0;

    // Action 0 reads the set's file; action 1 follows with what it carried over.
    std::vector<uint8_t> script = {OP_SPRITE_SET, 0, SET, OP_DIRECTIONS, static_cast<uint8_t>(1 << ((flags >> 1) & 7)),
                                   OP_FIRST_IMAGE, 0, 3, OP_BEGIN_ACTION, 0, OP_READ_SET_FILE};
    if ((flags & 1) != 0) script.insert(script.end(), {OP_KEEP_FIRST_IMAGE, 0, 2});
    script.insert(script.end(), {OP_BEGIN_ACTION, 1, OP_FRAME_LIST, 0, 1, 2, 255, 181, OP_END, 0});
    auto def = std::make_unique<AnimationDef>();
    AnimationDef::initFromScript(def.get(), script.data(), script.size());
    checkAction(def->actions[0]);
    checkAction(def->actions[1]);

    // The same file as a character's clip in the cache.
    gGfxManager.clearSetTables();
    AnimationAction cached = def->actions[0];
    cached.directions = 8;
    if ((flags & 16) != 0) {
        bindActionToCachedSet(&cached, CACHED_PATH, 1, 0, (flags & 1) != 0);
        checkAction(cached);
        def->actions[2] = cached;
    }

    AnimatedSprite sprite{};
    sprite.bind(def.get());
    platform::ByteReader in(data, size);
    for (int32_t step = 0; step < 40; ++step) {
        const int32_t action = step % 3;
        sprite.setProperty(PROP_ACTION, action);
        sprite.setProperty(PROP_TARGET_FACING, (step * 37) % 64);
        if (in.remaining() >= 2) sprite.setProperty(PROP_FRAME, in.i16());
        sprite.tick();
        sprite.getProperty(PROP_IMAGE);
        sprite.getProperty(PROP_FRAME_ENTRY);
        sprite.turnTowardTarget(1);
    }
    gGfxManager.clearSetTables();
    return 0;
}

void fuzzSeeds(std::vector<FuzzInput>& seeds) {
    auto add = [&](uint8_t flags, const support::Gm2Set& set) {
        FuzzInput in = {flags};
        const std::vector<uint8_t> file = support::writeGm2(set);
        in.insert(in.end(), file.begin(), file.end());
        seeds.push_back(in);
    };
    for (int16_t layout : {0, 1}) {
        support::Gm2Set set;
        set.kind = 2;
        set.directions = 8;
        set.frameDelay = 3;
        set.layoutFlag = layout;
        set.frameList = {0, 1, 2, 0xFFFC, 3};
        for (int32_t k = 0; k < 16; ++k) set.images.push_back(support::gm2StreamImage(2, 2, 2, {1, 2, 3, 4}));
        add(static_cast<uint8_t>(0x16 | layout), set);
        set.directions = 0;
        add(0x10, set);
        set.directions = 64;
        set.frameList = {};
        add(0x07, set);
    }
}
