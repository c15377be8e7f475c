#include "editor/editor_map_list.h"

void editorMapListHandler(int32_t) {
    // TODO: the editors' map selection and its -2000 code (the map editor
    // issue); until then the answered question leads nowhere.
}
