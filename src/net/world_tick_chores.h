#pragma once
// The chore types the world tick and the developer runner's chore script
// name, and what the script needs to know of a chore type: its name and
// the width of each of its request words (the chore table's).
#include "net/chore_table.h"
#include "net/chore_types.h"
