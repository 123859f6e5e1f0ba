#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

// Fills the play screen's slot panel "PanelSlotGame" (960 x 560 over the canvas): the machine, the
// screen SceneSlotGame with its texts (credit "textGold", win "textTotalWin", "textInfo", lines,
// bet), its buttons (bound under the screen's handler names: OnButtonSpin, OnButtonLines,
// OnButtonBet, OnButtonMaxLine, OnButtonPayTable, OnButtonShop, OnButtonOption, OnButtonDouble,
// onHide) and auto-spin toggle (AutoSpinToggled), the free-spin backdrop, and the dialogs, each
// a child of the panel: "SGMessage", "SGSplash", "SGOption", "SGPayTable", "SGShop" and
// "SGDoubleGame". The slot templates must be registered.
void BuildSlotPanel(engine::GameObject& panel);

}  // namespace content
