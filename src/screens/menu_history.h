#pragma once
// The in-game menus and their history.
#include <cstdint>

class MenuHistory {
public:
    int32_t openMenuId = 0;
    int32_t pendingQuestion = 0;

    bool isMenuOpen() const { return openMenuId != 0; }
    void openMenu(int32_t menu);
    void goBack();
    void closeMenu();
    void reset() { *this = MenuHistory{}; }
};

extern MenuHistory gMenuHistory;
