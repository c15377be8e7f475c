#pragma once
// Advisor and character speech.
//
// The advisor's announcements are requests of up to three phrases, queued
// and spoken one after another on channel 7 with a pause after each phrase
// (300 ms, or 1000 ms after a request's last); immediate phrases play at
// once on the first free voice channel. Colonists say voice lines on
// channels 3-6, placed in the stereo field by their distance from the view
// centre, choosing one of the variants that the voice index says exist.
#include <cstdint>

#include "audio/speech_world.h"
#include "audio/voice_index.h"

constexpr int32_t SPEECH_QUEUE_SIZE = 100;
constexpr int32_t PHRASE_TIMES = 1000;
constexpr int32_t ADVISOR_CHANNEL = 7;
constexpr int32_t FIRST_VOICE_CHANNEL = 3;
constexpr int32_t VOICE_CHANNELS = 4;  // 3-6
constexpr int32_t SPEECH_STATE_IN_GAME = 14;
constexpr uint32_t PHRASE_GAP_BETWEEN_MS = 300;
constexpr uint32_t PHRASE_GAP_AFTER_MS = 1000;
constexpr uint32_t PHRASE_CUT_OFF_MS = 20000;
constexpr uint32_t PHRASE_REPEAT_GUARD_MS = 2000;
constexpr const char* SPEECH_USAGE_FILE = "speech_usage.txt";

// Three phrases, then two argument words for each. The arguments take part
// only in the test for a request already queued.
struct SpeechRequest {
    int16_t phrase[3] = {};
    int16_t args[6] = {};

    bool empty() const { return phrase[0] == 0 && phrase[1] == 0 && phrase[2] == 0; }
    bool operator==(const SpeechRequest&) const = default;
};
static_assert(sizeof(SpeechRequest) == 18);

class SpeechManager {
public:
    SpeechRequest queue[SPEECH_QUEUE_SIZE];
    int32_t queueCount = 0;
    uint32_t lastSeenPlaying = 0;  // the last time channel 7 was seen playing
    int32_t phraseGap = 0;         // pause after the current phrase, ms
    int32_t phraseIndex = 0;       // which phrase of the request was spoken last (0-2)
    int32_t requestInProgress = 0;
    SpeechRequest currentRequest;
    uint32_t phraseLastStart[PHRASE_TIMES] = {};  // by phrase; 0 = never
    int32_t speakerOfVoiceChannel[VOICE_CHANNELS] = {};  // peeps of channels 3-6
    VoiceIndex voiceIndex{};
    // When channel 7 was last started by the queue; 0 while none is.
    uint32_t lastPhraseStart = 0;
    // "speech.dat" is read or rebuilt once per process.
    bool voiceIndexHandled = false;

    // Queueing.
    void queueRequest(int32_t p1, int32_t a1, int32_t b1, int32_t p2, int32_t a2, int32_t b2, int32_t p3, int32_t a3,
                      int32_t b3);
    void queuePhrase(int32_t p) { queueRequest(p, 0, 0, 0, 0, 0, 0, 0, 0); }
    void queueTwoPhrases(int32_t p1, int32_t p2) { queueRequest(p1, 0, 0, p2, 0, 0, 0, 0, 0); }
    void queueThreePhrases(int32_t p1, int32_t p2, int32_t p3) { queueRequest(p1, 0, 0, p2, 0, 0, p3, 0, 0); }
    void queuePhraseWithArgs(int32_t p, int32_t a, int32_t b) { queueRequest(p, a, b, 0, 0, 0, 0, 0, 0); }
    void queueTwoPhrasesWithArgs(int32_t p1, int32_t a1, int32_t b1, int32_t p2, int32_t a2, int32_t b2) {
        queueRequest(p1, a1, b1, p2, a2, b2, 0, 0, 0);
    }
    void queueThreePhrasesWithArgs(int32_t p1, int32_t a1, int32_t b1, int32_t p2, int32_t a2, int32_t b2, int32_t p3,
                                   int32_t a3, int32_t b3) {
        queueRequest(p1, a1, b1, p2, a2, b2, p3, a3, b3);
    }
    // For a peep of the local player: the phrase, then the peep's name.
    void queuePhraseAboutPeepWithArgs(int32_t p, int32_t a, int32_t b, int32_t peep);
    void queuePhraseAboutPeep(int32_t p, int32_t peep) { queuePhraseAboutPeepWithArgs(p, 0, 0, peep); }
    // The unit's kind name, then the phrase; nothing for a kind without a name.
    void queuePeepKindPhrase(int32_t peep, int32_t p);
    void queueFlyKindPhrase(int32_t fly, int32_t p);
    void queueRobotKindPhrase(int32_t robot, int32_t p);
    // Stops speech and effects and forgets everything queued.
    void clearQueue();

    // Playing.
    // Each frame: the queue player.
    void update();
    // At once, unless the same phrase started less than 2 s ago; the
    // channel it plays on, 0 when it does not play.
    int32_t sayNow(int32_t phrase);
    // The channel the file plays on, 0 when all of 7, 3, 4, 5, 6 are busy.
    int32_t playOnFreeVoiceChannel(const char* path);
    // 1 when channel 7's stream opened.
    int32_t playOnAdvisorChannel(const char* path);
    // A colonist's voice line; x and y both 0 make it non-positional. The
    // channel used, 0 when nothing is said.
    int32_t sayPeepLine(int32_t peep, int32_t line, int32_t tileX, int32_t tileY);
    // The character's line without a variant letter on channel 3; 3, or 0
    // for a cast index or line outside the tables.
    int32_t playCastLine(int32_t castIndex, int32_t line);
    bool isPeepSpeaking(int32_t peep) const;

    // "speech.dat": read once per process, rebuilt from the files found when
    // missing or damaged, and written back to the user folder.
    void loadVoiceIndex();
    void rebuildVoiceIndex();
    // A developer report of how often each line was said.
    bool writeUsageReport() const;

    void installWorld(const SpeechWorld& world) { world_ = world; }
    const SpeechWorld& world() const { return world_; }

    void reset() { *this = SpeechManager{}; }

private:
    void speakPhrase(int32_t phrase, uint32_t now);
    bool speakNextPhrase(uint32_t now);
    void startNextRequest(uint32_t now);
    void clearIdleSpeakers();

    SpeechWorld world_ = gameSpeechWorld();
};

extern SpeechManager gSpeechManager;

// The first of channels 3-6 that is silent, or 0 (also while sound is off
// or not started).
int32_t findIdleVoiceChannel();

// The game path of a phrase's file, "" when it has none.
bool buildPhrasePath(int32_t phrase, char* out, size_t capacity);
