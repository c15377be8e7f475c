#include "structures/robot_recipes.h"

namespace {

constexpr RobotRecipe RECIPES[ROBOT_RECIPE_ROWS] = {
    {0, 0, 0, 0, 0, 0, 0},
    {2, 0, 0, 0, RECIPE_ROBOT, 41, 0},  // base nutrient robot
    {2, 0, 0, 0, RECIPE_ROBOT, 46, 0},  // silicon robot
    {1, 0, 0, 0, RECIPE_ROBOT, 49, 0},  // iron mining robot
    {2, 0, 0, 0, RECIPE_ROBOT, 50, 0},  // titanium mining robot
    {3, 0, 0, 1, RECIPE_FLY, 22, 0},    // pharmaceutical extractor craft
    {1, 0, 0, 1, RECIPE_FLY, 12, 0},    // chicken farmer craft
    {5, 0, 0, 5, RECIPE_PEEP, 44, 0},   // scavenger robot
    {1, 0, 0, 1, RECIPE_FLY, 60, 0},    // bio lab craft
    {1, 0, 0, 3, RECIPE_PEEP, 58, 0},   // dog bot
    {3, 0, 0, 5, RECIPE_PEEP, 56, 0},   // soldier
    {5, 0, 1, 10, RECIPE_PEEP, 55, 0},  // commando
    {1, 0, 0, 1, RECIPE_FLY, 39, 1},    // hover mines
    {0, 0, 6, 10, RECIPE_FLY, 43, 0},   // sentinel
    {1, 0, 0, 0, RECIPE_FLY, 72, 0},    // bike
    {0, 0, 0, 0, 0, 0, 0},
};

constexpr int32_t LEVELS = 6;
constexpr int32_t STEPS = 6;
// The industrial and the military plant work at the same pace.
constexpr int16_t INDUSTRIAL_STEPS[LEVELS][STEPS] = {
    {0, 0, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1},
    {2, 1, 1, 2, 1, 1}, {2, 1, 2, 1, 2, 1}, {2, 2, 2, 2, 2, 2},
};
constexpr int16_t MILITARY_STEPS[LEVELS][STEPS] = {
    {0, 0, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1},
    {2, 1, 1, 2, 1, 1}, {2, 1, 2, 1, 2, 1}, {2, 2, 2, 2, 2, 2},
};

}  // namespace

const RobotRecipe& robotRecipe(int32_t recipe) {
    return recipe >= 0 && recipe < ROBOT_RECIPE_ROWS ? RECIPES[recipe] : RECIPES[0];
}

int32_t recipeInputs(const RobotRecipe& r, int32_t input) {
    switch (input) {
    case 0: return r.kind5;
    case 1: return r.kind8;
    case 2: return r.kind6;
    case 3: return r.kind19;
    default: return 0;
    }
}

int32_t recipeInputTotal(const RobotRecipe& r) { return r.kind5 + r.kind8 + r.kind6 + r.kind19; }

int32_t roboticsWorkStep(int32_t trainingCode, int32_t level, int32_t tick) {
    if (level < 0 || level >= LEVELS) return 0;
    const int32_t step = ((tick % STEPS) + STEPS) % STEPS;
    if (trainingCode == 147) return INDUSTRIAL_STEPS[level][step];
    if (trainingCode == 148) return MILITARY_STEPS[level][step];
    return 0;
}
