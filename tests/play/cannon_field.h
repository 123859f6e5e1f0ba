#pragma once

// A small sea for the cannon, bullet, gauge and effect suites: the play scene's catalogue, sound
// manager and music, the four seat blocks with their cannon parts, the user cannon and the seat gold
// objects, without the play state's component (so no herds enter unless a test makes fish). The
// play state's process-wide record is set by the tests themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/cannon_templates.h"
#include "content/content.h"
#include "content/effect_templates.h"
#include "content/event_templates.h"
#include "content/fish_templates.h"
#include "content/play_scene_parts.h"
#include "engine/ports.h"
#include "engine/audio_source.h"
#include "engine/sprite_renderer.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/bullet_controller.h"
#include "play/game_update.h"
#include "play/game_update_driver.h"
#include "play/herd_fish_controller.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"
#include "play/sound_manager_ctrl.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace cannon_field {

inline constexpr const char* kScene = "cannonField";
// The same field with the play state's component in front (its music and sound wrappers need it);
// the user is first in the room at seat 0 and no herds enter.
inline constexpr const char* kSceneWithPlayState = "cannonFieldWithPlayState";

inline void BuildField(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  engine.camera().SetOrthographicSize(8.0f);
  engine.camera().SetPosition({0.0f, 0.0f, -10.0f});
  Util::InitVariables();
  content::BuildFishWorldObjects(scene);
  struct Seat {
    const char* name;
    float x;
    float y;
  };
  const Seat seats[] = {{"DownLeft", Constant::Gun_Left, -Constant::Gun_Top},
                        {"DownRight", Constant::Gun_Right, -Constant::Gun_Top},
                        {"TopLeft", Constant::Gun_Left, Constant::Gun_Top},
                        {"TopRight", Constant::Gun_Right, Constant::Gun_Top}};
  content::PlayFieldParts field;
  for (std::size_t i = 0; i < field.seats.size(); ++i) {
    engine::GameObject& block = scene.CreateObject(seats[i].name);
    block.SetPosition({seats[i].x, seats[i].y, 0.0f});
    engine::GameObject& bar = scene.CreateObject("gunBar", &block);
    engine::GameObject& label = scene.CreateObject("txtScore", &bar);
    content::BuildSeatCannonParts(scene, block, &bar);
    field.seats[i] = {block.ref(), bar.ref(), label.ref(), {}, {}};
  }
  field.dragonScore = content::BuildDragonCounter(scene);
  engine::GameObject& wheel = scene.CreateObject("btnLuckyWheel");
  field.wheelButton = wheel.ref();
  field.wheelSpins = scene.CreateObject("txtNumSpin", &wheel).ref();
  content::BuildCannonObjects(scene, field);
  content::BuildEffectObjects(scene);
  content::BuildEventObjects(field);
}

inline void BuildFieldWithPlayState(engine::Scene& scene) {
  scene.CreateObject("GameUpdate").AddComponent<GameUpdateDriver>();
  BuildField(scene);
}

// Every object of the active scene, parents before children.
inline std::vector<engine::GameObject*> AllObjects(engine::Engine& engine) {
  std::vector<engine::GameObject*> all(engine.activeScene().roots().begin(), engine.activeScene().roots().end());
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (engine::GameObject* child : all[i]->children()) all.push_back(child);
  }
  return all;
}

// A fresh test world with the game's content and the field registered.
class Field : public testsupport::WorldTest {
 public:
  void SetUp() override {
    content::RegisterContent(engine);
    engine.resources().RegisterScene(kScene, BuildField);
    engine.resources().RegisterScene(kSceneWithPlayState, BuildFieldWithPlayState);
  }

  // Loads the field with the play state at work and the user at seat 0, and runs its first frame.
  void LoadFieldWithPlayState() {
    engine.random().Script({0});  // first in the room: seat 0, an empty sea
    ASSERT_TRUE(engine.LoadScene(kSceneWithPlayState));
    engine.Step();
    GameUpdate::Instance().m_herdFishController.reset();
  }

  // Loads the field with the user at `seat` and runs its first frame (every start).
  void LoadField(int seat = 0) {
    GameUpdate::Instance().playGunPosition = seat;
    ASSERT_TRUE(engine.LoadScene(kScene));
    engine.Step();
    if (auto* sound = engine.FindObjectOfType<SoundManagerCtrl>()) {
      GameUpdate::Instance().m_SoundManagerCtrl = sound->ref<SoundManagerCtrl>();
    }
  }

  PlayerController& cannon() { return *engine.Find("cannonUser")->GetComponent<PlayerController>(); }
  std::vector<engine::Ref<BulletController>>& bullets(int seat = 0) {
    return GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(seat)];
  }
  std::size_t LiveBullets(int seat = 0) {
    std::size_t n = 0;
    for (const auto& b : bullets(seat)) n += b ? 1 : 0;
    return n;
  }
  // The user's balance and seat score together (the ledger keeps them equal).
  void GiveBalance(std::int32_t points) { Constant::SetScoreUser(points); }

  void Hold(engine::Vector2 at = {480.0f, 400.0f}) { engine.input().PointerDown(engine::Input::kMouse, at); }
  void Release(engine::Vector2 at = {480.0f, 400.0f}) { engine.input().PointerUp(engine::Input::kMouse, at); }

  // The digits a sprite-digit display shows, highest first ("" when every slot is hidden).
  std::string ShownDigits(const char* display) {
    engine::GameObject* object = engine.Find(display);
    if (!object) return "?";
    std::string digits;
    for (const char* slot : {"trieu", "tramnghin", "chucnghin", "nghin", "tram", "chuc", "donvi"}) {
      engine::GameObject* child = object->Find(slot);
      auto* sprite = child ? child->GetComponent<engine::SpriteRenderer>() : nullptr;
      if (sprite && sprite->enabled() && !sprite->sprite.empty()) digits += sprite->sprite.back();
    }
    return digits;
  }

  // A frozen mermaid of the catalogue, known to the play state as the boss on the sea, in the fish
  // state given and held there (inactive, so that it neither swims nor moves on to its next state).
  Boss_FrozenMermaidCtrl& HeldMermaid(Boss_FrozenMermaidCtrl::FishState state) {
    engine::GameObject* boss = engine.Instantiate(PrefabManager::Instance().frozenmermaid);
    EXPECT_NE(boss, nullptr);
    auto* mermaid = boss->GetComponent<Boss_FrozenMermaidCtrl>();
    boss->SetActive(false);
    mermaid->ChangeFishState(state);
    GameUpdate::Instance().frozenMermaid = boss->ref();
    GameUpdate::Instance().frozenMermaidCtrl = mermaid->ref<Boss_FrozenMermaidCtrl>();
    return *mermaid;
  }

  // Clip names that an audio source has played, in order.
  static std::vector<std::string> Played(const engine::AudioSource& source) {
    std::vector<std::string> clips;
    for (const auto& p : source.played()) clips.push_back(p.clip);
    return clips;
  }

};

}  // namespace cannon_field
