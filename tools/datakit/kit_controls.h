#pragma once
// The kit's interface control sprites, button pieces and beam glow.
#include "support/sprite_set_writer.h"

namespace datakit {

class KitFolder;

// The sets of the control sprite items with their alpha sets, and the
// beam's glow and its mask; written after the start-up sets, whose
// placeholders they replace.
void writeControlSets(KitFolder& kit);
// Set 314 holds the dialog border's tiles first; the pieces of the button
// backgrounds and the control toggles follow them.
support::Gm2Set withButtonPieces(support::Gm2Set borderSet);

}  // namespace datakit
