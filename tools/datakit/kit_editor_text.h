#pragma once
// The words of the mission editor's screens and dialogs.
#include "support/text_table_writer.h"

namespace datakit {
void addMissionEditorTexts(support::TextSections& sections);
}
