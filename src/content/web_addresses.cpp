#include "content/web_addresses.h"

// Placeholders in the documentation domain until the real pages exist.
const WebAddressSetting WEB_ADDRESS_SETTINGS[WEB_ADDRESS_COUNT] = {
    {"https://nembrel.example/", "NEMBREL_PRODUCT_URL"},
    {"https://quillon.example/", "NEMBREL_MAKER_URL"},
    {"https://brackwell.example/", "NEMBREL_PUBLISHER_URL"},
};
