/*
 * Answers both navigation calls with a log warning that gives the scene's name, its build index
 * and the reason for staying put.
 */
#include "screens/button_all_screen_controller.h"

#include <string>

#include "engine/log.h"
#include "screens/auto_fade.h"

void ButtonAllScreenController::gotoMinigame() {
  RefuseAdditiveLoad(1, "it is the play scene itself, whose popups hold the mini-games");
}

void ButtonAllScreenController::gobackMainGame() {
  RefuseAdditiveLoad(0, "the main menu does not run over a play; the home button leaves the play");
}

void ButtonAllScreenController::RefuseAdditiveLoad(int buildIndex, const char* why) {
  // The index goes into kBuildScenes without a check, so callers must pass 0 or 1.
  engine::Log::Warning(std::string("the scene \"") + AutoFade::kBuildScenes[buildIndex] + "\" (build index " +
                       std::to_string(buildIndex) + ") is not loaded on top of the play scene: " + why);
}
