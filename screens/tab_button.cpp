/*
 * Links a tab button to its page by the digit at the end of its own name.
 */
#include "screens/tab_button.h"

#include <string>

#include "engine/log.h"
#include "engine/scene.h"

void TabButton::Start() {
  const std::string& name = gameObject().name();
  // Only one character counts: "Tab12" gives 2, and "Tab" gives 0.
  tabID = !name.empty() && name.back() >= '0' && name.back() <= '9' ? name.back() - '0' : 0;
  engine::Log::Diagnostic("tab " + std::to_string(tabID));
  engine::GameObject* page = scene().FindIncludingInactive("TabPanel" + std::to_string(tabID));
  TabPanel* panel = page ? page->GetComponent<TabPanel>() : nullptr;
  tabPanel = panel ? panel->ref<TabPanel>() : engine::Ref<TabPanel>();
}
