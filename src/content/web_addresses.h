#pragma once
// The web pages the closing sequence's last page links to: the game's own
// page, its maker's and its publisher's. Each is a fixed address that the
// player's environment variable of the same row may replace.
#include <cstdint>

struct WebAddressSetting {
    const char* defaultAddress;
    const char* environmentVariable;
};

// Rows by WebPage (ui/sequence.h): product, maker, publisher.
constexpr int32_t WEB_ADDRESS_COUNT = 3;
extern const WebAddressSetting WEB_ADDRESS_SETTINGS[WEB_ADDRESS_COUNT];
