#include "support/closing_sequence_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "gfx/text_table.h"
#include "screens/front_end_flags.h"
#include "support/game_folders.h"
#include "support/image_stream_writer.h"
#include "support/sound_writers.h"
#include "support/video_writer.h"
#include "ui/closing_sequence.h"
#include "ui/sequence.h"
#include "ui/sequence_services.h"

namespace support {

namespace {

void addOnce(std::vector<std::string>* list, const std::string& name) {
    if (std::find(list->begin(), list->end(), name) == list->end()) list->push_back(name);
}

bool writeFile(const std::string& root, const std::string& gamePath, const std::vector<uint8_t>& bytes) {
    return writeTreeFile(root, gamePath, bytes);
}

void putU32(std::vector<uint8_t>* out, uint32_t value) {
    // Lowest byte first: 800, or 0x320, becomes 20 03 00 00.
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

ClosingSequenceFiles closingSequenceFiles() {
    ClosingSequenceFiles files;
    // Builds the sequence in both box editions with a pool that records
    // the names it is asked for, and reads the rest off the commands.
    SequenceServices saved = sequenceServices();
    SequenceServices recording = saved;
    // The lambdas below capture nothing, so the result reaches them through this context pointer.
    // It is a local, so the saved services must be back in place before the function returns.
    recording.context = &files;
    recording.emptyPicturePool = [](void*) {};
    recording.setMusicTrack = [](void*, int32_t) {};
    recording.loadPicture = [](void* context, const char* name) {
        auto* list = &static_cast<ClosingSequenceFiles*>(context)->pictures;
        addOnce(list, std::string("gfx\\") + name);
        // The size after adding serves as the picture's handle. It is at least 1, and a repeated
        // name gets the current size, not the handle it had before.
        return static_cast<int32_t>(list->size());
    };
    recording.pictureWidth = [](void*, int32_t) { return 0; };
    recording.pictureHeight = [](void*, int32_t) { return 0; };
    recording.textString = [](void*, int32_t, int32_t) { return ""; };
    installSequenceServices(recording);
    int32_t savedLanguage = gTextTable.language;
    int32_t savedWord = gClosingSequenceWord;
    // The language selects the edition of the box, so the sequence is built once for each; addOnce
    // keeps a name common to both from being listed twice.
    for (int32_t language : {0, 1}) {
        gTextTable.language = language;
        resetSequence();
        buildDemoClosingSequence();
        for (int32_t i = 0; i < gSequence.commandCount; ++i) {
            const SequenceCommand& command = gSequence.commands[i];
            if (command.code == SEQ_PLAY_SOUND) addOnce(&files.sounds, command.name);
            if (command.code == SEQ_PLAY_VIDEO) addOnce(&files.videos, std::string("binks\\") + command.name);
        }
    }
    resetSequence();
    gTextTable.language = savedLanguage;
    gClosingSequenceWord = savedWord;
    installSequenceServices(saved);
    return files;
}

// The file is the width and height as 32-bit numbers, then the encoded pixel stream with the one
// colour in every cell.
std::vector<uint8_t> tgxPicture(int32_t width, int32_t height, uint16_t colour555) {
    std::vector<int32_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height), colour555);
    std::vector<uint8_t> file;
    putU32(&file, static_cast<uint32_t>(width));
    putU32(&file, static_cast<uint32_t>(height));
    std::vector<uint8_t> stream = encodeImageStream(StreamEncoding::Colour16, cells, width, height);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

bool writeClosingSequenceFiles(const std::string& root) {
    ClosingSequenceFiles files = closingSequenceFiles();
    bool ok = true;
    uint16_t colour = 0x0421;
    for (const std::string& picture : files.pictures) {
        // The pages' backgrounds fill the 800 x 600 area; buttons, pieces and
        // the arrow are small.
        bool background = picture.find("demo_screen_") != std::string::npos &&
                          picture.find("logo") == std::string::npos && picture.find("box") == std::string::npos;
        // The write stands before "&& ok", so one failure does not keep the later files from being
        // written.
        ok = writeFile(root, picture, background ? tgxPicture(800, 600, colour) : tgxPicture(60, 40, colour)) && ok;
        // Adds 3 to each 5-bit channel, giving neighbouring pictures different greys: 0x0421 (1,
        // 1, 1) becomes 0x1084 (4, 4, 4). The mask keeps the sum within 15 bits.
        colour = static_cast<uint16_t>((colour + 0x0C63) & 0x7FFF);
    }
    double hz = 300.0;
    for (const std::string& sound : files.sounds) {
        ok = writeFile(root, sound, wavPcm16(toneFrames(5512, 1, 22050, hz, 6000), 1, 22050)) && ok;
        // Each sound gets a tone 20 Hz above the last, so that they can be told apart.
        hz += 20.0;
    }
    for (const std::string& video : files.videos) {
        TestVideo clip;
        clip.width = 64;
        clip.height = 48;
        clip.frames = 10;
        std::vector<uint8_t> bytes = makeTestVideo(clip);
        ok = !bytes.empty() && writeFile(root, video, bytes) && ok;
    }
    return ok;
}

}  // namespace support
