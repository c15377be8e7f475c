/*
 * Fills the command list and the text table of a scripted sequence, both held in the shared
 * gSequence. The builders check their arguments and then take a cleared command from append, or go
 * through another builder that does, and set the fields their code uses. A text has to be stored
 * before a command can name it, because text commands carry only its line index. A refused command
 * is dropped without a report, and resetSequence comes before a new list because the builders only
 * add to the end.
 */
#include "ui/sequence.h"

#include <cstring>

#include "app/game_mode.h"
#include "platform/files.h"
#include "ui/sequence_services.h"

Sequence gSequence;

// Works entry by entry because some fields don't start at 0: an element's hover picture and a
// link's picture go back to -1, since 0 would be a valid picture number. A field added to the
// class has to be added here too.
void Sequence::reset() {
    for (SequenceCommand& command : commands) command = SequenceCommand{};
    commandCount = 0;
    std::memset(textLines, 0, sizeof textLines);
    textLineCount = 0;
    for (SequenceElement& element : elements) element = SequenceElement{};
    commandIndex = 0;
    waitAccumulator = 0.0f;
    pageCount = 0;
    backgroundMode = 0;
    backgroundPicture = 0;
    screenFadeState = 0;
    screenFadeLevel = 0.0f;
    fadeX = fadeY = fadeWidth = fadeHeight = 0;
    scrollA = scrollB = scrollC = SequenceScroll{};
    scrollCSide = 0;
    speaker1 = speaker2 = 0;
    modeWord = 0;
    for (SequenceLink& link : links) link = SequenceLink{};
}

namespace {

// The next free command, or null when the list is full or the code is not
// one the interpreter knows.
SequenceCommand* append(int32_t code) {
    // Both checks come before the count goes up, so a refused code leaves no empty command in the
    // list.
    if (gSequence.commandCount >= SEQUENCE_MAX_COMMANDS) return nullptr;
    if (code < 1 || code > SEQ_LAST_CODE) return nullptr;
    SequenceCommand* command = &gSequence.commands[gSequence.commandCount++];
    *command = SequenceCommand{};
    command->code = code;
    return command;
}

// The -1 that addSequenceTextLine returns for a refused text fails here, so its text command is
// dropped as well.
bool lineExists(int32_t line) { return line >= 0 && line < gSequence.textLineCount; }

// A name that fits the command's field with its end byte.
bool nameFits(const char* name) {
    // 51 characters pass and 52 do not, as the end byte needs the last place.
    return name != nullptr && std::strlen(name) < static_cast<size_t>(SEQUENCE_NAME_BYTES);
}

// For pictures, code 5 gives 0, code 6 gives 1 and code 7 gives 2.
int32_t fadeOfCode(int32_t code, int32_t fadeInCode, int32_t fadeOutCode) {
    if (code == fadeInCode) return SEQ_FADE_IN;
    if (code == fadeOutCode) return SEQ_FADE_OUT;
    return SEQ_FADE_NONE;
}

}  // namespace

void resetSequence() {
    // The page count and the mode word belong to the state, not to a list.
    int32_t pageCount = gSequence.pageCount;
    int32_t modeWord = gSequence.modeWord;
    // Clears the two saved words as well, so they are written back afterwards.
    gSequence.reset();
    gSequence.pageCount = pageCount;
    gSequence.modeWord = modeWord;
}

int32_t addSequenceTextLine(const char* text) {
    if (text == nullptr || gSequence.textLineCount >= SEQUENCE_MAX_TEXT_LINES) return -1;
    size_t length = std::strlen(text);
    // The longest text has 1023 characters; the copy below takes length + 1 bytes to bring the end
    // byte along.
    if (length >= static_cast<size_t>(SEQUENCE_TEXT_LINE_BYTES)) return -1;
    int32_t line = gSequence.textLineCount++;
    std::memcpy(gSequence.textLines[line], text, length + 1);
    return line;
}

void addSequenceCode(int32_t code) { append(code); }

void addSequenceCodeWithValue(int32_t code, int32_t arg) {
    if (SequenceCommand* command = append(code)) command->arg = arg;
}

void addSequenceCodeWithArg(int32_t code, int32_t arg) { addSequenceCodeWithValue(code, arg); }

void addSequenceCodeWithFour(int32_t code, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (SequenceCommand* command = append(code)) {
        command->x = x;
        command->y = y;
        command->width = width;
        command->height = height;
    }
}

void addSequenceBackground(int32_t mode, int32_t picture) {
    if (SequenceCommand* command = append(SEQ_BACKGROUND)) {
        command->arg = mode;
        // The mode takes arg, so the picture number travels in x.
        command->x = picture;
    }
}

void addSequencePicture(int32_t code, int32_t picture, int32_t hoverPicture, int32_t x, int32_t y, int32_t layer) {
    if (code != SEQ_SHOW_PICTURE && code != SEQ_FADE_IN_PICTURE && code != SEQ_FADE_OUT_PICTURE) return;
    if (picture < 0) return;
    const SequenceServices& services = sequenceServices();
    if (SequenceCommand* command = append(code)) {
        command->arg = picture;
        command->x = x;
        command->y = y;
        // The size is read now and stored in the command, so the picture must already have its
        // size when the command is built.
        command->width = services.pictureWidth(services.context, picture);
        command->height = services.pictureHeight(services.context, picture);
        command->layer = layer;
        command->hoverPicture = hoverPicture;
        command->fade = fadeOfCode(code, SEQ_FADE_IN_PICTURE, SEQ_FADE_OUT_PICTURE);
    }
}

void addSequencePictureNoHover(int32_t code, int32_t picture, int32_t x, int32_t y, int32_t layer) {
    addSequencePicture(code, picture, -1, x, y, layer);
}

void addSequencePictureFadeOut(int32_t code, int32_t picture) {
    if (code == SEQ_FADE_OUT_PICTURE) addSequencePicture(code, picture, -1, 0, 0, 0);
}

void addSequenceTextCommand(int32_t code, int32_t line, int32_t font, int32_t colour, int32_t x, int32_t y,
                            int32_t width, int32_t centred) {
    if (code != SEQ_SHOW_TEXT && code != SEQ_FADE_IN_TEXT && code != SEQ_FADE_OUT_TEXT) return;
    if (!lineExists(line)) return;
    if (SequenceCommand* command = append(code)) {
        command->arg = line;
        command->x = x;
        command->y = y;
        command->width = width;
        command->font = font;
        command->colour = colour;
        command->centred = centred;
        command->fade = fadeOfCode(code, SEQ_FADE_IN_TEXT, SEQ_FADE_OUT_TEXT);
    }
}

void addSequenceTextFadeOut(int32_t code, int32_t line) {
    if (code == SEQ_FADE_OUT_TEXT) addSequenceTextCommand(code, line, 0, 0, 0, 0, 0, 0);
}

void addSequenceHotspot(int32_t picture, int32_t x, int32_t y) {
    // Relies on the hover picture having the next number: picture 12 shows 13 under the mouse.
    addSequenceHotspotWithHover(picture, picture + 1, x, y);
}

void addSequenceHotspotWithHover(int32_t picture, int32_t hoverPicture, int32_t x, int32_t y) {
    const SequenceServices& services = sequenceServices();
    if (SequenceCommand* command = append(SEQ_ADD_HOTSPOT)) {
        command->arg = picture;
        command->x = x;
        command->y = y;
        command->width = services.pictureWidth(services.context, picture);
        command->height = services.pictureHeight(services.context, picture);
        // Layer 7 is the last that drawElements goes through, so hotspots lie over the pictures of
        // lower layers.
        command->layer = 7;
        command->hoverPicture = hoverPicture;
    }
}

void addSequenceVideo(int32_t code, const char* name, int32_t x, int32_t y, int32_t channel, int32_t endMode) {
    if (code != SEQ_PLAY_VIDEO || !nameFits(name)) return;
    if (SequenceCommand* command = append(code)) {
        platform::copyBounded(command->name, sizeof command->name, name);
        command->x = x;
        command->y = y;
        command->channel = channel;
        command->mode = endMode;
    }
}

void addSequenceSound(const char* name, int32_t channel, int32_t loop, int32_t volume) {
    if (!nameFits(name)) return;
    if (SequenceCommand* command = append(SEQ_PLAY_SOUND)) {
        platform::copyBounded(command->name, sizeof command->name, name);
        command->channel = channel;
        // The command stores the opposite of loop: loop 0 gives mode 1 and loop 1 gives mode 0.
        command->mode = 1 - loop;
        command->volume = volume;
    }
}

void addSequenceScrollA(int32_t line) { addSequenceCodeWithValue(SEQ_SCROLL_A, line); }
void addSequenceScrollAEnd() { addSequenceCode(SEQ_SCROLL_A_END); }
void addSequenceScrollB(int32_t line) { addSequenceCodeWithValue(SEQ_SCROLL_B, line); }
void addSequenceScrollBEnd() { addSequenceCode(SEQ_SCROLL_B_END); }

void addSequenceScrollC(int32_t lower, int32_t line) {
    addSequenceCodeWithValue(lower != 0 ? SEQ_SCROLL_C_LOWER : SEQ_SCROLL_C_UPPER, line);
}

void addSequenceScrollCEnd() { addSequenceCode(SEQ_SCROLL_C_END); }
void addSequenceMode26() { addSequenceCode(SEQ_MODE_1); }
void addSequenceMode32() { addSequenceCode(SEQ_MODE_2); }

void addSequenceSpeakers(int32_t speaker1, int32_t speaker2, int32_t side) {
    // The side is set at once, while the list is being built, and not only through the command.
    // resetSequence puts it back to 0, so this call has to follow the reset.
    gSequence.scrollCSide = side;
    if (SequenceCommand* command = append(SEQ_SPEAKERS)) {
        command->arg = side;
        command->x = speaker1;
        command->y = speaker2;
    }
}

void addSequenceNarrativeMusic(int32_t track) {
    // While the music is blocked no command is listed, so the flag counts when the list is built.
    if (gGameMode.narrativeMusicBlocked != 0) return;
    addSequenceCodeWithValue(SEQ_NARRATIVE_MUSIC, track);
}

void addSequenceEnd() { addSequenceCode(SEQ_SCENE_END); }
