#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace content {

class UiKit;

// The play screen's trade market: the window "PanelTradeMarket" (hidden until its button
// "btnTradeMarket" opens it) with the list view of offers, the drop-down, the sell button and the
// dialog that lists an offer, built under `canvas`; returns the window.
engine::GameObject& BuildTradeMarket(UiKit& kit, engine::GameObject* canvas);
// The trade market's row, "Prefabs/TradeMarkItem", with its call button.
void RegisterTradeMarketTemplates(engine::Engine& engine);

}  // namespace content
