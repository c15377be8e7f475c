// The SDL event pump turned into the neutral events of events.h.
#include <SDL.h>

#include <vector>

#include "platform/events.h"
#include "platform/keys.h"
#include "platform/sdl_window.h"

namespace platform {

namespace {

// Uses the modifiers recorded with the key event, not the current ones; either Alt key counts.
bool altHeld(const SDL_Event& e) { return (e.key.keysym.mod & KMOD_ALT) != 0; }

// Writes the first neutral event to out and appends any that follow from the same SDL event to
// extra, in delivery order. False means the SDL event has no counterpart and out is untouched.
bool translate(const SDL_Event& in, Event* out, std::deque<Event>& extra) {
    Event e;
    switch (in.type) {
    case SDL_QUIT:
        e.kind = EventKind::Close;
        break;
    case SDL_WINDOWEVENT:
        switch (in.window.event) {
        // Gaining focus gives activation first, then SetFocus; losing it below runs the other way
        // round, KillFocus and then deactivation.
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
            e.kind = EventKind::ActivateApp;
            e.activate = 1;
            Event focus;
            focus.kind = EventKind::SetFocus;
            extra.push_back(focus);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            e.kind = EventKind::KillFocus;
            Event deactivate;
            deactivate.kind = EventKind::ActivateApp;
            deactivate.activate = 0;
            extra.push_back(deactivate);
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            e.kind = EventKind::Paint;
            break;
        case SDL_WINDOWEVENT_MOVED:
            e.kind = EventKind::Move;
            e.x = in.window.data1;
            e.y = in.window.data2;
            break;
        // SDL sends this for size changes made by the program as well as by the user.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.kind = EventKind::Size;
            e.width = in.window.data1;
            e.height = in.window.data2;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            e.kind = EventKind::Close;
            break;
        default:
            return false;
        }
        break;
    case SDL_MOUSEMOTION:
        // SDL gives these in pixels of the scaled image already.
        e.kind = EventKind::MouseMove;
        e.x = in.motion.x;
        e.y = in.motion.y;
        // Over the bars beside a scaled image the position lies outside it: an x of -5 becomes 0.
        sdlClampToImage(&e.x, &e.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = in.type == SDL_MOUSEBUTTONDOWN;
        if (in.button.button == SDL_BUTTON_LEFT) e.kind = down ? EventKind::LeftDown : EventKind::LeftUp;
        else if (in.button.button == SDL_BUTTON_RIGHT) e.kind = down ? EventKind::RightDown : EventKind::RightUp;
        else if (in.button.button == SDL_BUTTON_MIDDLE) e.kind = down ? EventKind::MiddleDown : EventKind::MiddleUp;
        else return false;
        e.x = in.button.x;
        e.y = in.button.y;
        sdlClampToImage(&e.x, &e.y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        e.kind = EventKind::Wheel;
        // One notch counts 120, so two notches in the flipped direction give -240. A purely
        // sideways scroll has y 0 and is dropped.
        int notches = in.wheel.y;
        if (in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches == 0) return false;
        e.wheelDelta = notches * 120;
        break;
    }
    case SDL_TEXTINPUT: {
        // With Alt held Windows sends system characters, which the game
        // does not type; AltGr (used for characters) does not count.
        if ((SDL_GetModState() & KMOD_LALT) != 0) return false;
        // One SDL text event can hold several characters: for three, the first goes out now and
        // the other two are queued. Text that yields none gives no event.
        std::vector<uint8_t> typed;
        typedCharactersFromUtf8(in.text.text, &typed);
        if (typed.empty()) return false;
        e.kind = EventKind::Char;
        e.character = typed[0];
        for (size_t i = 1; i < typed.size(); ++i) {
            Event more;
            more.kind = EventKind::Char;
            more.character = typed[i];
            extra.push_back(more);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        uint16_t vk = virtualKeyFromSdl(in.key.keysym.sym, in.key.keysym.scancode);
        if (vk == 0) return false;
        bool down = in.type == SDL_KEYDOWN;
        // Alt and F10 are system keys by themselves. Alt needs naming here because its own release
        // can arrive with the modifier already cleared.
        bool sys = altHeld(in) || vk == VK_MENU || vk == VK_F10;
        if (down) e.kind = sys ? EventKind::SysKeyDown : EventKind::KeyDown;
        else e.kind = sys ? EventKind::SysKeyUp : EventKind::KeyUp;
        e.virtualKey = vk;
        e.repeat = in.key.repeat ? 1 : 0;
        // Windows sends WM_CHAR for Return, Back, Escape and Tab too; SDL's
        // text input does not, so they are added here.
        if (down && !sys && (vk == VK_RETURN || vk == VK_BACK || vk == VK_ESCAPE || vk == VK_TAB)) {
            // Queued, so the game gets the KeyDown before its Char. Auto-repeated key downs pass
            // here too and each adds another Char.
            Event ch;
            ch.kind = EventKind::Char;
            ch.character = static_cast<uint8_t>(vk == VK_RETURN ? '\r' : vk);
            extra.push_back(ch);
        }
        break;
    }
    default:
        return false;
    }
    *out = e;
    return true;
}

// Events already translated but not yet delivered, oldest first.
std::deque<Event>& pending() {
    static std::deque<Event> queue;
    return queue;
}

// The queue is emptied before SDL is asked again, so the followers of one SDL event come ahead of
// the next one. SDL events without a counterpart are skipped in the loop; false means both queues
// are empty.
bool pollSdl(void*, Event* out) {
    if (!pending().empty()) {
        *out = pending().front();
        pending().pop_front();
        return true;
    }
    SDL_Event in;
    while (SDL_PollEvent(&in)) {
        if (translate(in, out, pending())) return true;
    }
    return false;
}

void waitSdl(void*, uint32_t timeoutMs) {
    // SDL knows nothing of this queue, and waiting here would hold its events back until new input
    // or the timeout.
    if (!pending().empty()) return;
    // With a null pointer SDL leaves the event in its own queue, where pollSdl finds it.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}

}  // namespace

EventSource sdlEventSource() { return EventSource{nullptr, pollSdl, waitSdl}; }

}  // namespace platform
