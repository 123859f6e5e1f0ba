#pragma once

namespace engine {
class Scene;
}

namespace content {

// Builds the main menu scene "MainMenu": the menu's controller "MainMenuController", its request
// client "MMDataService" and its interface object "GuiMM". The panels, widgets and menu fish come
// with the menu's screens.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace content
