#pragma once
// The game's animation definitions, numbered by AnimationId, built at
// start-up from the scripts in src/content after each passes a check.
#include <cstddef>
#include <cstdint>

#include "content/animation_scripts.h"
#include "gfx/animation_def.h"

extern AnimationDef gAnimationDefs[ANIMATION_COUNT];

// The definition of a number, or null for ANIM_NONE and numbers out of range.
AnimationDef* animationDef(int32_t id);

// Checks a script before it is built: every opcode known, every operand
// and frame list complete, action slots within the capacity, a template to
// copy when a large script asks for one, and an end. On failure the reason
// is written to why (why may be null).
bool checkAnimationScript(const uint8_t* script, size_t size, bool large, bool templateReady, char* why,
                          size_t whySize);

// Builds every definition in table order but the vegetation kinds'. A
// script that fails its check is refused with a message on standard error
// and leaves its definition
// without action slots: a sprite bound to it shows nothing. Returns the
// number refused.
int32_t buildAnimationDefinitions();

// Builds the one definition of that number from its script (the vegetation
// kinds build theirs this way, each just before its kind); false when the
// number has no script or its script is refused.
bool buildAnimationDefinition(int32_t id);
