#include "audio/speech_manager.h"

SpeechManager gSpeechManager;

void SpeechManager::loadVoiceIndex() {
    // TODO: "speech.dat".
}

void SpeechManager::update() {
    // TODO: the advisor queue.
}

void SpeechManager::sayNow(int32_t) {
    // TODO: immediate phrases.
}

void SpeechManager::queueThreePhrasesWithArgs(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                              int32_t) {
    // TODO: the advisor queue.
}
