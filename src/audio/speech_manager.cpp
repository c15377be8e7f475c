/*
 * Plays advisor phrases and the voice lines of characters. Queued requests hold up to three
 * phrases, which update speaks one after another on the advisor channel with timed gaps, so it has
 * to be called regularly. sayNow and the voice line functions bypass the queue and start a sound
 * at once or give up. sayPeepLine chooses among the recordings listed in voiceIndex, which
 * loadVoiceIndex reads from disk or rebuilds by probing for files. speakerOfVoiceChannel links the
 * voice channels to the peeps using them; update frees entries whose channel has gone idle.
 */
#include "audio/speech_manager.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/file_service.h"
#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/positional_sound.h"
#include "audio/sound_system.h"
#include "audio/voice_lines.h"
#include "content/cast_names.h"
#include "content/speech_phrases.h"
#include "net/multiplayer_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "session/mission_manager.h"

SpeechManager gSpeechManager;

namespace {

constexpr int32_t TUTORIAL_LINES[] = {15, 16, 33, 139};
// Caps what distance takes off the volume, so the farthest audible line still plays at 30.
constexpr int32_t VOICE_FARTHEST_FADE = 70;
constexpr int32_t VOICE_PROBE_VARIANTS = 27;  // the file without a letter, then a-z

bool tutorialAllows(int32_t line) {
    if (gGameMode.tutorialRunning != 1 || gTutorialController.voiceLinesUnrestricted != 0) return true;
    for (int32_t allowed : TUTORIAL_LINES) {
        if (line == allowed) return true;
    }
    return false;
}

// Requests hold 16-bit fields, so phrase numbers and arguments outside that range would be altered
// by the cast.
int16_t word(int32_t value) { return static_cast<int16_t>(value); }

}  // namespace

bool buildPhrasePath(int32_t phrase, char* out, size_t capacity) {
    const char* file = speechPhraseFile(phrase);
    // Phrase 0 and the rows not known name no file: nothing is opened for
    // them (a folder path would be).
    if (file[0] == '\0') {
        if (capacity > 0) out[0] = '\0';
        return false;
    }
    return platform::joinBounded(out, capacity, {"fx\\speech\\", file});
}

// Returns 0 when sound is off or all voice channels are busy. Nothing is reserved: a second call
// before a sound starts gives the same channel.
int32_t findIdleVoiceChannel() {
    if (gSoundSystem.soundOn == 0 || gSoundSystem.started == 0) return 0;
    for (int32_t channel = FIRST_VOICE_CHANNEL; channel < FIRST_VOICE_CHANNEL + VOICE_CHANNELS; ++channel) {
        if (!gSoundSystem.isPlaying(channel)) return channel;
    }
    return 0;
}

// Queueing -------------------------------------------------------------------

void SpeechManager::queueRequest(int32_t p1, int32_t a1, int32_t b1, int32_t p2, int32_t a2, int32_t b2, int32_t p3,
                                 int32_t a3, int32_t b3) {
    SpeechRequest request;
    request.phrase[0] = word(p1);
    request.phrase[1] = word(p2);
    request.phrase[2] = word(p3);
    // The arguments lie in pairs: phrase[i] owns args[2 * i] and args[2 * i + 1].
    request.args[0] = word(a1);
    request.args[1] = word(b1);
    request.args[2] = word(a2);
    request.args[3] = word(b2);
    request.args[4] = word(a3);
    request.args[5] = word(b3);
    if (queueCount >= SPEECH_QUEUE_SIZE || request.empty()) return;
    // Compares with waiting requests only. The one being spoken has already left the queue, so the
    // same request can be queued again meanwhile.
    for (int32_t i = 0; i < queueCount; ++i) {
        if (queue[i] == request) return;
    }
    queue[queueCount++] = request;
}

// Concerns the local player's peeps only. The name comes second here, whereas the kind functions
// below put it before the phrase.
void SpeechManager::queuePhraseAboutPeepWithArgs(int32_t p, int32_t a, int32_t b, int32_t peep) {
    if (world_.peepOwner(world_.context, peep) != gMultiplayerManager.localPlayer) return;
    int32_t name = castNamePhrase(world_.peepCastIndex(world_.context, peep));
    queueTwoPhrasesWithArgs(p, a, b, name, 0, 0);
}

// A kind without a phrase of its own queues nothing, so p is not spoken without its subject.
void SpeechManager::queuePeepKindPhrase(int32_t peep, int32_t p) {
    int32_t name = peepKindPhrase(world_.peepKind(world_.context, peep));
    if (name != 0) queueTwoPhrases(name, p);
}

void SpeechManager::queueFlyKindPhrase(int32_t fly, int32_t p) {
    int32_t name = flyTypePhrase(world_.flyType(world_.context, fly));
    if (name != 0) queueTwoPhrases(name, p);
}

void SpeechManager::queueRobotKindPhrase(int32_t robot, int32_t p) {
    int32_t name = robotKindPhrase(world_.robotKind(world_.context, robot));
    if (name != 0) queueTwoPhrases(name, p);
}

// Leaves speakerOfVoiceChannel alone; clearIdleSpeakers empties those entries once update finds
// the channels idle.
void SpeechManager::clearQueue() {
    gSoundSystem.stopChannels3To8();
    queueCount = 0;
    requestInProgress = 0;
    phraseIndex = 0;
    phraseGap = 0;
    lastPhraseStart = 0;
    gSoundSystem.stopEffects();
}

// The queue player ---------------------------------------------------------

void SpeechManager::speakPhrase(int32_t phrase, uint32_t now) {
    char path[PATH_BYTES];
    // A phrase without a file is passed over: no start time is recorded, and update moves on when
    // it finds the channel idle and the gap over.
    if (!buildPhrasePath(phrase, path, sizeof path)) return;
    gSoundSystem.playOnce(ADVISOR_CHANNEL, path);
    lastPhraseStart = now;
}

// Moves on within currentRequest; phrase[0] was spoken by startNextRequest. For phrases {10, 0,
// 30} the first call skips the empty slot and speaks 30, and the next returns false. The caller
// must then call startNextRequest, since the finished request is still marked as in progress.
bool SpeechManager::speakNextPhrase(uint32_t now) {
    ++phraseIndex;
    if (phraseIndex == 1) {
        if (currentRequest.phrase[1] != 0) {
            // This is the pause after the phrase about to start, so it depends on whether a third
            // one follows.
            phraseGap = currentRequest.phrase[2] != 0 ? PHRASE_GAP_BETWEEN_MS : PHRASE_GAP_AFTER_MS;
            speakPhrase(currentRequest.phrase[1], now);
            return true;
        }
        phraseIndex = 2;
    }
    if (phraseIndex == 2 && currentRequest.phrase[2] != 0) {
        phraseGap = PHRASE_GAP_AFTER_MS;
        speakPhrase(currentRequest.phrase[2], now);
        return true;
    }
    return false;
}

// Progress is reset before the empty-queue test, so running out of requests leaves the player idle
// and without an old start time that could trigger the cut-off.
void SpeechManager::startNextRequest(uint32_t now) {
    requestInProgress = 0;
    phraseIndex = 0;
    lastPhraseStart = 0;
    if (queueCount <= 0) return;
    currentRequest = queue[0];
    for (int32_t i = 1; i < queueCount; ++i) queue[i - 1] = queue[i];
    --queueCount;
    bool more = currentRequest.phrase[1] != 0 || currentRequest.phrase[2] != 0;
    phraseGap = more ? PHRASE_GAP_BETWEEN_MS : PHRASE_GAP_AFTER_MS;
    speakPhrase(currentRequest.phrase[0], now);
    // Set even if the first phrase had no file, so that the other phrases of the request get their
    // turn.
    requestInProgress = 1;
}

void SpeechManager::clearIdleSpeakers() {
    for (int32_t i = 0; i < VOICE_CHANNELS; ++i) {
        if (!gSoundSystem.isPlaying(FIRST_VOICE_CHANNEL + i)) speakerOfVoiceChannel[i] = 0;
    }
}

void SpeechManager::update() {
    uint32_t now = platform::nowMs();
    // Only the running game (state 14) keeps what is queued; a request
    // already being spoken goes on.
    if (gGameMode.state != SPEECH_STATE_IN_GAME) queueCount = 0;

    // Tested before isPlaying so that a sound that does not end cannot block the queue. A start of
    // 0 means no phrase is being timed. Unsigned subtraction survives the clock wrapping: now 5
    // and start 4294967290 give 11 ms.
    if (lastPhraseStart != 0 && now - lastPhraseStart > PHRASE_CUT_OFF_MS) {
        phraseGap = 0;
        gSoundSystem.stop(ADVISOR_CHANNEL);
        if (requestInProgress == 0 || !speakNextPhrase(now)) startNextRequest(now);
    } else if (gSoundSystem.isPlaying(ADVISOR_CHANNEL)) {
        // The gap is measured from the last update that saw the channel playing. With a gap of 200
        // and that update at 1000, the next phrase starts at the first update after 1200.
        lastSeenPlaying = now;
    } else if (requestInProgress == 0) {
        startNextRequest(now);
    } else if (phraseGap == 0 || now - lastSeenPlaying > static_cast<uint32_t>(phraseGap)) {
        if (!speakNextPhrase(now)) startNextRequest(now);
    }
    clearIdleSpeakers();
}

// Immediate speech -----------------------------------------------------------

int32_t SpeechManager::playOnFreeVoiceChannel(const char* path) {
    if (path == nullptr) return 0;
    static constexpr int32_t ORDER[] = {ADVISOR_CHANNEL, 3, 4, 5, 6};
    for (int32_t channel : ORDER) {
        if (gSoundSystem.isPlaying(channel)) continue;
        gSoundSystem.playOnce(channel, path);
        // Clears a speaker left over since the last update, so isPeepSpeaking does not credit this
        // sound to that peep. The advisor channel has no entry in the table.
        if (channel != ADVISOR_CHANNEL) speakerOfVoiceChannel[channel - FIRST_VOICE_CHANNEL] = 0;
        return channel;
    }
    return 0;
}

// Returns the channel used, or 0 if the phrase is out of range, has no file, was started too
// recently or finds no free channel.
int32_t SpeechManager::sayNow(int32_t phrase) {
    if (phrase < 0 || phrase >= PHRASE_TIMES) return 0;
    uint32_t now = platform::nowMs();
    uint32_t last = phraseLastStart[phrase];
    if (last != 0 && now - last <= PHRASE_REPEAT_GUARD_MS) return 0;
    char path[PATH_BYTES];
    if (!buildPhrasePath(phrase, path, sizeof path)) return 0;
    const int32_t channel = playOnFreeVoiceChannel(path);
    if (channel == 0) return 0;
    // Recorded only after a channel was found, so a phrase refused for lack of one can be tried
    // again at once.
    phraseLastStart[phrase] = now;
    return channel;
}

// Does not check whether the channel is busy, and returns 1 or 0, not a channel number. While the
// sound plays, update sees the channel in use and normally holds queued phrases back.
int32_t SpeechManager::playOnAdvisorChannel(const char* path) {
    if (path == nullptr) return 0;
    gSoundSystem.playOnce(ADVISOR_CHANNEL, path);
    return gSoundSystem.channelOpen[ADVISOR_CHANNEL] != 0 ? 1 : 0;
}

// Voice lines ------------------------------------------------------------------

int32_t SpeechManager::sayPeepLine(int32_t peep, int32_t line, int32_t tileX, int32_t tileY) {
    const VoiceLine* row = voiceLine(line);
    if (row == nullptr) return 0;
    if (world_.peepOwner(world_.context, peep) != gMultiplayerManager.localPlayer) return 0;
    if (!tutorialAllows(line)) return 0;

    int32_t volume = 100;
    int32_t pan = PAN_CENTRE;
    // Tile (0, 0) stands for no position. Lines without a position, or with a longer range, play
    // at full volume even when the peep is off screen.
    bool positional = (tileX != 0 || tileY != 0) && row->range <= VOICE_LINE_POSITIONAL_RANGE;
    if (positional) {
        if (!world_.peepOnScreen(world_.context, peep)) return 0;
        ViewPlacement placement = placeTileInView(tileX, tileY);
        if (!placement.audible) return 0;
        pan = placement.pan;
        // A distance of 30 gives volume 70; a distance of 200 is capped and gives 30.
        volume = 100 - std::min(placement.distance, VOICE_FARTHEST_FADE);
    }

    int32_t channel = 0;
    switch (row->channelKind) {
    case 0: channel = 3; break;
    case 1: channel = 4; break;
    case 2: channel = gSoundSystem.isPlaying(5) ? 6 : 5; break;
    default: return 0;
    }
    // Also covers kind 2 with both of its channels busy: 6 was chosen because 5 is playing, and is
    // refused here.
    if (gSoundSystem.isPlaying(channel)) return 0;

    int32_t cast = world_.peepCastIndex(world_.context, peep);
    if (cast < 1 || cast >= VOICED_CAST_COUNT) return 0;
    VoiceIndexEntry& entry = voiceIndex.entries[cast][line];
    // Counted before the variant check, so the usage report includes requests for lines that have
    // no recording.
    if (entry.playCount < VOICE_PLAY_COUNT_MAX) ++entry.playCount;
    // Guards the modulo against zero and the pick against reading past the variants array.
    if (entry.variantCount == 0 || entry.variantCount > VOICE_VARIANTS_MAX) return 0;
    // The local presentation generator: which variant one machine plays
    // must not move the simulation's random table.
    uint32_t pick = gPresentationRandom.next() % entry.variantCount;
    int32_t variant = entry.variants[pick];

    if (gFileService.buildSpeechPath(castName(cast), row->name, variant) == 0) return 0;
    if (positional) gSoundSystem.playOnceAtVolume(channel, gFileService.currentPath(), volume, pan);
    else gSoundSystem.playOnce(channel, gFileService.currentPath());

    speakerOfVoiceChannel[channel - FIRST_VOICE_CHANNEL] = peep;
    world_.notePeepVoiceChannel(world_.context, peep, channel);
    return channel;
}

// Plays variant 0 on channel 3 without the owner, tutorial and busy checks of sayPeepLine. It
// records neither a speaker nor a play count.
int32_t SpeechManager::playCastLine(int32_t castIndex, int32_t line) {
    const VoiceLine* row = voiceLine(line);
    const char* name = castName(castIndex);
    if (row == nullptr || name == nullptr) return 0;
    if (gFileService.buildSpeechPath(name, row->name, 0) == 0) return 0;
    gSoundSystem.playOnce(3, gFileService.currentPath());
    return 3;
}

bool SpeechManager::isPeepSpeaking(int32_t peep) const {
    // 0 marks a free channel in the table, so it would otherwise match as a speaking peep.
    if (peep == 0) return false;
    for (int32_t speaker : speakerOfVoiceChannel) {
        if (speaker == peep) return true;
    }
    return false;
}

// The voice index ----------------------------------------------------------------

void SpeechManager::loadVoiceIndex() {
    queueCount = 0;
    phraseGap = 0;
    phraseIndex = 0;
    requestInProgress = 0;
    for (uint32_t& start : phraseLastStart) start = 0;

    if (voiceIndexHandled) return;
    // Set before reading, so later calls reset the playback state but do not touch the file again,
    // even after a failure.
    voiceIndexHandled = true;

    std::vector<uint8_t> bytes;
    std::string host;
    // A missing, unreadable or rejected file all fall through to the rebuild; a rejected one is
    // also reported.
    if (platform::findGameFile(VOICE_INDEX_FILE, &host)) {
        if (platform::readGameFile(VOICE_INDEX_FILE, &bytes, VOICE_INDEX_FILE_BYTES + 1)) {
            VoiceIndexError error = readVoiceIndex(bytes.data(), bytes.size(), &voiceIndex);
            if (error == VoiceIndexError::None) return;
            std::fprintf(stderr, "nembrel: %s is rebuilt: %s\n", VOICE_INDEX_FILE, voiceIndexErrorText(error));
        }
    }
    rebuildVoiceIndex();
    std::vector<uint8_t> file = writeVoiceIndex(voiceIndex);
    // Without a writable user folder the rebuilt index still serves.
    if (!platform::writeGameFile(VOICE_INDEX_FILE, file.data(), file.size())) {
        std::fprintf(stderr, "nembrel: %s could not be written\n", VOICE_INDEX_FILE);
    }
}

// Finds recordings by asking for variants 0 to 26 of each line. Found numbers are packed to the
// front: files for 0, 2 and 5 give variants {0, 2, 5} and a count of 3, which sayPeepLine uses as
// its modulus. Play counts start over.
void SpeechManager::rebuildVoiceIndex() {
    for (int32_t cast = 1; cast < VOICED_CAST_COUNT; ++cast) {
        // A character without a folder has no lines: 3,753 probes saved.
        char folder[PATH_BYTES];
        std::string host;
        bool hasFolder = platform::joinBounded(folder, sizeof folder, {"fx\\speech\\", castName(cast)}) &&
                         platform::findGameFile(folder, &host) && platform::isDirectory(host);
        for (int32_t line = 1; line < VOICE_LINE_COUNT; ++line) {
            VoiceIndexEntry& entry = voiceIndex.entries[cast][line];
            entry = VoiceIndexEntry{};
            // hasFolder is tested here and not around the line loop, so the entries of a character
            // without a folder are still cleared.
            for (int32_t variant = 0; hasFolder && variant < VOICE_PROBE_VARIANTS; ++variant) {
                if (gFileService.buildSpeechPath(castName(cast), voiceLine(line)->name, variant) == 0) continue;
                if (gFileService.currentPathExists() == 0) continue;
                if (entry.variantCount >= VOICE_VARIANTS_MAX) break;
                entry.variants[entry.variantCount++] = static_cast<uint8_t>(variant);
            }
        }
    }
}

// Writes two tables: plays per line summed over the cast, then one row per character and line. An
// entry with 7 plays and 3 variants starts with "  7 (3)".
bool SpeechManager::writeUsageReport() const {
    std::string text;
    char line[256];
    for (int32_t l = 1; l < VOICE_LINE_COUNT; ++l) {
        int32_t sum = 0;
        for (int32_t cast = 1; cast < VOICED_CAST_COUNT; ++cast) sum += voiceIndex.entries[cast][l].playCount;
        std::snprintf(line, sizeof line, "%3d %s\n", sum, voiceLine(l)->name);
        text += line;
    }
    text += "\n\n";
    for (int32_t cast = 1; cast < VOICED_CAST_COUNT; ++cast) {
        for (int32_t l = 1; l < VOICE_LINE_COUNT; ++l) {
            const VoiceIndexEntry& entry = voiceIndex.entries[cast][l];
            std::snprintf(line, sizeof line, "%3d (%d) %s_%s\n", entry.playCount, entry.variantCount, castName(cast),
                          voiceLine(l)->name);
            text += line;
        }
    }
    return platform::writeGameFile(SPEECH_USAGE_FILE, text.data(), text.size());
}
