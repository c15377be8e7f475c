/*
 * Defines the shared table that pairs three clip names with the speech file for each.
 */
#include "content/closing_sequence_media.h"

const ClosingCharacter CLOSING_CHARACTER_MEDIA[CLOSING_CHARACTERS] = {
    {"twins_demo.bik", "fx\\speech\\demo\\twins.wav"},
    {"colonist_a_demo.bik", "fx\\speech\\demo\\colonist_a.wav"},
    {"colonist_b_demo.bik", "fx\\speech\\demo\\colonist_b.wav"},
};
