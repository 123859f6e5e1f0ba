/*
 * Builds the objects of the sea's special events: the wealth god with his coins, falling money,
 * the level badge, fireworks and the dragon counter. The first four are registered as templates
 * and built on demand, whereas the dragon counter and its touch hint go straight into the scene.
 * Many sprites start with their renderer switched off, so an object can exist with its controller
 * before anything is seen. A last step goes over an already built play field and adds the display
 * components that are still absent there.
 */
#include "content/event_templates.h"

#include <string>

#include "content/play_scene_parts.h"
#include "content/sprite_builder.h"
#include "engine/animation_clip.h"
#include "engine/animation_event_handlers.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/explosion_controller.h"
#include "play/fairy_char_than_tai_ctrl.h"
#include "play/level_controllder.h"
#include "play/sound_manager_ctrl.h"
#include "state/storage_local.h"
#include "play/player_text_score_controller.h"

namespace content {
namespace {

// The badge's digits are 0.4 wide, so this spacing leaves a gap of 0.05 between them.
constexpr float kDigitWidth = 0.45f;

engine::GameObject& BuildThanTai(engine::Scene& scene) {
  engine::GameObject& character = scene.CreateObject("thantai");
  // Switches off the renderer and not the object, whose animator and controller stay in place.
  AddSprite(character, "thantai/thantai", {3.0f, 4.0f}, 50).SetEnabled(false);
  // The coins fan out in an arc over the character's head.
  for (int i = 0; i < FairyChar_ThanTaiCtrl::kCoins; ++i) {
    // The first coin has no number: the names run "coin", "coin1", "coin2" and so on.
    const std::string name = i == 0 ? std::string("coin") : "coin" + std::to_string(i);
    engine::GameObject& coin = scene.CreateObject(name, &character);
    // The start of -2.75 centres twelve coins half a unit apart, the last one at 2.75. Another
    // number of coins needs another start.
    const float x = -2.75f + 0.5f * static_cast<float>(i);
    // A parabola that drops towards the sides: the middle coins at x = 0.25 either way sit at
    // about 2.6, the outermost at about 2.0.
    coin.SetLocalPosition({x, 2.6f - 0.08f * x * x, 0.0f});
    AddSprite(coin, "thantai/coin", {0.4f, 0.4f}, 51).SetEnabled(false);
  }
  auto& animator = character.AddComponent<engine::Animator>();
  animator.AddClip({"fairyCharIdle", 1.0f, true, {}, ""});
  // The walk in (200 frames): the wealth god's voice once the event's start sound has ended.
  animator.AddClip({"fairyCharEnter", 200.0f / 60.0f, false, {{kThanTaiVoiceAt, "PlaySoundThanTai"}}, ""});
  // The entrance's event plays the voice on the scene's sound manager, while the sound is on (as
  // the event's start sound).
  character.AddComponent<engine::AnimationEventHandlers>().handlers.Add("PlaySoundThanTai", [&scene] {
    // A stored value of 1 means muted; any other value lets the voice play. It is read when the
    // event fires, so a change of the setting after the character was built still counts.
    if (StorageLocal::getInt(StorageLocal::sound) == 1) return;
    // Looked up at the time of the event, so the manager may be created after the character.
    // Without the object or its component the entrance simply stays silent.
    engine::GameObject* sound = scene.Find("SoundManager");
    if (auto* manager = sound ? sound->GetComponent<SoundManagerCtrl>() : nullptr) manager->PlaySoundThanTai();
  });
  animator.AddClip({"fairyCharActionAnim", 0.8f, true, {}, ""});
  animator.AddClip({"fairycharanim", 0.8f, true, {}, ""});
  character.AddComponent<FairyChar_ThanTaiCtrl>();
  return character;
}

engine::GameObject& BuildMoneyFalling(engine::Scene& scene) {
  engine::GameObject& money = scene.CreateObject("MoneyFalling");
  money.SetPosition({0.0f, 6.0f, 0.0f});
  auto& particles = money.AddComponent<engine::ParticleSystem>();
  particles.loop = true;
  particles.emissionRate = 30.0f;
  // One below the wealth god's order of 50, so the money falls behind him and his coins.
  particles.sortingOrder = 49;
  return money;
}

engine::GameObject& BuildLevelBadge(engine::Scene& scene) {
  engine::GameObject& badge = scene.CreateObject("level");
  for (std::size_t i = 0; i < LevelControllder::NumberName.size(); ++i) {
    engine::GameObject& slot = scene.CreateObject(std::string(LevelControllder::NumberName[i]), &badge);
    // Slot 0 sits on the badge's own position and the others extend to the left, slot 6 at -2.7.
    // Unlike the score pop-up, the badge is therefore anchored at its right end and not centred.
    slot.SetLocalPosition({-static_cast<float>(i) * kDigitWidth, 0.0f, 0.0f});
    AddSprite(slot, "num/num_0", {0.4f, 0.55f}, 75).SetEnabled(false);
  }
  auto& animator = badge.AddComponent<engine::Animator>();
  animator.AddClip({"levelAppear", 1.0f, true, {}, ""});
  // Runs once and then sends the message that returns the badge to its usual state; "levelAppear"
  // loops and sends none.
  animator.AddClip({"beginBigger", 0.5f, false, {}, "BackToNormal"});
  badge.AddComponent<LevelControllder>();
  return badge;
}

engine::GameObject& BuildFireWorks(engine::Scene& scene) {
  engine::GameObject& fireworks = scene.CreateObject("fireWorks");
  auto& particles = fireworks.AddComponent<engine::ParticleSystem>();
  // A single burst: 60 particles a second for 2 s make about 120. Order 85 is the highest used
  // here, so they cover the other event objects.
  particles.loop = false;
  particles.duration = 2.0f;
  particles.emissionRate = 60.0f;
  particles.sortingOrder = 85;
  fireworks.AddComponent<ExplosionController>();
  return fireworks;
}

}  // namespace

void RegisterEventTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  resources.RegisterTemplate("Prefabs/thantai", BuildThanTai);
  resources.RegisterTemplate("Prefabs/MoneyFalling", BuildMoneyFalling);
  resources.RegisterTemplate("Prefabs/level", BuildLevelBadge);
  resources.RegisterTemplate("Prefabs/fireWorks", BuildFireWorks);
}

engine::Ref<engine::GameObject> BuildDragonCounter(engine::Scene& scene) {
  engine::GameObject& dragon_score = scene.CreateObject("dragonScore");
  dragon_score.SetPosition({0.0f, 2.0f, 0.0f});
  // A plate wide enough for its three digits, which are large enough to read at a glance.
  AddSprite(dragon_score, "dragon/dragonScore", {4.4f, 1.6f}, 76).SetEnabled(false);
  // Starts at the right with the units and steps left: "donvi" at 0.85, "chuc" at 0, "tram" at
  // -0.85. The digits thus become children in the order units, tens, hundreds, like the badge's
  // slots.
  float x = 0.85f;
  for (const char* digit : {"donvi", "chuc", "tram"}) {
    engine::GameObject& d = scene.CreateObject(digit, &dragon_score);
    d.SetLocalPosition({x, 0.0f, 0.0f});
    AddSprite(d, "num/num_0", {0.7f, 0.95f}, 77).SetEnabled(false);
    x -= 0.85f;
  }
  dragon_score.AddComponent<LevelControllder>();
  // A separate object and not a child of the counter, so it has to be shown and hidden by itself.
  // Its top edge at 1.0 stays just clear of the plate's bottom edge at 1.2.
  engine::GameObject& touch = scene.CreateObject("icon-touch");
  touch.SetPosition({0.0f, 0.5f, 0.0f});
  AddSprite(touch, "dragon/icon-touch", {1.0f, 1.0f}, 78).SetEnabled(false);
  return dragon_score.ref();
}

void BuildEventObjects(const PlayFieldParts& field) {
  // Adds the display where the counter lacks one. BuildDragonCounter has already attached it, so
  // its counter does not get a second.
  if (engine::GameObject* dragon = field.dragonScore.get(); dragon && !dragon->GetComponent<LevelControllder>()) {
    dragon->AddComponent<LevelControllder>();
  }
  for (const SeatParts& seat : field.seats) {
    engine::GameObject* label = seat.scoreLabel.get();
    // Skips seats without a label and labels already set up, so a repeated call does not reset the
    // scale of a label that is growing.
    if (!label || label->GetComponent<PlayerTextScoreController>()) continue;
    // The label rests at 0.4 of its size and grows to full size on a jump.
    const float rest = PlayerTextScoreController::kRestScale;
    label->SetLocalScale({rest, rest, 1.0f});
    auto* text = label->GetComponent<engine::TextMesh>();
    // Reuses the label's own text mesh if it has one; the font size below is set in either case.
    if (!text) text = &label->AddComponent<engine::TextMesh>();
    text->fontSize = 40;
    label->AddComponent<PlayerTextScoreController>();
  }
}

}  // namespace content
