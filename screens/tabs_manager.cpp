/*
 * Hides the last clicked tab's page before showing the new one, skipping the hide when the same
 * tab is clicked again.
 */
#include "screens/tabs_manager.h"

void TabsManager::OnClickTabButton(TabButton& tabBtn) {
  if (prevActiveTab && prevActiveTab.get() != &tabBtn && prevActiveTab->tabPanel) {
    prevActiveTab->tabPanel->ChangeTabState(1);
  }
  prevActiveTab = tabBtn.ref<TabButton>();
  if (tabBtn.tabPanel) tabBtn.tabPanel->ChangeTabState(0);
}
