#pragma once
// The keyboard messages of the window procedure: typed characters, the
// key-down table with its Escape routine, key-up and the system keys.
#include <cstdint>

#include "platform/events.h"

// Edit codes the text entry's key queue receives for editing keys.
enum : uint8_t {
    EDIT_RETURN = 241,
    EDIT_LEFT = 242,
    EDIT_RIGHT = 243,
    EDIT_UP = 244,
    EDIT_DOWN = 245,
    EDIT_HOME = 246,
    EDIT_END = 247,
    EDIT_BACK = 248,
    EDIT_DELETE = 249,
    EDIT_PAGE_UP = 250,
    EDIT_PAGE_DOWN = 251,
};

int32_t handleCharMessage(const platform::Event& event);
int32_t handleKeyDown(const platform::Event& event);
int32_t handleKeyUp(const platform::Event& event);
int32_t handleSysKeyDown(const platform::Event& event);
// The Escape key's routine (part of the key-down table).
int32_t handleEscape(const platform::Event& event);
