/*
 * Swaps the sprites of four tab buttons so that one stands out, with _currentTabIndex remembering
 * which, so that onTabActvie can ignore a repeated click.
 */
#include "screens/panel_buy_tab_controller.h"

#include "engine/game_object.h"
#include "engine/image.h"

void PanelBuyTabController::Init() {
  _tabNormal = "IAP/tab_iap";
  _tabHighlight = "IAP/tab_iap_highlight";
  // Highlight reads both sprite paths, so they have to be set before this call.
  Highlight(3);
  _currentTabIndex = 3;
}

void PanelBuyTabController::Highlight(std::int32_t tabIndex) {
  const engine::Ref<engine::GameObject>* tabs[4] = {&_buyTab, &_sellTab, &_historyTab, &_topTab};
  for (std::int32_t i = 0; i < 4; ++i) {
    if (!*tabs[i]) continue;
    if (auto* image = (*tabs[i])->GetComponent<engine::Image>()) image->overrideSprite = i == tabIndex ? _tabHighlight : _tabNormal;
  }
}

void PanelBuyTabController::onTabActvie(std::int32_t tabIndex) {
  if (tabIndex < 0 || tabIndex > 3 || tabIndex == _currentTabIndex) return;
  Highlight(tabIndex);
  _currentTabIndex = tabIndex;
}
