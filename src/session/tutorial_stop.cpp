#include "app/game_mode.h"
#include "session/mission_manager.h"

void TutorialController::stop() {
    // TODO: the script's stop phase and its locks lifted (the tutorial
    // controller issue); until then only the running flag ends.
    gGameMode.tutorialRunning = 0;
}
