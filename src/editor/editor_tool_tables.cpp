// The map editor's tool menu and its nine sub-menus, and the sub-menus by
// kind that the wheel steps through.
#include <iterator>

#include "editor/map_editor.h"
#include "ui/popup_menus.h"

namespace {

constexpr uint16_t TOOLS = 240;
constexpr uint16_t CATEGORIES = 241;

constexpr PopupMenuEntry row(uint16_t section, uint16_t string, int16_t value) {
    PopupMenuEntry e;
    e.section = section;
    e.string = string;
    e.value = value;
    return e;
}
constexpr PopupMenuEntry tool(uint16_t string, int16_t value) { return row(TOOLS, string, value); }
constexpr PopupMenuEntry separator() { return row(MENU_SEPARATOR, 0, 0); }
// A default-built entry closes a list. The wheel stepping counts rows until it meets one, so each
// menu needs it as its last row.
constexpr PopupMenuEntry end() { return PopupMenuEntry{}; }

// Row 0 of each list is its title; the tool menu's own title is 240/0.
PopupMenuEntry gToolMenu[] = {
    tool(0, 0),   tool(1, -1),  tool(48, -11), tool(2, -2),  tool(3, -3),  tool(4, -4),  tool(41, -10),
    tool(5, -5),  tool(6, -6),  tool(7, -7),   tool(8, -8),  tool(72, -12), tool(9, -9), end(),
};

// onEditorToolChoice turns these values into a brush radius by subtracting 9999: 10000 gives 1 and
// 10006 gives 7.
PopupMenuEntry gBrushMenu[] = {
    tool(1, 0),       tool(10, 10000), tool(11, 10001), tool(12, 10002), tool(13, 10003),
    tool(14, 10004),  tool(15, 10005), tool(16, 10006), end(),
};

// The player slot is the value less 10009, so the rows stand for players 1 to 4.
PopupMenuEntry gPlayerMenu[] = {
    tool(48, 0), tool(49, 10010), tool(50, 10011), tool(51, 10012), tool(52, 10013), end(),
};

// Values from 1 to 9999 are command modes as they stand: 21 clears under the brush, and 205 to 208
// place ground items numbered 1 to 4.
PopupMenuEntry gTerrainMenu[] = {
    tool(2, 0),    tool(17, 21),  tool(18, 484), tool(19, 17),  tool(20, 49),  tool(21, 26),  tool(22, 205),
    tool(23, 206), tool(24, 207), tool(25, 208), tool(69, 268), tool(67, 266), tool(26, 10),  tool(71, 483),
    tool(28, 463), end(),
};

PopupMenuEntry gVegetationMenu[] = {
    tool(3, 0),    tool(29, 461), tool(30, 460), tool(31, 40),  tool(32, 41),  tool(34, 43),
    tool(65, 489), tool(63, 470), tool(64, 471), tool(78, 537), tool(79, 538), tool(80, 541),
    tool(81, 542), tool(82, 543), tool(84, 545), tool(85, 546), end(),
};

// Values above 20000 go through startCommandMode with 20000 taken off, so 20469 starts mode 469.
// The wheel steps over the separator.
PopupMenuEntry gCreatureMenu[] = {
    tool(4, 0),    tool(53, 500), tool(54, 503), tool(55, 504), tool(56, 505),   tool(86, 514), tool(57, 506),
    tool(58, 507), tool(59, 508), tool(40, 491), tool(33, 42),  tool(60, 50),    tool(61, 51),  tool(62, 20469),
    separator(),   tool(70, 509), end(),
};

PopupMenuEntry gStructureMenu[] = {
    tool(41, 0), tool(42, 437), tool(43, 438), tool(44, 439), tool(45, 440), tool(46, 492), tool(47, 441), end(),
};

PopupMenuEntry gItemMenu[] = {
    tool(5, 0), tool(36, 27), tool(37, 16), tool(38, 451), tool(39, 454), end(),
};

// Each value is 11000 plus a build category; 11013 opens the editor's own list instead.
// onEditorToolChoice names the accepted values one by one, so a new row must be added there too.
PopupMenuEntry gBuildCategoryMenu[] = {
    tool(6, 0),
    row(CATEGORIES, 1, 11001),
    row(CATEGORIES, 117, 11012),
    row(CATEGORIES, 12, 11004),
    row(CATEGORIES, 29, 11002),
    row(CATEGORIES, 19, 11009),
    row(CATEGORIES, 36, 11003),
    row(CATEGORIES, 50, 11006),
    row(CATEGORIES, 64, 11010),
    row(CATEGORIES, 118, 11013),
    end(),
};

// The values index a table of modes: 10020 gives 521, while 10024, shown first, gives 520.
PopupMenuEntry gAreaMarkMenu[] = {
    tool(72, 0), tool(73, 10024), tool(74, 10020), tool(75, 10021), tool(76, 10022), tool(77, 10023), end(),
};

struct SubMenuOfValue {
    int32_t value;
    int32_t kind;
    PopupMenuEntry* menu;
};
// Ties a negative tool menu value to its sub-menu and kind. -7, -8 and -9 are absent because they
// act at once.
const SubMenuOfValue SUB_MENUS[] = {
    {-1, KIND_BRUSH, gBrushMenu},           {-11, KIND_PLAYER, gPlayerMenu},
    {-2, KIND_TERRAIN, gTerrainMenu},       {-3, KIND_VEGETATION, gVegetationMenu},
    {-4, KIND_CREATURE, gCreatureMenu},     {-10, KIND_STRUCTURE, gStructureMenu},
    {-5, KIND_ITEM, gItemMenu},             {-6, KIND_BUILD_CATEGORY, gBuildCategoryMenu},
    {-12, KIND_AREA_MARK, gAreaMarkMenu},
};

}  // namespace

PopupMenuEntry* editorToolMenu() { return gToolMenu; }

// The wheel looks menus up by kind, as the tool label stores the kind and not the value.
// KIND_NO_MENU finds nothing, so the wheel then does nothing.
PopupMenuEntry* editorSubMenuOfKind(int32_t kind) {
    for (const SubMenuOfValue& s : SUB_MENUS)
        if (s.kind == kind) return s.menu;
    return nullptr;
}

PopupMenuEntry* editorSubMenuOfValue(int32_t value) {
    for (const SubMenuOfValue& s : SUB_MENUS)
        if (s.value == value) return s.menu;
    return nullptr;
}

int32_t editorSubMenuKindOfValue(int32_t value) {
    for (const SubMenuOfValue& s : SUB_MENUS)
        if (s.value == value) return s.kind;
    return KIND_NO_MENU;
}
