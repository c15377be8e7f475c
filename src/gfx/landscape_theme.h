#pragma once
// The ten sprite sets of a landscape theme, each in a fixed slot with fixed
// image numbers; "%02d" takes the theme number.
#include <cstdint>

struct ThemeSet {
    int32_t slot;
    int32_t firstImage;
    const char* nameFormat;  // below "gm\"
};

constexpr int32_t THEME_SET_COUNT = 10;

constexpr ThemeSet THEME_SETS[THEME_SET_COUNT] = {
    {255, 41900, "landscape\\landscape_%02d"},
    {119, 40956, "landscape\\tile_canyon_%02d"},
    {129, 40012, "landscape\\tile_canyon_%02d_mask"},
    {39, 39944, "landscape\\tile_stones_edge_%02d"},
    {40, 39876, "landscape\\tile_marsh_edge_%02d"},
    {3, 39724, "landscape\\tile_land_lava_%02d"},
    {7, 39179, "landscape\\tile_rocks_%02d"},
    {105, 38947, "landscape\\new_volcano_%02d"},
    {130, 38722, "buildings\\spaceship_confederation_%02d"},
    {275, 38690, "landscape\\stones_%02d"},
};

// The two theme slots shaded with the 50-step terrain palettes.
constexpr bool isTerrainShadeSlot(int32_t slot) { return slot == 39 || slot == 255; }
