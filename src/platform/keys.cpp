/*
 * Translates SDL keys into virtual-key numbers and typed UTF-8 text into code page bytes. A key is
 * tried against the contiguous ranges first, then by keypad scan code, then by single symbol. The
 * text path is separate: it decodes one sequence at a time and leaves the choice of byte to
 * codePageByteFromCodePoint.
 */
#include "platform/keys.h"

#include <SDL.h>

#include "platform/codepage.h"

namespace platform {

// Letters, digits and F1 to F12 run in the same order in both numberings, so an offset is enough:
// SDLK_c is 2 past SDLK_a and becomes 0x43.
uint16_t virtualKeyFromSdl(int32_t keySymbol, int scanCode) {
    if (keySymbol >= SDLK_a && keySymbol <= SDLK_z) return static_cast<uint16_t>(VK_A + (keySymbol - SDLK_a));
    if (keySymbol >= SDLK_0 && keySymbol <= SDLK_9) return static_cast<uint16_t>(VK_0 + (keySymbol - SDLK_0));
    if (keySymbol >= SDLK_F1 && keySymbol <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (keySymbol - SDLK_F1));
    // Keypad keys are matched by scan code; any other scan code falls through to the symbols
    // below.
    switch (scanCode) {
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_1: return VK_NUMPAD0 + 1;
    case SDL_SCANCODE_KP_2: return VK_NUMPAD0 + 2;
    case SDL_SCANCODE_KP_3: return VK_NUMPAD0 + 3;
    case SDL_SCANCODE_KP_4: return VK_NUMPAD0 + 4;
    case SDL_SCANCODE_KP_5: return VK_NUMPAD0 + 5;
    case SDL_SCANCODE_KP_6: return VK_NUMPAD0 + 6;
    case SDL_SCANCODE_KP_7: return VK_NUMPAD0 + 7;
    case SDL_SCANCODE_KP_8: return VK_NUMPAD0 + 8;
    case SDL_SCANCODE_KP_9: return VK_NUMPAD9;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    default: break;
    }
    switch (keySymbol) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: return 0;
    }
}

}  // namespace platform

namespace platform {

uint16_t virtualKeyForSdlKeyName(const char* name) {
    SDL_Keycode key = SDL_GetKeyFromName(name);
    if (key == SDLK_UNKNOWN) return 0;
    // The name is looked up a second time because keypad keys are known only by scan code: "Keypad
    // 5" becomes VK_NUMPAD0 + 5.
    return virtualKeyFromSdl(key, SDL_GetScancodeFromName(name));
}

// The text must end in a zero byte. Bytes are appended, so what out already holds stays.
void typedCharactersFromUtf8(const char* utf8, std::vector<uint8_t>* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        unsigned c = *p;
        int extra = 0;
        uint32_t code = 0;
        // The lead byte gives the count of continuation bytes and the top bits of the code. For C3
        // A9 these are 1 and 3, and the loop below makes (3 << 6) | 0x29 = 0xE9.
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            out->push_back('?');
            ++p;
            continue;
        }
        int taken = 0;
        // The closing zero is no continuation byte, so a sequence cut off by the end of the text
        // stops here.
        while (taken < extra && (p[1 + taken] & 0xC0) == 0x80) {
            code = (code << 6) | (p[1 + taken] & 0x3Fu);
            ++taken;
        }
        if (taken != extra) {
            // A broken sequence stands for one unknown character.
            out->push_back('?');
            // Skips only the bytes that belonged to the broken sequence: after E2 41 the 41 is
            // read afresh as its own character.
            p += 1 + taken;
            continue;
        }
        p += 1 + extra;
        out->push_back(codePageByteFromCodePoint(code));
    }
}

}  // namespace platform
