/*
 * Defines the single drawing state that the drawing code shares, starting from its member
 * defaults.
 */
#include "gfx/draw_state.h"

DrawState gDrawState;
