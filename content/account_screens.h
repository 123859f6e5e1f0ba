#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

class UiKit;

// The play scene's account panels: the password page, the transfer page, the card shop
// ("PanelTotalTab") with its four tabs, the card entry page and the SMS page, built under `canvas`
// and bound to the scene's interface controller.
void BuildAccountPanels(UiKit& kit, engine::GameObject* canvas);
// The card shop's list rows: "Prefabs/PDItem2" (a card history row) and "Prefabs/PDItem2_topinfo".
void RegisterCardShopTemplates(engine::Engine& engine);

}  // namespace content
