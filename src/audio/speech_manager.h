#pragma once
// Advisor and character speech.
#include <cstdint>

class SpeechManager {
public:
    void loadVoiceIndex();
    void update();
    void sayNow(int32_t phrase);
    // Queues an advisor announcement of three phrases, each with two argument words.
    void queueThreePhrasesWithArgs(int32_t phrase1, int32_t a1, int32_t b1, int32_t phrase2, int32_t a2, int32_t b2,
                                   int32_t phrase3, int32_t a3, int32_t b3);
};

extern SpeechManager gSpeechManager;
