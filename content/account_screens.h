#pragma once

#include "engine/ref.h"

class GuiController;

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

class UiKit;

// The account panels as they are built.
struct AccountPanels {
  engine::GameObject* totalTab = nullptr;    // "PanelTotalTab"
  engine::GameObject* shopCode = nullptr;    // "PanelShopCode"
  engine::GameObject* shopSms = nullptr;     // "PanelShopSMS"
  engine::GameObject* transfer = nullptr;    // "PanelTransfer"
  engine::GameObject* changePass = nullptr;  // "PanelChangePass"
};

// The play scene's account panels: the password page, the transfer page, the card shop
// ("PanelTotalTab") with its four tabs, the card entry page and the SMS page, built under `canvas`
// and bound to the interface controller `gui`, and the password page's opener in the in-game menu
// `slider`.
AccountPanels BuildAccountPanels(UiKit& kit, engine::GameObject* canvas, const engine::Ref<GuiController>& gui,
                                 engine::GameObject& slider);
// The card shop's list rows: "Prefabs/PDItem2" (a card history row) and "Prefabs/PDItem2_topinfo".
void RegisterCardShopTemplates(engine::Engine& engine);

}  // namespace content
