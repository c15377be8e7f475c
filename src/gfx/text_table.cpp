#include "gfx/text_table.h"

// TODO: loading "nb.tex" and its language word.
TextTable gTextTable;
