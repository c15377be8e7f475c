#pragma once
// The advisor's announcements driven by the state of the settlement: the
// maintenance and damage levels, the military warnings and the hints of the
// demo scenario. Their memory is kept in the mission-event words, so each
// mission starts afresh and a saved game goes on where it was.
#include <cstdint>

// The level in steps of ten percent of the player's maximum; a change of
// step announces steps 1-10 (only for the local player).
void announceMaintenanceLevel(int32_t player);
void announceDamageLevel(int32_t player);
// Each world tick: warnings as attacks on colonists and on the local
// player's structures begin and end.
void announceMilitaryWarnings();
// From the 200-tick cycle: advisor pop-ups of the demo scenario, each
// once, when the settlement calls for them.
void checkAdvisorHints();
// Forgets the hints that are said once per process (tests).
void resetProcessHintMarks();
