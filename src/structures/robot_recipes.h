#pragma once
// What the robotics plants build: the inputs and product of every recipe,
// and how fast a colonist works a plant at each training level.
#include <cstdint>

// What a recipe makes: a peep, a robot or a fly.
enum RecipeProductClass : int32_t {
    RECIPE_PEEP = 0,
    RECIPE_ROBOT = 1,
    RECIPE_FLY = 2,
};

// One row of the recipe table: the input units of goods kinds 5, 8, 6 and
// 19 (the order in which they are requested), the product's class and
// kind (a peep kind, robot kind or fly type), and 1 when it is made
// without a robot order.
struct RobotRecipe {
    int32_t kind5;
    int32_t kind8;
    int32_t kind6;
    int32_t kind19;
    int32_t productClass;
    int32_t product;
    int32_t noOrder;
};

constexpr int32_t ROBOT_RECIPE_ROWS = 16;  // rows 0 and 15 are empty
constexpr int32_t FIRST_RECIPE = 1;
constexpr int32_t LAST_RECIPE = 14;

// The recipe's row; the empty row 0 for a number outside the table.
const RobotRecipe& robotRecipe(int32_t recipe);
inline bool isRobotRecipe(int32_t recipe) { return recipe >= FIRST_RECIPE && recipe <= LAST_RECIPE; }

// The input kinds in the order a plant asks for them.
constexpr int32_t RECIPE_INPUT_KINDS[4] = {5, 8, 6, 19};
int32_t recipeInputs(const RobotRecipe& r, int32_t input);
int32_t recipeInputTotal(const RobotRecipe& r);

// The work a colonist of training level 0-5 adds to a plant's progress on
// a game tick, by the tick modulo 6, read with the plant's training code
// (147 industrial, 148 military); 0 for any other code or level.
int32_t roboticsWorkStep(int32_t trainingCode, int32_t level, int32_t tick);
