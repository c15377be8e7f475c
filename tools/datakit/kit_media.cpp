// The kit's sound, speech, help pages and closing sequence, written by the
// writers their own parts of the game keep in tests/support.
#include "data_kit.h"
#include "support/closing_sequence_files.h"
#include "support/help_file_writer.h"
#include "support/sound_writers.h"
#include "support/speech_writers.h"

namespace datakit {

bool writeSoundAndSpeech(const std::string& folder) {
    bool ok = support::writeSoundDataFiles(folder);
    ok = support::writeEffectDataFiles(folder) && ok;
    ok = support::writeSpeechDataFiles(folder) && ok;
    return ok;
}

bool writeHelpPages(const std::string& folder) { return support::writeHelpDataFiles(folder); }

bool writeClosingSequence(const std::string& folder) { return support::writeClosingSequenceFiles(folder); }

}  // namespace datakit
