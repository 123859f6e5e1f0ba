#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/content.h"
#include "content/fish_templates.h"
#include "engine/ports.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "play/background_controller.h"
#include "play/bullet_controller.h"
#include "play/fish_controller.h"
#include "play/game_update.h"
#include "play/herd_fish_controller.h"
#include "play/hit_resolution.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"
#include "play/sound_manager_ctrl.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace fishworld {

// A fish of `type` from the first art set, placed at the world point (x, y) and listed as the
// spawner would; it starts on the next frame.
inline FishController& MakeFish(engine::Engine& engine, int type, float x = 0.0f, float y = 0.0f, int direction = 1,
                                bool party = false, int axis = 0) {
  HerdFishController herd(engine);
  engine::GameObject* object = herd.InitFish(type);
  EXPECT_NE(object, nullptr);
  auto& fish = *object->GetComponent<FishController>();
  fish.Init(x, y, direction, axis, party, HerdFishController::HurtColor(type));
  fish.body.type = type;
  return fish;
}

// A bullet of seat `seat` and gun `gun` at the world point `at`, in its seat's list.
inline BulletController& MakeBullet(engine::Engine& engine, int seat, int gun, engine::Vector3 at, int bonusTime = 1) {
  engine::GameObject& object = engine.activeScene().CreateObject("bullet");
  object.SetTag("Bullet");
  object.SetPosition(at);
  object.AddComponent<engine::Collider2D>().SetCircle(0.2f);
  auto& bullet = object.AddComponent<BulletController>();
  bullet.typeGun = gun;
  bullet.m_Shooter = seat;
  bullet.m_bonusTime = bonusTime;
  GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(seat)].push_back(bullet.ref<BulletController>());
  return bullet;
}

}  // namespace fishworld

// A sea without the rest of the play scene: the fish world's objects (catalogue, sound manager,
// coin sound, background, music) under the play camera, with the game's content registered (its
// templates and ports), in a fresh test world.
class FishWorld : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    content::RegisterContent(engine);  // the fish templates and the game's own ports
    engine.resources().RegisterScene("sea", [](engine::Scene& scene) {
      scene.engine().camera().SetOrthographicSize(8.0f);
      content::BuildFishWorldObjects(scene);
    });
    engine.LoadScene("sea");
    engine.Step();  // the catalogue fills the process-wide object
    Util::InitVariables();
    if (auto* manager = engine.Find("SoundManager")->GetComponent<SoundManagerCtrl>()) {
      GameUpdate::Instance().m_SoundManagerCtrl = manager->ref<SoundManagerCtrl>();
    }
  }

  FishController& MakeFish(int type, float x = 0.0f, float y = 0.0f, int direction = 1, bool party = false,
                           int axis = 0) {
    return fishworld::MakeFish(engine, type, x, y, direction, party, axis);
  }
  BulletController& MakeBullet(int seat, int gun, engine::Vector3 at, int bonusTime = 1) {
    return fishworld::MakeBullet(engine, seat, gun, at, bonusTime);
  }

  engine::Collider2D& ColliderOf(BulletController& bullet) {
    return *bullet.gameObject().GetComponent<engine::Collider2D>();
  }

};
