// The kit's sound, speech, help pages and closing sequence, written by the
// writers their own parts of the game keep in tests/support.
#include "data_kit.h"
#include "kit_interface_text.h"
#include "support/closing_sequence_files.h"
#include "support/help_file_writer.h"
#include "support/sound_writers.h"
#include "support/speech_writers.h"
#include "support/video_writer.h"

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

bool writeHelpPages(const std::string& folder) {
    if (!support::writeHelpDataFiles(folder)) return false;
    // The credits page joins the guide's pages in the one help file.
    std::vector<support::HelpPageSource> pages = support::kitHelpPages();
    for (support::HelpPageSource& page : frontEndHelpPages()) pages.push_back(std::move(page));
    for (support::HelpPageSource& page : interfaceHelpPages()) pages.push_back(std::move(page));
    KitFolder kit(folder);
    kit.write("help\\nembrel_help.hlp", support::helpFile(pages));
    return kit.ok();
}

bool writeClosingSequence(const std::string& folder) { return support::writeClosingSequenceFiles(folder); }

bool writeMissionMedia(const std::string& folder) {
    KitFolder kit(folder);
    support::TestVideo film;
    film.width = 64;
    film.height = 48;
    film.frames = 10;
    film.framesPerSecond = 10;
    for (const char* name : {"binks\\mbink01.bik", "binks\\sunrise.bik", "binks\\sunset.bik"})
        kit.write(name, support::makeTestVideo(film));
    // A rising and a falling tone, and the message's voice as a steady one.
    auto tone = [](int32_t from, int32_t to) {
        std::vector<int16_t> samples(SILENCE_RATE / 2);
        for (size_t i = 0; i < samples.size(); ++i) {
            const int32_t period = from + (to - from) * static_cast<int32_t>(i) / static_cast<int32_t>(samples.size());
            samples[i] = static_cast<int16_t>((static_cast<int32_t>(i) % period) < period / 2 ? 4000 : -4000);
        }
        return support::wavPcm16(samples, 1, SILENCE_RATE);
    };
    kit.write("fx\\music\\smallwin01.wav", tone(60, 30));
    kit.write("fx\\music\\smallloss01.wav", tone(30, 60));
    kit.write("fx\\speech\\message\\mwav01.wav", tone(45, 45));
    return kit.ok();
}

}  // namespace datakit
