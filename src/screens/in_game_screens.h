#pragma once
// The game states that show the world: 12 the map editor, 14 the game, 16
// the game with a structure's side panel. Their enter, redraw and frame
// callbacks, the chrome around the map (panels, credits, clock, minimap),
// the colonist roster and the controls of their layouts.
#include <cstdint>

#include "content/sprite_set_names.h"

// The roster's icons are the cast members' icons the people show in their
// thought bubbles: three a member (plain, hovered, calling), in cast order.
constexpr int32_t SET_ROSTER_ICONS = SET_CAST_ICONS;
// The minimap control of the game screen.
constexpr int32_t MINIMAP_CONTROL_ID = 12345;
constexpr int32_t MINIMAP_X = 21;
constexpr int32_t MINIMAP_Y = 457;
constexpr int32_t MINIMAP_WIDTH = 105;
constexpr int32_t MINIMAP_HEIGHT = 112;

void enterMapEditorScreen();
void redrawMapEditorScreen();
void updateMapEditorScreen();

void enterGameScreen();
void redrawGameScreen();
void updateGameScreen();

void enterDetailScreen();
void redrawDetailScreen();
void updateDetailScreen();

// The layout origin of the in-game screens: the interface keeps the
// bottom 600 rows (none cut off on a display lower than that).
int32_t inGameLayoutOriginY();

// The icons of the local player's colonists along the bottom right, each
// a button that picks its colonist or, picked already, centres the view
// on it. Nothing while the tutorial runs.
void drawColonistRoster();

// The minimap control: a click or a held button scrolls the view there.
void onMinimapClick(int32_t id);
void drawMinimapControl(int32_t id);
// The hover hint's drawer of the game screen's late pass.
void drawHoverHintControl(int32_t id);
// State 16: a left press goes back to the game screen, unless the order
// panel waits for a target tile.
void leaveDetailOnClick(int32_t id);

// The landscape theme the world is drawn in (the mission's number, one
// below the graphics' own): recorded, and its sprite sets loaded.
void setLandscapeTheme(int32_t theme);
