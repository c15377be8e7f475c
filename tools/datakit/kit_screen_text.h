#pragma once
// Words of our own for the strings the screens ask that no other part of
// the kit writes: the goods and the training names, the closing sequence's
// lines, the hover boxes of plants and minerals, and the odd label of the
// panels and editors.
#include "support/text_table_writer.h"

namespace datakit {

// Fills only strings still standing as the kit's "Text S.N" stand-ins, so
// a screen's own kit file keeps its words. Call it after the others.
void addScreenTexts(support::TextSections& sections);

}  // namespace datakit
