/*
 * Defines the one MapEditor object that the header declares.
 */
#include "editor/map_editor.h"

MapEditor gMapEditor;
