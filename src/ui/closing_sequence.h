#pragma once
// The demo's closing sequence: five pages about the full game, the last one
// with buttons that open the game's, its maker's and its publisher's web
// pages.
#include <cstdint>

// The pictures in their load order.
enum ClosingPicture : int32_t {
    CLOSING_PEOPLE,
    CLOSING_ARROW,
    CLOSING_ARROW_HIGH,
    CLOSING_JIGSAW_1,
    CLOSING_JIGSAW_2,
    CLOSING_JIGSAW_3,
    CLOSING_BIG_STORY,
    CLOSING_END,
    CLOSING_PRODUCT_LOGO,
    CLOSING_PUBLISHER_LOGO,
    CLOSING_MAKER_LOGO,
    CLOSING_BOX,
    CLOSING_LINK_5,
    CLOSING_LINK_6,
    CLOSING_PRODUCT_LOGO_HIGH,
    CLOSING_PUBLISHER_LOGO_HIGH,
    CLOSING_MAKER_LOGO_HIGH,
    CLOSING_BOX_HIGH,
    CLOSING_LINK_5_HIGH,
    CLOSING_LINK_6_HIGH,
    CLOSING_ALIENS,
    CLOSING_ROBOTS,
    CLOSING_PICTURE_COUNT,
};

// The file of a picture for the text language (the box comes in two
// editions).
const char* closingPictureFile(int32_t picture, int32_t languageIndex);

// The text section whose strings 0-44 are the sequence's text lines.
constexpr int32_t CLOSING_TEXT_SECTION = 29;

// Loads the pictures and the texts and builds the five pages into the
// (empty) sequence list.
void buildDemoClosingSequence();
