#pragma once

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ref.h"

// A tab's page (an interface image). ChangeTabState shows the page for state 0 and hides it for
// any other; ChangeActiveState does nothing.
class TabPanel : public engine::Image {
 public:
  engine::Ref<engine::Image> img;

  void ChangeTabState(int state) { gameObject().SetActive(state == 0); }
  void ChangeActiveState() {}
};
