#include "app/definitions.h"

#include "ui/dialog_defs.h"
#include "ui/game_states.h"
#include "ui/state_layouts.h"

void buildDefinitions() {
    // TODO: fly types, animated objects and animation scripts, structure
    // types, peep kinds, vegetation kinds and overlays join here, in the
    // order of the comment in definitions.h, as they are written.
    buildGameStates();
    buildScreenLayouts();
    buildDialogDefinitions();
}
