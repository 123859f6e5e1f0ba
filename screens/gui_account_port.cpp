#include "screens/gui_account_port.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/wired_name.h"
#include "screens/gui_controller.h"
#include "screens/gui_sell_card_controller.h"

namespace {

const engine::WiredName kTopTab{{"game"}, "PanelTopTab"};
const engine::WiredName kTopList{{"game"}, {"PanelTopTab"}, "Panel"};

}  // namespace

void GuiAccountPort::closeAllGui() {
  // In the main menu a late reply closes nothing: the play scene's panels are gone, and the menu's
  // login page must stay.
  if (GuiController::me && GuiController::me->gameObject().name() == GuiController::kMenuObject) return;
  GuiController::closeAllGui();
}

void GuiAccountPort::parseTopInfo(std::int32_t tuanorthang, const std::string& info) {
  GuiSellCardController* controller = nullptr;
  if (GuiController::me) {
    engine::GameObject* tab = kTopTab.In(GuiController::me->scene());
    engine::GameObject* panel = tab ? kTopList.Below(*tab) : nullptr;
    controller = panel ? panel->GetComponent<GuiSellCardController>() : nullptr;
  }
  if (!controller) {
    engine::Log::Warning("the scene has no card shop top tab; the top list is not shown");
    return;
  }
  controller->parseTopInfo(tuanorthang, info);
}
