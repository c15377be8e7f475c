#include "editor/scenario_editor.h"

ScenarioEditor gScenarioEditor;
