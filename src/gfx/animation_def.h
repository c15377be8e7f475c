#pragma once
// Animation definitions: a small head and a fixed number of action slots,
// each naming a sprite set, a first image, a frame list and how directions
// map to images. Every definition is built once at start-up from a
// byte-coded script (animation_script.cpp) and read-only afterwards, except
// that character definitions get their per-character sets bound later.
#include <cstddef>
#include <cstdint>

constexpr uint16_t ANIMATION_SMALL_CAPACITY = 10;
constexpr uint16_t ANIMATION_LARGE_CAPACITY = 100;
constexpr size_t CHARACTER_PATH_BYTES = 82;

// An action's kind tag that marks a robot part: its images and its tick are
// the part driver's.
constexpr uint16_t KIND_TAG_ROBOT_PART = 3;
// Direction offset meaning "none".
constexpr uint8_t NO_DIRECTION_OFFSET = 255;
// A frame-list byte that shows nothing.
constexpr uint8_t EMPTY_FRAME_BYTE = 255;
// Image numbers from this one up draw nothing.
constexpr uint32_t EMPTY_FRAME_IMAGE = 65536;
// Sets hold at most 65,535 images and the empty frames lie just past them:
// a saved image above this is read as the empty frame.
constexpr uint32_t LARGEST_SAVED_IMAGE = 1u << 24;

enum ActionPlayMode : uint16_t {
    PLAY_LOOP = 0,
    PLAY_HOLD_LAST = 1,
    PLAY_FROZEN = 2,
};

enum CharacterSetMode : uint16_t {
    CHARACTER_SET_NONE = 0,
    CHARACTER_SET_AT_SETUP = 1,  // bound when the character is set up
    CHARACTER_SET_AT_START = 2,  // bound when the action starts
};

struct AnimationAction {
    uint16_t kindTag;
    uint16_t spriteSet;
    uint16_t alphaSet;       // blend-mask set drawn with the images; 0 none
    uint16_t characterClip;  // index of the per-character clip suffix
    uint16_t firstImage;     // 0-based image of frame 0, direction 0
    uint16_t spareImage;     // kept as the script gave it; nothing reads it
    int16_t delay;           // ticks per frame, or minus the whole-action duration
    uint16_t frameCount;
    uint16_t directionStride;
    uint16_t frameStride;
    uint8_t directions;       // 1, 2, 4, 8, 16, 32 or 64
    uint8_t directionOffset;  // 255 none; up to 64 counted the other way; 65-254 the same way from value - 64
    uint16_t playMode;
    // The script's frame list: one frame number per byte, 255 an empty
    // frame. It points into the script and holds frameCount entries.
    const uint8_t* frameBytes;
    // A frame list read from the set's file; used instead of frameBytes
    // when present. Owned by the sprite-set store.
    const uint16_t* frameWords;
    uint16_t characterSetMode;
    int8_t userBytesA[2];
    uint8_t quadrantMode;  // one-direction actions: 0 none, 1 quadrants 0 and 3, other values 1 and 2
    int8_t userBytesB[2];

    // The image number of a frame seen from a facing; sets *mirrored to 0
    // or 1. Frames outside the list show the empty-frame image.
    uint32_t imageForFrame(int32_t frame, int32_t facing, int16_t* mirrored) const;
    // The frame list's entry of a frame, or -1 when the frame lies outside it.
    int32_t frameListEntry(int32_t frame) const;
};

struct AnimationDef {
    uint16_t turnDelay;  // ticks between turning steps; 0 turns at once
    char characterPath[CHARACTER_PATH_BYTES];
    uint16_t capacity;  // usable action slots: 10 or 100
    uint16_t characterId;
    AnimationAction actions[ANIMATION_LARGE_CAPACITY];

    // Builds the definition in place from a script (small: 10 action slots,
    // large: 100). A large definition whose script asks for a template copy
    // becomes a byte-for-byte copy of `characterTemplate`.
    static AnimationDef* initFromScript(AnimationDef* def, const uint8_t* script, size_t size);
    static AnimationDef* initFromScriptLarge(AnimationDef* def, const uint8_t* script, size_t size);

    // The definition large scripts copy (opcode 17); null until it is built.
    static const AnimationDef* characterTemplate;

    // True when action 0 binds per-character sets.
    bool usesCharacterSets() const { return actions[0].characterSetMode != CHARACTER_SET_NONE; }
    // Action slot n, or null when n is not below the capacity.
    const AnimationAction* action(int32_t n) const;
    AnimationAction* action(int32_t n);

    // Binds the character's sets (character_sets.cpp): the path prefix
    // "people\<name>\gm\<name>", the id, and every action of mode 1 through
    // the animation-set cache. False, with nothing bound, when the name is
    // not a safe folder name or the path does not fit.
    bool loadCharacterSets(const char* characterName, int32_t characterId);
    // Binds one action of mode 2 when it starts.
    void bindCharacterSet(int32_t actionNumber);
    // Forgets the character: a definition made as a copy of the character
    // template becomes that copy again, with no character named and no
    // per-character set bound. The cache's sets are the caller's to release.
    void dropCharacterSets();
};

// The clip suffixes of per-character sets, by characterClip.
constexpr int32_t CHARACTER_CLIP_COUNT = 75;
const char* characterClipSuffix(int32_t clip);
