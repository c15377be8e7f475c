#pragma once
// What training a kind of work asks for: the TrainingCode (138-156) of a
// WorkCategory and the index 1-23 of its icon and text.
#include <cstdint>

// 0 for a category without a training code.
int32_t trainingCodeForWork(int32_t category);
// 23 for a category without a training code.
int32_t trainingIndexForWork(int32_t category);
