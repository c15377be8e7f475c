#pragma once
// The keyboard messages of the window procedure: typed characters, the
// key-down table with its Escape routine, key-up and the system keys.
#include <cstdint>

#include "platform/events.h"
#include "ui/text_entry.h"  // the edit codes the key queue receives

int32_t handleCharMessage(const platform::Event& event);
int32_t handleKeyDown(const platform::Event& event);
int32_t handleKeyUp(const platform::Event& event);
int32_t handleSysKeyDown(const platform::Event& event);
// The Escape key's routine (part of the key-down table).
int32_t handleEscape(const platform::Event& event);
