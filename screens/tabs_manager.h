#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "screens/tab_button.h"

// Switches tab pages: a click hides the page of the tab clicked before (none on the first click)
// and shows the page of the tab clicked.
class TabsManager : public engine::Component {
 public:
  engine::Ref<TabButton> prevActiveTab;

  void OnClickTabButton(TabButton& tabBtn);
};
