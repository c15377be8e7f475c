/*
 * Interprets the command list in gSequence, running at most one command per call of
 * runSequenceCommands. execute answers whether the command is done; a wait answers false and stays
 * current for the next call. Commands fill, fade and clear slots of a fixed element table, set the
 * screen fade and scroll state, and reach sound, music and video through the function table from
 * sequenceServices. skipSequence and stopSequenceStep move the command index forward outside this
 * stepping, after stopping sounds and videos.
 */
#include "ui/sequence_player.h"

#include "app/frame_timer.h"
#include "app/input.h"
#include "ui/layout_manager.h"
#include "ui/sequence_services.h"

namespace {

constexpr int32_t SEQUENCE_SOUND_VOLUME = 100;

// Asked both by the click skip and by SEQ_WAIT_HOTSPOT_CLICK, so one release can serve both within
// a single call.
bool releasedOverHotspot() {
    if (gMouseInput.leftReleased == 0) return false;
    for (const SequenceElement& element : gSequence.elements) {
        if (element.kind == ELEMENT_HOTSPOT && sequenceMouseInside(element)) return true;
    }
    return false;
}

// The first free element, or null when all 24 are in use.
SequenceElement* freeElement() {
    for (SequenceElement& element : gSequence.elements) {
        if (element.kind == ELEMENT_FREE) return &element;
    }
    return nullptr;
}

// With onlyId false the id is ignored and the whole kind goes. Slots are reset in place and never
// shift, so the others keep their table order.
void removeElements(int32_t kind, bool onlyId, int32_t id) {
    for (SequenceElement& element : gSequence.elements) {
        if (element.kind == kind && (!onlyId || element.id == id)) element = SequenceElement{};
    }
}

// An element still fading in jumps to fully shown first. The slot stays taken when the fade ends
// unless a remove command or a page change clears it.
void startFadeOut(int32_t kind, int32_t id) {
    for (SequenceElement& element : gSequence.elements) {
        if (element.kind == kind && element.id == id) {
            element.fade = SEQ_FADE_OUT;
            element.fadeLevel = SEQ_FADE_SHOWN;
        }
    }
}

// No element of the kind has the id, or the first that has it no longer fades.
bool fadeFinished(int32_t kind, int32_t id) {
    for (const SequenceElement& element : gSequence.elements) {
        if (element.kind == kind && element.id == id) return element.fade == SEQ_FADE_NONE;
    }
    // A missing element counts as finished, so a wait cannot stall on one that was removed or that
    // found no free slot.
    return true;
}

// A free element holding the command's box, or null when all are taken.
SequenceElement* placeBox(const SequenceCommand& command, int32_t kind) {
    SequenceElement* element = freeElement();
    if (element == nullptr) return nullptr;
    *element = SequenceElement{};
    // The slot was reset just above, so fields not set here, the fade among them, hold their
    // defaults; addPicture sets the fade only for a fade-in.
    element->kind = kind;
    element->id = command.arg;
    element->x = command.x;
    element->y = command.y;
    element->width = command.width;
    element->height = command.height;
    element->layer = command.layer;
    element->hoverPicture = command.hoverPicture;
    return element;
}

void addPicture(const SequenceCommand& command) {
    SequenceElement* element = placeBox(command, ELEMENT_PICTURE);
    // With a full table the picture is dropped, and the script still moves on.
    if (element == nullptr) return;
    if (command.code == SEQ_FADE_IN_PICTURE) {
        element->fade = SEQ_FADE_IN;
        element->fadeLevel = SEQ_FADE_HIDDEN;
    }
}

// Does not go through placeBox: text takes no height or hover picture from the command, and its
// layer is fixed whatever command.layer holds.
void addText(const SequenceCommand& command) {
    SequenceElement* element = freeElement();
    if (element == nullptr) return;
    *element = SequenceElement{};
    element->kind = ELEMENT_TEXT;
    element->id = command.arg;
    element->x = command.x;
    element->y = command.y;
    element->width = command.width;
    element->font = command.font;
    element->centred = command.centred;
    element->colour = command.colour;
    element->layer = 7;
    if (command.code == SEQ_FADE_IN_TEXT) {
        element->fade = SEQ_FADE_IN;
        element->fadeLevel = SEQ_FADE_HIDDEN;
    }
}

void addHotspot(const SequenceCommand& command) { placeBox(command, ELEMENT_HOTSPOT); }

void closeVideoIfOpen(const SequenceServices& services, int32_t channel) {
    if (services.isVideoOpen(services.context, channel)) services.closeVideo(services.context, channel);
}

void chooseNarrativeMusic(const SequenceServices& services, int32_t track) {
    services.fadeOutMusic(services.context);
    services.chooseMusic(services.context, track, services.volumeForFile(services.context, "NARRATIVE_VOLUME"));
}

// Executes one command; false when it must run again next frame.
bool execute(const SequenceCommand& command) {
    Sequence& s = gSequence;
    const SequenceServices& services = sequenceServices();
    void* context = services.context;
    switch (command.code) {
    case SEQ_WAIT_FRAMES:
        // The test is strict. With arg 2 and a frame factor of 1.0 the sum goes 1, 2, 3 and the
        // third call passes; with a factor of 2.0 it goes 2, 4 and the second passes.
        s.waitAccumulator += FrameTimer::frameFactor;
        if (s.waitAccumulator <= static_cast<float>(command.arg)) return false;
        s.waitAccumulator = 0.0f;
        return true;
    case SEQ_WAIT_PICTURE_FADE: return fadeFinished(ELEMENT_PICTURE, command.arg);
    case SEQ_WAIT_TEXT_FADE: return fadeFinished(ELEMENT_TEXT, command.arg);
    case SEQ_WAIT_SOUND: return !services.isSoundPlaying(context, command.arg);
    case SEQ_SHOW_PICTURE:
    case SEQ_FADE_IN_PICTURE: addPicture(command); return true;
    case SEQ_FADE_OUT_PICTURE: startFadeOut(ELEMENT_PICTURE, command.arg); return true;
    case SEQ_REMOVE_PICTURE: removeElements(ELEMENT_PICTURE, true, command.arg); return true;
    case SEQ_STOP_SOUND: services.stopSound(context, command.arg); return true;
    case SEQ_CLOSE_VIDEO: services.closeVideo(context, command.arg); return true;
    case SEQ_REMOVE_TEXT: removeElements(ELEMENT_TEXT, true, command.arg); return true;
    case SEQ_PLAY_VIDEO:
        // Commands hold page positions but videos need screen positions: x 20 with an origin of
        // 100 opens at 120.
        services.openVideo(context, command.channel, command.name, command.mode, command.x + gLayoutManager.originX,
                           command.y + gLayoutManager.originY, SEQUENCE_VIDEO_PASS);
        return true;
    case SEQ_PLAY_SOUND:
        services.setPlayVolume(context, command.channel, SEQUENCE_SOUND_VOLUME);
        // The mode field has two uses: the end mode of a video above, the flags of a sound here.
        services.playSound(context, command.channel, command.name, static_cast<uint32_t>(command.mode));
        return true;
    case SEQ_SHOW_TEXT:
    case SEQ_FADE_IN_TEXT: addText(command); return true;
    case SEQ_FADE_OUT_TEXT: startFadeOut(ELEMENT_TEXT, command.arg); return true;
    case SEQ_BACKGROUND:
        s.backgroundMode = command.arg;
        // In mode 1 the x field carries a picture, not a position; other modes leave the last
        // background picture as it was.
        if (command.arg == 1) s.backgroundPicture = command.x;
        return true;
    case SEQ_SCREEN_FADE_IN:
        // Starting a fade does not hold the script; SEQ_WAIT_SCREEN_FADE does, until the state is
        // back at 0.
        s.screenFadeState = 1;
        s.screenFadeLevel = 0.0f;
        return true;
    case SEQ_SCREEN_FADE_OUT:
        s.screenFadeState = 2;
        s.screenFadeLevel = 31.0f;
        return true;
    case SEQ_WAIT_SCREEN_FADE: return s.screenFadeState == 0;
    case SEQ_ADD_HOTSPOT: addHotspot(command); return true;
    case SEQ_WAIT_HOTSPOT_CLICK: return releasedOverHotspot();
    case SEQ_REMOVE_HOTSPOTS: removeElements(ELEMENT_HOTSPOT, false, 0); return true;
    case SEQ_WAIT_VIDEO:
        // A channel with no open video counts as done, so a video closed early does not block the
        // script.
        return !services.isVideoOpen(context, command.arg) || services.isVideoFinished(context, command.arg);
    case SEQ_NEXT_PAGE:
        // Clears videos and elements only; background, scroll texts, sounds and screen fade carry
        // over to the new page. The page count tells updateSequenceState's link handling which
        // page is up.
        for (int32_t channel = 0; channel < 3; ++channel) closeVideoIfOpen(services, channel);
        for (SequenceElement& element : s.elements) element = SequenceElement{};
        ++s.pageCount;
        return true;
    case SEQ_MODE_1: s.modeWord = 1; return true;
    case SEQ_MODE_2: s.modeWord = 2; return true;
    case SEQ_SCROLL_A: startSequenceScrollA(command.arg); return true;
    case SEQ_SCROLL_B: startSequenceScrollB(command.arg); return true;
    case SEQ_SCROLL_A_END:
        s.scrollA.on = 0;
        // Ending scroll A also clears modeWord; the ends of B and C leave it alone.
        s.modeWord = 0;
        return true;
    case SEQ_SCROLL_B_END: s.scrollB.on = 0; return true;
    case SEQ_SCROLL_C_END: s.scrollC.on = 0; return true;
    // Does nothing when run; it is the mark that stopSequenceStep looks for.
    case SEQ_SCENE_END: return true;
    case SEQ_SCROLL_C_UPPER: startSequenceScrollC(1, command.arg); return true;
    case SEQ_SCROLL_C_LOWER: startSequenceScrollC(2, command.arg); return true;
    case SEQ_RECT_FADE_IN:
    case SEQ_RECT_FADE_OUT:
        // The rectangle fades share state and level with the whole-screen fades, so starting one
        // replaces the other and SEQ_WAIT_SCREEN_FADE waits for either.
        s.screenFadeState = command.code == SEQ_RECT_FADE_IN ? 3 : 4;
        s.screenFadeLevel = command.code == SEQ_RECT_FADE_IN ? 0.0f : 31.0f;
        s.fadeX = command.x;
        s.fadeY = command.y;
        s.fadeWidth = command.width;
        s.fadeHeight = command.height;
        return true;
    case SEQ_SPEAKERS:
        // The x and y fields carry speakers here, not a position.
        s.speaker1 = command.x;
        s.speaker2 = command.y;
        s.scrollCSide = command.arg;
        return true;
    case SEQ_NARRATIVE_MUSIC:
        // A track that is already current plays on, without a fade or a restart.
        if (services.currentMusicTrack(context) != command.arg) chooseNarrativeMusic(services, command.arg);
        return true;
    default:
        // The builders make no other codes.
        return true;
    }
}

void stopSequenceMedia(const SequenceServices& services) {
    services.stopSound(services.context, 1);
    for (int32_t channel = 3; channel <= 8; ++channel) services.stopSound(services.context, channel);
    services.closeVideo(services.context, 0);
    services.closeVideo(services.context, 1);
}

}  // namespace

void runSequenceCommands() {
    Sequence& s = gSequence;
    const SequenceServices& services = sequenceServices();
    bool running = s.commandIndex >= 0 && s.commandIndex < s.commandCount;

    // A click on a hotspot skips what is left of the page up to its wait
    // for a click, which the same click then passes.
    if (running && s.commands[s.commandIndex].code != SEQ_WAIT_HOTSPOT_CLICK && releasedOverHotspot()) {
        // Commands passed over are never run. From index 3 with the click wait at 7, next becomes
        // 7, the same release satisfies that wait below, and the index ends at 8. With no such
        // wait left, next becomes the command count and the sequence ends.
        int32_t next = s.commandIndex + 1;
        while (next < s.commandCount && s.commands[next].code != SEQ_WAIT_HOTSPOT_CLICK) ++next;
        s.commandIndex = next;
        // A wait cut short must not shorten the next one.
        s.waitAccumulator = 0.0f;
        closeVideoIfOpen(services, 0);
        // Hotspots must stay: the wait executed below tests the same release against them.
        removeElements(ELEMENT_PICTURE, false, 0);
        removeElements(ELEMENT_TEXT, false, 0);
    }

    // Checked afresh, since the skip may have moved the index to the end of the list.
    if (s.commandIndex < 0 || s.commandIndex >= s.commandCount) return;
    if (execute(s.commands[s.commandIndex])) ++s.commandIndex;
}

bool sequenceMouseInside(const SequenceElement& element) {
    int32_t mx = gMouseInput.x - gLayoutManager.originX;
    int32_t my = gMouseInput.y - gLayoutManager.originY;
    // Right and bottom edges are outside: x 10 with width 20 covers 10 to 29, and a width of 0 is
    // never hit.
    return mx >= element.x && mx < element.x + element.width && my >= element.y && my < element.y + element.height;
}

int32_t findSequenceHotspotAtMouse() {
    // Table order decides, not layer: where two overlap, the one in the earlier slot wins.
    for (const SequenceElement& element : gSequence.elements) {
        if ((element.kind == ELEMENT_PICTURE || element.kind == ELEMENT_HOTSPOT) && sequenceMouseInside(element)) {
            return element.id;
        }
    }
    return -1;
}

void skipSequence() {
    stopSequenceMedia(sequenceServices());
    // Elements stay in the table; the end of the list is what makes updateSequenceState leave.
    gSequence.commandIndex = gSequence.commandCount;
}

void stopSequenceStep() {
    Sequence& s = gSequence;
    const SequenceServices& services = sequenceServices();
    stopSequenceMedia(services);
    for (SequenceElement& element : s.elements) element = SequenceElement{};
    s.scrollA.on = s.scrollB.on = s.scrollC.on = 0;
    s.screenFadeState = 0;
    if (s.commandIndex < 0) return;
    // Stops on the end-of-scene command, not past it, so the next runSequenceCommands executes it.
    // Without one the index reaches the end of the list.
    while (s.commandIndex < s.commandCount && s.commands[s.commandIndex].code != SEQ_SCENE_END) {
        const SequenceCommand& command = s.commands[s.commandIndex];
        // Narrative music passed over is still applied, so the next scene has its track; unlike in
        // execute, a track already current is faded out and chosen again.
        if (command.code == SEQ_NARRATIVE_MUSIC) chooseNarrativeMusic(services, command.arg);
        ++s.commandIndex;
    }
}
