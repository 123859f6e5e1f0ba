#include "play/bullet_controller.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/ports.h"
#include "play/boss_port.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/game_update.h"
#include "play/net_controller.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"
#include "state/constant.h"
#include "state/util.h"


namespace {

// The look of a bullet of the full-power mode, in every bullet template ("Prefabs/bullet00" to
// "Prefabs/bullet013").
std::vector<std::string> BulletTemplates() {
  std::vector<std::string> paths;
  for (int gun = 0; gun < 14; ++gun) paths.push_back("Prefabs/bullet0" + std::to_string(gun));
  return paths;
}
const engine::WiredName kDoubleLook{BulletTemplates(), "bullet_1"};

// Euler z in [0, 360), as the bounce formulas read it.
float NormalizedZ(float z) {
  // fmod keeps the sign of z: -90 stays -90 and becomes 270 here.
  float r = std::fmod(z, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r;
}

}  // namespace

bool BulletController::MermaidHoldsPlay() {
  if (!GameUpdate::Instance().frozenMermaid) return true;
  return engine::Ports::Get<BossPort>().frozenMermaidDying();
}

bool BulletController::IsFrozenBySpecialEvent() {
  using Event = GameUpdate::SpecialEvent;
  const Event event = GameUpdate::Instance().m_specialEvent;
  if (event == Event::thantai && Constant::isUsingNewFeature) return true;
  if (event == Event::dragon) return true;
  return event == Event::frozen_mermaid && MermaidHoldsPlay();
}

void BulletController::Init(engine::Vector3 startPos, engine::Vector3 offset, float angle, std::int32_t gunType,
                            bool fullPower, std::int32_t seat) {
  typeGun = gunType;
  gameObject().SetPosition(startPos + offset);
  // The game's angle turns clockwise from straight up; the engine's z counts counterclockwise.
  gameObject().SetEulerZ(NormalizedZ(-angle));
  direction = engine::Vector3(offset.x / 8.0f, offset.y / 8.0f, 0.0f);
  m_Shooter = seat;
  m_bonusTime = (Constant::isUsingNewFeature && fullPower) ? Constant::timeFullPower : 1;
  engine::GameObject* effect = kDoubleLook.Below(gameObject());
  auto* renderer = effect ? effect->GetComponent<engine::SpriteRenderer>() : nullptr;
  spriteRendererEffect = renderer ? renderer->ref<engine::SpriteRenderer>() : engine::Ref<engine::SpriteRenderer>();
  if (renderer) renderer->SetEnabled(m_bonusTime == 2);
}

void BulletController::Explode() {
  const std::string& path = PrefabManager::Instance().netEffect;
  if (path.empty()) return;
  engine::GameObject* net = engine().Instantiate(path);
  if (!net) return;
  net->SetPosition(gameObject().position());
  net->SetEulerZ(0.0f);
  // The feature switch is read again here, so turning it off in mid-flight brings back the gun's
  // own net.
  const std::int32_t index = (Constant::isUsingNewFeature && m_bonusTime != 1) ? 14 : typeGun;
  if (auto* controller = net->GetComponent<NetController>()) controller->ShowNet(index);
}

void BulletController::Start() {
  m_id = PlayerController::id;
  // Going back to 0 at the largest value avoids signed overflow.
  PlayerController::id = PlayerController::id == std::numeric_limits<std::int32_t>::max() ? 0 : PlayerController::id + 1;
}

void BulletController::Update() {
  if (IsFrozenBySpecialEvent()) return;
  engine::GameObject& object = gameObject();
  const engine::Vector2 w = Util::WorldSize;
  const engine::Vector3 p = object.position();
  // A bullet turns back only while it still heads out: one caught beyond an edge (a spawn outside,
  // a smaller screen) would otherwise flip every frame and stay out for good.
  if ((p.x <= -w.x && direction.x < 0.0f) || (p.x >= w.x && direction.x > 0.0f)) {
    // A side bounce turns z 30 into 330. In a corner the next test also runs and makes it 210,
    // straight back.
    object.SetEulerZ(NormalizedZ(360.0f - NormalizedZ(object.eulerZ())));
    direction.x = -direction.x;
  }
  if ((p.y <= -w.y && direction.y < 0.0f) || (p.y >= w.y && direction.y > 0.0f)) {
    object.SetEulerZ(NormalizedZ(180.0f - NormalizedZ(object.eulerZ())));
    direction.y = -direction.y;
  }
  // The step isn't scaled by elapsed time, so speed follows the frame rate.
  object.SetPosition(object.position() + direction * (1.3f * Constant::Ratio_Width));
}
