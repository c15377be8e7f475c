#include "app/definitions.h"

#include "flies/fly_types.h"
#include "gfx/anim_object_def.h"
#include "gfx/animation_defs.h"
#include "gfx/control_graphics.h"
#include "gfx/draw2d.h"
#include "peeps/peep_kinds.h"
#include "structures/structure_types.h"
#include "ui/dialog_defs.h"
#include "ui/game_states.h"
#include "ui/overlays.h"
#include "ui/state_layouts.h"
#include "world/veg_kinds.h"

void buildDefinitions() {
    // Each fly type right after the animations it names.
    buildFlyTypeDefinitions();
    buildAnimObjectDefinitions();
    buildAnimationDefinitions();
    gControlGraphics.bindItems();
    // After the animations and animated objects their lists name.
    buildStructureTypeDefinitions();
    buildPeepKindDefinitions();
    // Each vegetation kind right after its animation definition.
    buildVegKindDefinitions();
    buildGameStates();
    buildScreenLayouts();
    buildDialogDefinitions();
    buildScreenOverlays();
    // The ripple's frames never change; one build serves the process.
    static const bool rippleBuilt = (Draw2D::buildRippleFrames(), true);
    (void)rippleBuilt;
}
