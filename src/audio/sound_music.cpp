// Channel 0: the music, read from its ".raw" file by the program itself and
// fed to the mixer through two buffers; the track choice and its fades.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/game_mode.h"
#include "app/presentation_random.h"
#include "audio/music_tracks.h"
#include "audio/sound_effect_manager.h"
#include "audio/sound_files.h"
#include "audio/sound_system.h"
#include "platform/clock.h"
#include "platform/raw_music.h"

namespace {

using platform::VoiceStatus;

constexpr uint32_t FADE_OUT_STEP_MS = 10;   // 100 steps: one second
constexpr uint32_t FADE_IN_STEP_MS = 200;   // 100 steps: twenty seconds

void closeFile(std::FILE*& file) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}

std::FILE* openMusicFile(const char* path) {
    std::string host = soundFileHostPath(path);
    return host.empty() ? nullptr : std::fopen(host.c_str(), "rb");
}

}  // namespace

void SoundSystem::startMusicStream(const char* path, PlayFlags flags) {
    // Opened before the lock: the stream timer never waits on the disk.
    std::FILE* file = openMusicFile(path);
    std::lock_guard<std::mutex> lock(musicMutex_);
    platform::FeedFormat format;
    format.channels = platform::RAW_MUSIC_CHANNELS;
    format.adpcmBlockBytes = platform::RAW_MUSIC_BLOCK_BYTES;
    format.rate = platform::RAW_MUSIC_RATE;
    mixer_.setSampleFeed(musicSample, format);
    mixer_.setSampleVolumePan(musicSample, soundGain(masterVolume[0], playVolume[0]), 0.5f);
    currentVolume[0] = playVolume[0];
    channelFlags[0] = flags;
    if (file == nullptr) return;  // channel 0 stays idle
    musicFile = file;
    musicStopped = 0;
    ++musicGeneration;
    refillLocked();
    refillLocked();
    channelOpen[0] = 1;
}

void SoundSystem::stopMusicChannel() {
    {
        // Waits for a refill that is running on the stream timer.
        std::lock_guard<std::mutex> lock(musicMutex_);
        channelOpen[0] = 0;
        mixer_.endSample(musicSample);
        closeFile(musicFile);
        closeFile(nextMusicFile);
        musicStopped = 1;
    }
    currentTrack = 0;
}

void SoundSystem::refillMusicBuffer() {
    std::lock_guard<std::mutex> lock(musicMutex_);
    refillLocked();
}

void SoundSystem::refillLocked() {
    if (started == 0 || musicSample == 0 || musicFile == nullptr) return;
    int32_t buffer = mixer_.sampleBufferReady(musicSample);
    if (buffer < 0) return;
    std::vector<uint8_t>& data = musicBuffer[buffer];
    if (data.size() < musicBufferSize) data.resize(musicBufferSize);
    const size_t size = musicBufferSize;
    size_t filled = 0;
    bool rewound = false;  // an empty looping file must not spin
    while (filled < size) {
        size_t got = std::fread(data.data() + filled, 1, size - filled, musicFile);
        if (got > 0) {
            filled += got;
            rewound = false;
            if (filled < size) {
                // The file ended inside a block: pad it with silence rather
                // than with whatever the buffer held before.
                size_t aligned = std::min(platform::rawMusicPaddedBytes(filled), size);
                std::memset(data.data() + filled, 0, aligned - filled);
                filled = aligned;
            }
            continue;
        }
        if (nextMusicFile != nullptr) {
            closeFile(musicFile);
            musicFile = nextMusicFile;
            nextMusicFile = nullptr;
            continue;
        }
        if ((channelFlags[0] & PLAY_LOOP_MASK) == 0 && !rewound) {
            // A looping file goes on in the same buffer, so a short tail
            // never leaves a buffer too small to last until the next refill.
            std::fseek(musicFile, 0, SEEK_SET);
            rewound = true;
            continue;
        }
        // Otherwise nothing more is loaded: what is queued plays to its
        // end, the sample runs dry and the stream timer ends the music.
        break;
    }
    if (filled == 0) return;
    mixer_.loadSampleBuffer(musicSample, buffer, data.data(), filled);
}

void SoundSystem::serviceStream() {
    // Never waits for the main thread: a busy lock means a file is being
    // opened or closed, and the next period comes soon.
    std::unique_lock<std::mutex> lock(musicMutex_, std::try_to_lock);
    if (!lock.owns_lock() || started == 0) return;
    if (channelPaused[0] != 0 || channelOpen[0] == 0) return;
    if (mixer_.sampleStatus(musicSample) != VoiceStatus::Playing) {
        // Stopping changes track state the main thread owns: hand it over.
        musicEndedGeneration_.store(musicGeneration);
        return;
    }
    refillLocked();
}

void SoundSystem::stopMusic() {
    stop(0);
    fadeState = FADE_NONE;
    currentTrack = 0;
}

void SoundSystem::startMusicWithVolumes(const char* path, int32_t startVolume, int32_t targetVolume, PlayFlags flags) {
    // The path may be musicFileName itself (enable restarts it).
    char name[sizeof musicFileName];
    std::snprintf(name, sizeof name, "%s", path != nullptr ? path : "");
    std::memcpy(musicFileName, name, sizeof musicFileName);
    if (started == 0) return;
    playVolume[0] = fadeState == FADE_IN ? 0 : startVolume;
    play(0, name, flags);
    playVolume[0] = targetVolume;
}

void SoundSystem::startMusicFile(const char* path) {
    musicFileVolume = gSoundEffectManager.volumeForFile(path);
    int32_t volume = musicLevel * musicFileVolume / 100;
    startMusicWithVolumes(path, volume, volume, 0);
}

void SoundSystem::startMusicFileOnce(const char* path) {
    musicFileVolume = gSoundEffectManager.volumeForFile(path);
    int32_t volume = musicLevel * musicFileVolume / 100;
    startMusicWithVolumes(path, volume, volume, 1);
}

void SoundSystem::startMusicTrack(const char* path, int32_t percent) {
    musicFileVolume = 100;
    startMusicWithVolumes(path, percent * musicLevel / 100, (100 * percent / 100) * musicLevel / 100, 0);
}

void SoundSystem::startMusicTrackOnce(const char* path, int32_t percent) {
    musicFileVolume = 100;
    startMusicWithVolumes(path, percent * musicLevel / 100, (100 * percent / 100) * musicLevel / 100, 1);
}

void SoundSystem::playMusicFileWithFlags(const char* path, PlayFlags flags) {
    musicFileVolume = gSoundEffectManager.volumeForFile(path);
    int32_t volume = musicLevel * musicFileVolume / 100;
    char name[sizeof musicFileName];
    std::snprintf(name, sizeof name, "%s", path != nullptr ? path : "");
    std::memcpy(musicFileName, name, sizeof musicFileName);
    if (started == 0) return;
    playVolume[0] = volume;
    play(0, name, flags);
}

void SoundSystem::queueMusicFile(const char* path) {
    if (started == 0) return;
    if (musicStopped == 0) {
        std::FILE* file = openMusicFile(path);
        std::lock_guard<std::mutex> lock(musicMutex_);
        closeFile(nextMusicFile);
        nextMusicFile = file;
        return;
    }
    startMusicFile(path);
}

// Track selection ---------------------------------------------------------

void SoundSystem::setMusicTrack(int32_t track) {
    if (track == selectedTrack || track < 0 || track >= MUSIC_TRACK_COUNT) return;
    selectedTrack = track;
    trackVolume = gSoundEffectManager.volumeForFile(musicTrack(track).path) * 100 / 127;
    fadeInRequested = 0;
}

void SoundSystem::chooseMusic(int32_t situationTrack, int32_t percent) {
    int32_t track = situationTrack;
    if (track == selectedTrack) return;
    if (track == 4) {
        int32_t word = gGameMode.layoutPositionSet;
        if (word >= 1 && word <= 21) {
            if ((word & 1) != 0) track = 5;
        } else if ((gPresentationRandom.next() & 1) != 0) {
            track = 5;
        }
    }
    if (track < 0 || track >= MUSIC_TRACK_COUNT) return;
    selectedTrack = track;
    trackVolume = gSoundEffectManager.volumeForFile(musicTrack(track).path) * percent / 127;
    fadeInRequested = 0;
}

void SoundSystem::fadeOutMusic() {
    if (currentTrack <= 0 || fadeState == FADE_OUT) return;
    uint32_t now = platform::nowMs();
    if (fadeState == FADE_IN) {
        // Go down from the level the fade-in had reached.
        uint32_t level = std::min<uint32_t>((now - fadeStart) / FADE_IN_STEP_MS, 100);
        fadeStart = now - (100 - level) * FADE_OUT_STEP_MS;
    } else {
        fadeStart = now;
    }
    fadeState = FADE_OUT;
}

void SoundSystem::updateMusic() {
    if (channelOpen[0] != 0 && musicEndedGeneration_.load() == musicGeneration) stopMusic();

    uint32_t now = platform::nowMs();
    if (currentTrack > 0 && fadeState == FADE_OUT) {
        uint32_t e = (now - fadeStart) / FADE_OUT_STEP_MS;
        if (e < 100) {
            setChannelVolume(0, playVolume[0] * static_cast<int32_t>(100 - e) / 100);
            return;
        }
        stopMusic();
    } else if (currentTrack > 0 && fadeState == FADE_IN) {
        uint32_t e = (now - fadeStart) / FADE_IN_STEP_MS;
        if (e < 100) {
            setChannelVolume(0, playVolume[0] * static_cast<int32_t>(e) / 100);
            return;
        }
        setChannelVolume(0, playVolume[0]);
        fadeState = FADE_NONE;
    }

    if (selectedTrack < 1 || selectedTrack == currentTrack) return;
    if (fadeInRequested != 0) {
        fadeState = FADE_IN;
        fadeStart = now;
        fadeInRequested = 0;
    }
    const MusicTrack& track = musicTrack(selectedTrack);
    if (track.loops != 0) {
        startMusicTrack(track.path, trackVolume);
        currentTrack = selectedTrack;
    } else {
        startMusicTrackOnce(track.path, trackVolume);
        currentTrack = selectedTrack;
        selectedTrack = 0;
    }
}
