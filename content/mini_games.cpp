#include "content/mini_games.h"

#include <string>

#include "content/sprite_builder.h"
#include "content/ui_kit.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "minigames/lucky_money_controller.h"
#include "minigames/lucky_wheel_controller.h"

namespace content {
namespace {

engine::GameObject& BuildLuckyMoney(engine::Scene& scene) {
  engine::GameObject& envelope = scene.CreateObject("luckyMoney");
  AddSprite(envelope, "effect/luckyMoney", {1.2f, 1.4f}, 19);
  engine::GameObject& value = scene.CreateObject("value", &envelope);
  value.SetLocalPosition({0.0f, -0.9f, 0.0f});
  auto& text = value.AddComponent<engine::TextMesh>();
  text.fontSize = 16;
  envelope.AddComponent<LuckyMoneyController>().value = value.ref();
  return envelope;
}

template <class T>
engine::Ref<T> RefOf(engine::GameObject* object) {
  T* component = object ? object->GetComponent<T>() : nullptr;
  return component ? component->template ref<T>() : engine::Ref<T>();
}

void BuildLuckyWheel(UiKit& kit, engine::Scene& scene) {
  engine::GameObject* wheelObject = scene.FindIncludingInactive("luckywheel");
  engine::GameObject* panel = scene.FindIncludingInactive("PanelLuckyWheel");
  if (!wheelObject || !panel) return;
  auto& wheel = wheelObject->AddComponent<LuckyWheelController>();
  const engine::Ref<LuckyWheelController> w = wheel.ref<LuckyWheelController>();
  kit.Button("btnSpinWheel", panel, 0.0f, -200.0f, 160.0f, 56.0f, "OnClickSpin",
             UiKit::Call(w, &LuckyWheelController::OnClickSpin), "Quay");
  engine::GameObject& blink = kit.Label("CurrentBonusBlink", panel, 0.0f, 160.0f, 560.0f, 20);
  blink.AddComponent<engine::Animator>().AddClip({"textBlinking", 1.0f, false, {}, ""});
  wheel.btnSpinWheel = RefOf<engine::Button>(panel->Find("btnSpinWheel"));
  wheel.btnClose = RefOf<engine::Button>(panel->Find("btnLuckyWheelClose"));
  wheel.CurrentBonusBlink = RefOf<engine::Text>(&blink);
  wheel.CurrentBonusBlinkAnimator = RefOf<engine::Animator>(&blink);
  wheel.CurrentSpin = RefOf<engine::Text>(panel->Find("CurrentSpin"));
  wheel.CurrentScore = RefOf<engine::Text>(panel->Find("CurrentScore"));
}

}  // namespace

void RegisterMiniGameTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  resources.RegisterTemplate("Prefabs/luckyMoney", BuildLuckyMoney);
  resources.RegisterSprite("effect/luckyMoney");
}

void BuildMiniGames(engine::Scene& scene) {
  UiKit kit(scene);
  BuildLuckyWheel(kit, scene);
}

}  // namespace content
