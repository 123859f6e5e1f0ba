#include "content/main_menu_scene.h"

#include "engine/scene.h"
#include "net/mm_data_service.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"

namespace content {

void BuildMainMenuScene(engine::Scene& scene) {
  scene.CreateObject(MainMenuController::kSceneObject).AddComponent<MainMenuController>();
  scene.CreateObject(MMDataService::kSceneObject).AddComponent<MMDataService>();
  scene.CreateObject(GuiController::kMenuObject).AddComponent<GuiController>();
}

}  // namespace content
