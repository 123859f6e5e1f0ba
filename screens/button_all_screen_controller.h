#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

// The play screen's way between the main game and the mini-games, beside the dice game's popup
// and the slot panel. The mini-games open as popups over the play scene itself, so there is no
// scene to load on top of it: the play scene is build index 1, and the main menu (build index 0)
// over a running play would run two interface controllers and request clients at once. Each
// operation therefore loads nothing and says so in the log.
class ButtonAllScreenController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> PopupMiniGameTaiXiu;
  engine::Ref<engine::GameObject> PopupSlotGame;

  void gotoMinigame();
  void gobackMainGame();

 private:
  void RefuseAdditiveLoad(int buildIndex, const char* why);
};
