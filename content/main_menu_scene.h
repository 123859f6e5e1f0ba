#pragma once

namespace engine {
class Scene;
}

namespace content {

// Builds the main menu scene "MainMenu" on a 960 x 560 canvas: the menu's controller
// "MainMenuController" with its pages and panels (the login page "PanelLogin" sliding over the
// new-account page "PanelTaoMoi", the notice "PanelThongBao", the yes/no "PanelChonYesNo" and the
// loading "PanelLoading"), every input field and button bound to its handler by name, the request
// client "MMDataService" and the interface object "GuiMM".
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace content
