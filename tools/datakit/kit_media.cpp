// The kit's sound, speech, help pages and closing sequence, written by the
// writers their own parts of the game keep in tests/support.
#include "data_kit.h"
#include "support/closing_sequence_files.h"
#include "support/help_file_writer.h"
#include "support/sound_writers.h"
#include "support/speech_writers.h"

namespace datakit {

namespace {

// The silence some effects play between their sounds (their rows name
// "null.wav", a file of the data folder's top): a tenth of a second.
constexpr int32_t SILENCE_RATE = 22050;

}  // namespace

bool writeSoundAndSpeech(const std::string& folder) {
    KitFolder kit(folder);
    const std::vector<int16_t> silence(SILENCE_RATE / 10, 0);
    kit.write("null.wav", support::wavPcm16(silence, 1, SILENCE_RATE));
    bool ok = kit.ok();
    ok = support::writeSoundDataFiles(folder) && ok;
    ok = support::writeEffectDataFiles(folder) && ok;
    ok = support::writeSpeechDataFiles(folder) && ok;
    return ok;
}

bool writeHelpPages(const std::string& folder) { return support::writeHelpDataFiles(folder); }

bool writeClosingSequence(const std::string& folder) { return support::writeClosingSequenceFiles(folder); }

}  // namespace datakit
