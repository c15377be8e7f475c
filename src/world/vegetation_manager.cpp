#include "world/vegetation_manager.h"

VegetationManager gVegetationManager;
