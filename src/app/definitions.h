#pragma once
// Builds every data-driven definition (fly types, animated objects and
// animation scripts, structure types, peep kinds, vegetation kinds, game
// states, screen layouts, dialogs and overlays) in that order, binds the
// interface control sprites to theirs and precomputes the ripple. Called
// once by the entry before anything else and by tests; calling it again
// rebuilds.
void buildDefinitions();
