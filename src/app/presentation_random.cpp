/*
 * Defines the one shared generator, which starts from the default seed.
 */
#include "app/presentation_random.h"

PresentationRandom gPresentationRandom;
