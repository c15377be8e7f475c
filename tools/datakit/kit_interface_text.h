#pragma once
// The in-game bar's, build menus' and colonist panels' English texts, and
// the clock's help page.
#include <vector>

#include "support/help_file_writer.h"
#include "support/text_table_writer.h"

namespace datakit {

void addInterfaceTexts(support::TextSections& sections);
// The build menus' titles, which win over the mission editor's names of the
// same strings: put after those.
void addBuildMenuTitles(support::TextSections& sections);
std::vector<support::HelpPageSource> interfaceHelpPages();

}  // namespace datakit
