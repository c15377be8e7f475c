#pragma once
// Sound-effect and speech files for a small data tree: a short tone for
// every file of the effect table, an "fx\volume.txt", and spoken phrases
// and voice lines made with espeak-ng (a tone where it is not installed).
#include <string>
#include <vector>

namespace support {

// Speaks the text into a WAV file with espeak-ng (run with an argument
// vector, no shell); false when espeak-ng is missing or failed.
bool speakToWav(const std::string& text, const std::string& voice, const std::string& hostPath);

// One short tone per file named by the effect table (each a little higher
// than the last) and an "fx/volume.txt" with a group header. False when a
// file cannot be written.
bool writeEffectDataFiles(const std::string& root);

// The advisor phrases and colonist voice lines the data tree holds, as
// paths below root.
std::vector<std::string> speechDataFiles();
// Writes them: spoken where espeak-ng runs, tones otherwise.
bool writeSpeechDataFiles(const std::string& root);

}  // namespace support
