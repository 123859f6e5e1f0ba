/*
 * Assembles the play scene in one pass. Each step creates its objects and leaves references to
 * them in one PlayFieldParts, which the later builders take instead of searching the scene by
 * name. The order therefore matters: the GUI controller and the seats must exist before the
 * screens that bind to them, and the screens before the mini-games. The popups are stacked at the
 * very end.
 */
#include "content/game_scene.h"

#include <string>
#include <utility>

#include "content/button_looks.h"
#include "content/cannon_templates.h"
#include "content/effect_templates.h"
#include "content/event_templates.h"
#include "content/fish_templates.h"
#include "content/game_screens.h"
#include "content/mini_games.h"
#include "content/play_scene_parts.h"
#include "content/play_screen_layout.h"
#include "engine/engine.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "net/data_service.h"
#include "play/game_update.h"
#include "play/game_update_driver.h"
#include "screens/camera_controler.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

namespace content {
namespace {

struct SeatBlock {
  const char* name;
  float x;
  float y;
};

// Creates one seat as a block with its gun bar, on which the two cannon buttons sit at mirrored
// places. The score label and the buttons are still bare objects here; BuildGameScreens gives them
// their text, pictures and click handlers through the references returned.
SeatParts BuildSeat(engine::Scene& scene, const SeatBlock& seat) {
  engine::GameObject& block = scene.CreateObject(seat.name);
  block.SetPosition({seat.x, seat.y, 0.0f});
  engine::GameObject& bar = scene.CreateObject("gunBar", &block);
  engine::GameObject& up = scene.CreateObject("btnCannonUp", &bar);
  up.SetLocalPosition({play_layout::kSeatButtonX, 0.0f, 0.0f});
  engine::GameObject& down = scene.CreateObject("btnCannonDown", &bar);
  down.SetLocalPosition({-play_layout::kSeatButtonX, 0.0f, 0.0f});
  engine::GameObject& label = scene.CreateObject("txtScore", &bar);
  BuildSeatCannonParts(scene, block, &bar);
  // The order is that of the fields of SeatParts, not that of creation. The references are of one
  // type, so the compiler would accept two swapped ones, and the up button would then lower the
  // cannon.
  return {block.ref(), bar.ref(), label.ref(), up.ref(), down.ref()};
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  engine.camera().SetOrthographicSize(kGameCameraHalfHeight);
  engine.camera().SetPosition({0.0f, 0.0f, -10.0f});

  PlayFieldParts field;
  scene.CreateObject("Main Camera").AddComponent<CameraControler>();
  scene.CreateObject("GameUpdate").AddComponent<GameUpdateDriver>();
  scene.CreateObject(DataService::kSceneObject).AddComponent<DataService>();
  // Kept first among the parts, since the wheel button and the screens built below call into this
  // controller.
  field.gui = scene.CreateObject(GuiController::kPlayObject).AddComponent<GuiController>().ref<GuiController>();
  BuildFishWorldObjects(scene);

  const SeatBlock seats[] = {{"DownLeft", Constant::Gun_Left, -Constant::Gun_Top},
                             {"DownRight", Constant::Gun_Right, -Constant::Gun_Top},
                             {"TopLeft", Constant::Gun_Left, Constant::Gun_Top},
                             {"TopRight", Constant::Gun_Right, Constant::Gun_Top}};
  // Seat i takes row i of the table, so the table needs a row for each element of field.seats.
  for (std::size_t i = 0; i < field.seats.size(); ++i) field.seats[i] = BuildSeat(scene, seats[i]);

  field.dragonScore = BuildDragonCounter(scene);

  for (const char* button : {"btnIGM", "ButtonShowMenu", "btnHomeForDemo"}) scene.CreateObject(button);
  scene.CreateObject("ButtonPlus").AddComponent<engine::Image>().sprite = "GUI/btnPlus";
  // The lucky wheel's button at the left edge, between the seats, with the spin count under it.
  engine::GameObject& wheel_button = scene.CreateObject("btnLuckyWheel");
  wheel_button.SetPosition({-12.6f, 0.0f, 0.0f});
  wheel_button.AddComponent<engine::RectTransform>(1.3f, 1.3f);
  wheel_button.AddComponent<engine::Image>().sprite = "Gui/btnLuckyWheel";
  field.wheelButton = wheel_button.ref();
  // The handler outlives this function and its local field, so it holds its own copy of the
  // reference and tests it before each call.
  const engine::Ref<GuiController> wheel_gui = field.gui;
  wheel_button.AddComponent<engine::Button>().AddHandler("onClickLuckyWheelOpen", [wheel_gui] {
    if (wheel_gui) wheel_gui->onClickLuckyWheelOpen();
  });
  ButtonLooks::Dress(wheel_button);
  engine::GameObject& spins = scene.CreateObject("txtNumSpin", &wheel_button);
  field.wheelSpins = spins.ref();
  // The button is 1.3 high, so its lower edge is at -0.65 and the count is centred 0.3 below that.
  spins.SetLocalPosition({0.0f, -0.95f, 0.0f});
  auto& spin_text = spins.AddComponent<engine::TextMesh>();
  spin_text.fontSize = 14;
  spin_text.sortingOrder = 62;
  // Each pair joins an object's name to the address of the field that receives its reference; the
  // name also completes the sprite's path.
  for (auto [wheel, part] :
       {std::pair{"luckywheel", &field.wheel}, std::pair{"anchorLuckWheel", &field.wheelPointer}}) {
    engine::GameObject& object = scene.CreateObject(wheel);
    object.AddComponent<engine::SpriteRenderer>().sprite = std::string("luckywheel/") + wheel;
    *part = object.ref();
  }
  BuildCannonObjects(scene, field);
  BuildComputerPlayers(scene);
  BuildEffectObjects(scene);
  const PlayScreensParts screens = BuildGameScreens(scene, field);
  BuildMiniGames(scene, field, screens);
  BuildEventObjects(field);
  // Comes after the other builders because it moves the popups behind the canvas's present
  // children in the list; one added to the canvas later would land after them.
  StackPlayPopups(screens);
}

}  // namespace content
