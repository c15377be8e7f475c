// Every label the editors' screens and menus show comes from the data kit's
// text table: none is left as the table's "Text N.M" stand-in or empty.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data_kit.h"
#include "editor/map_editor.h"
#include "gfx/text_drawer.h"
#include "gfx/text_table.h"
#include "support/game_folders.h"
#include "support/game_reset.h"
#include "ui/popup_menus.h"

namespace {

TEST(MapEditorTexts, EveryMapAndCampaignEditorLabelHasItsOwnText) {
    support::resetGame();
    std::optional<support::GameFolders> folders;
    folders.emplace();
    ASSERT_TRUE(datakit::writeDataKit(folders->data().path()));
    gTextTable.load();
    std::vector<std::pair<int32_t, int32_t>> used;
    auto addMenu = [&used](const PopupMenuEntry* menu) {
        for (int32_t r = 0; !menu[r].isEnd(); ++r)
            if (!menu[r].isSeparator()) used.emplace_back(menu[r].section, menu[r].string);
    };
    addMenu(editorToolMenu());
    for (int32_t kind = 1; kind < EDITOR_MENU_KINDS; ++kind)
        if (const PopupMenuEntry* menu = editorSubMenuOfKind(kind)) addMenu(menu);
    for (int32_t n = 49; n <= 52; ++n) used.emplace_back(240, n);
    // The map selection, the campaign editor and its dialogs.
    for (int32_t n : {4, 5, 8, 117, 118, 120, 14, 15, 22, 39, 43, 44, 45, 46, 47, 51, 53, 57, 68})
        used.emplace_back(235, n);
    for (int32_t n : {19, 20, 21, 22, 24, 25, 26, 27}) used.emplace_back(239, n);
    used.emplace_back(248, 94);
    for (int32_t n : {31, 32, 50, 51, 53, 54}) used.emplace_back(74, n);
    for (const auto& [section, string] : used) {
        const std::string text = gTextDrawer.getString(section, string);
        EXPECT_FALSE(text.empty()) << section << "." << string;
        EXPECT_NE(text.rfind("Text ", 0), 0u) << section << "." << string << ": " << text;
    }
    folders.reset();
    support::resetGame();
}

}  // namespace
