#include "screens/screens_reset.h"

#include "screens/chat_new_gui.h"
#include "screens/gui_controller.h"
#include "screens/gui_sell_card_controller.h"
#include "screens/main_menu_controller.h"
#include "screens/special_effects_helper.h"
#include "screens/trade_market_confirm_sell_ctlr.h"

void ResetScreensForTests() {
  GuiController::ResetForTests();
  GuiSellCardController::ResetForTests();
  MainMenuController::ResetForTests();
  ChatNewGui::config = {};
  SpecialEffectsHelper::Instance = nullptr;
  TradeMarketConfirmSellCtlr::isOpen = false;
}
