#pragma once
// The English texts of our own for the editors' screens: the map
// selection, the map editor's tools and the campaign editor.
#include "support/text_table_writer.h"

namespace datakit {

// Fills the editors' strings that no other part of the kit has named.
void addMapEditorTexts(support::TextSections& sections);

}  // namespace datakit
