#pragma once

#include "engine/button.h"
#include "engine/ref.h"
#include "screens/tab_panel.h"

enum class TabState { Active = 0, Inactive = 1 };

// A tab's button: its id is the last character of its object's name as a decimal digit (0 when it
// is not one), and its page is the TabPanel of the scene object "TabPanel" + id.
class TabButton : public engine::Button {
 public:
  int tabID = 0;
  engine::Ref<TabPanel> tabPanel;
  TabState tabState = TabState::Active;

  void Start() override;
};
