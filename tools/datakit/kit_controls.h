#pragma once
// The kit's interface control sprites, button pieces and beam glow.
#include "support/sprite_set_writer.h"

namespace datakit {

class KitFolder;
struct Cells;

// The sets of the control sprite items with their alpha sets, and the
// beam's glow and its mask; written after the start-up sets, whose
// placeholders they replace.
void writeControlSets(KitFolder& kit);
// Set 314 holds the dialog border's tiles first; the pieces of the button
// backgrounds and the control toggles follow them.
support::Gm2Set withButtonPieces(support::Gm2Set borderSet);

// The front end's sprite buttons' words (kit_button_labels.cpp): those of
// a control sprite item, null for an item without; and the words drawn
// centred on the face (at faceX, faceY of the image) of one of its frames.
const char* frontEndButtonWords(int32_t item);
void labelFrontEndButton(Cells& image, int32_t item, int32_t faceX, int32_t faceY, int32_t faceWidth,
                         int32_t faceHeight);
// The width of an item's face within its frame of `frameWidth`, and the
// image padded with clear cells on the right to the frame's width.
int32_t frontEndFaceWidth(int32_t item, int32_t frameWidth);
Cells widenedTo(const Cells& image, int32_t width);

// The tiles of the framed buttons, rules and scroll bars that begin set
// 489 (images 1-100; the mask set 490's when `mask`), and the framed
// panels' and lists' 12 x 12 tiles of sets 487 and 488
// (kit_frame_tiles.cpp).
Cells frameTile(int32_t image, bool mask);
support::Gm2Set panelTileSet(bool mask);

}  // namespace datakit
