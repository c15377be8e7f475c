#pragma once
// The words of the menus, the load and save lists and the questions.
#include "support/text_table_writer.h"

namespace datakit {
void addMenuTexts(support::TextSections& sections);
// The tutorial box's words (kit_tutorial.cpp).
void addTutorialTexts(support::TextSections& sections);
}
