#pragma once
// Advisor and character speech.
#include <cstdint>

class SpeechManager {
public:
    void loadVoiceIndex();
    void update();
    void sayNow(int32_t phrase);
};

extern SpeechManager gSpeechManager;
