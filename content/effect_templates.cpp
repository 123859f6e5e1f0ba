/*
 * Builds the objects that show scores, coins and deaths in the play scene. A builder creates its
 * object in the scene it is given, adds sprites, animation clips and sound, and then attaches the
 * play controller that drives them. Most builders are registered under a prefab path and run when
 * that prefab is wanted, while the four seats' gold objects are put straight into the scene.
 * Object names, child order and clip names are the link to the controllers, so they must change
 * together with them.
 */
#include "content/effect_templates.h"

#include <string>

#include "content/sprite_builder.h"
#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/fade_out.h"
#include "engine/scale_tween.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/coin_swing_controller.h"
#include "play/gold_controller.h"
#include "play/money_back_controller.h"
#include "play/rising_text.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "state/constant.h"

namespace content {
namespace {

// The distance between the centres of neighbouring slots. It equals the sprite width written out
// in AddDigit, so digits touch without a gap; change both together.
constexpr float kDigitWidth = 0.45f;
constexpr const char* kCoinClip = "sound/coin";

// Makes one digit slot as a child, placed relative to its parent. It gets a size and a sorting
// order but no picture yet.
engine::SpriteRenderer& AddDigit(engine::Scene& scene, engine::GameObject& parent, const char* name, float x,
                                 int order) {
  engine::GameObject& slot = scene.CreateObject(name, &parent);
  slot.SetLocalPosition({x, 0.0f, 0.0f});
  auto& sprite = slot.AddComponent<engine::SpriteRenderer>();
  sprite.size = {0.45f, 0.6f};
  sprite.sortingOrder = order;
  return sprite;
}

engine::GameObject& BuildScorePopup(engine::Scene& scene) {
  engine::GameObject& popup = scene.CreateObject("score");
  // The units at the right: slot i sits i digit widths left of the units.
  for (std::size_t i = 0; i < ScoreEffectController::NumberName.size(); ++i) {
    // Centres seven slots on the pop-up: slot 0 is at 1.35, slot 3 at 0 and slot 6 at -1.35. The 3
    // is half of seven less one, so it has to follow if the number of names changes.
    const float x = (3.0f - static_cast<float>(i)) * kDigitWidth;
    AddDigit(scene, popup, std::string(ScoreEffectController::NumberName[i]).c_str(), x, 70);
  }
  auto& animator = popup.AddComponent<engine::Animator>();
  // These three clips do not loop and name the message that removes the pop-up at their end. The
  // name has to match what the controller answers to.
  animator.AddClip({"scoreAppear", 1.0f, false, {}, "DestroyMe"});
  animator.AddClip({"scoreAppearBigger", 1.5f, false, {}, "DestroyMe"});
  animator.AddClip({"levelBonusAppear", 2.0f, false, {}, "DestroyMe"});
  // Added last, when the digit slots and the animator are already in place.
  popup.AddComponent<ScoreEffectController>();
  return popup;
}

engine::GameObject& BuildRollingScore(engine::Scene& scene) {
  engine::GameObject& rolling = scene.CreateObject("rollingScore");
  // The sorting orders 65, 66 and 67 stack wheel, plate and digits.
  AddSprite(rolling, "effect/rollingScore", {2.4f, 2.4f}, 65);
  engine::GameObject& circle = scene.CreateObject("scoreInRollingCircle", &rolling);
  AddSprite(circle, "effect/scoreInRollingCircle", {1.6f, 0.8f}, 66);
  // Hundreds, tens, units, whatever the children's names say.
  AddDigit(scene, circle, "chucnghin", -kDigitWidth, 67);
  AddDigit(scene, circle, "nghin", 0.0f, 67);
  AddDigit(scene, circle, "tram", kDigitWidth, 67);
  rolling.AddComponent<RollingScore>();
  return rolling;
}

engine::GameObject& BuildMoneyBack(engine::Scene& scene) {
  engine::GameObject& effect = scene.CreateObject("moneyBack");
  AddSprite(effect, "effect/moneyBack", {1.0f, 1.0f}, 64);
  effect.AddComponent<moneyBackController>();
  return effect;
}

engine::GameObject& BuildCoin(engine::Scene& scene) {
  engine::GameObject& coin = scene.CreateObject("coinAni2");
  AddSprite(coin, "effect/coin", {0.6f, 0.6f}, 63);
  auto& animator = coin.AddComponent<engine::Animator>();
  // Loops without an end message, so the coin keeps swinging until another state takes over;
  // "coinbig" below runs once and ends in the coin's removal.
  animator.AddClip({"coinSwing", 0.5f, true, {}, ""});
  animator.AddClip({"coinbig", 0.4f, false, {}, "DestroyCoin"});
  auto& audio = coin.AddComponent<engine::AudioSource>();
  audio.clip = kCoinClip;
  // Keeps the coin silent when it is created; the sound has to be started explicitly.
  audio.playOnAwake = false;
  coin.AddComponent<CoinSwingController>();
  return coin;
}

engine::GameObject& BuildRisingText(engine::Scene& scene) {
  engine::GameObject& text = scene.CreateObject("RisingPoint");
  // The mesh gets a size and an order but no text here. Order 72 puts it above the score digits at
  // 70.
  auto& mesh = text.AddComponent<engine::TextMesh>();
  mesh.fontSize = 18;
  mesh.sortingOrder = 72;
  text.AddComponent<RisingText>();
  return text;
}

// A death effect: its burst grows from a third of its size to the whole in `seconds`, fading out over
// the second half, and is gone a moment later.
engine::GameObject& BuildDeathEffect(engine::Scene& scene, const char* name, float side, float seconds) {
  // The name serves twice, as the object's name and as the last part of the sprite path, so it
  // must match a picture registered under "effect/".
  engine::GameObject& effect = scene.CreateObject(name);
  AddSprite(effect, std::string("effect/") + name, {side, side}, 60);
  effect.AddComponent<engine::ScaleTween>().Play({0.3f, 0.3f, 1.0f}, {1.0f, 1.0f, 1.0f}, seconds);
  // Strong while it is small, fading over the second half of its growth.
  auto& fade = effect.AddComponent<engine::FadeOut>();
  // Delay and fade together make up the whole growth time: for 0.45 s the fade starts at 0.225 s
  // and ends at 0.45 s.
  fade.delay = 0.5f * seconds;
  fade.seconds = 0.5f * seconds;
  // A delayed removal, so the returned object is still usable. The extra 0.1 s lets the fade
  // finish first: 0.45 s of growth means removal at 0.55 s.
  scene.Destroy(effect, seconds + 0.1f);
  return effect;
}

struct GoldSeat {
  const char* name;
  float x;
  float y;
};

void BuildGold(engine::Scene& scene, const GoldSeat& seat) {
  engine::GameObject& gold = scene.CreateObject(seat.name);
  gold.SetPosition({seat.x, seat.y, 0.0f});
  AddSprite(gold, "effect/gold", {1.8f, 1.2f}, 62);
  // The first three children are the digits, which the counter switches with the object's renderer.
  AddDigit(scene, gold, "num_0", -kDigitWidth, 63);
  AddDigit(scene, gold, "num_1", 0.0f, 63);
  AddDigit(scene, gold, "num_2", kDigitWidth, 63);
  // The anchor points towards the middle of the screen, two units up from a lower seat and two
  // down from an upper one. It is created after the digits because they have to stay the first
  // three children.
  scene.CreateObject("SpecialFishPointAnchor", &gold).SetLocalPosition({0.0f, seat.y < 0.0f ? 2.0f : -2.0f, 0.0f});
  auto& audio = gold.AddComponent<engine::AudioSource>();
  audio.clip = kCoinClip;
  audio.playOnAwake = false;
  auto& animator = gold.AddComponent<engine::Animator>();
  // The event sits at the clip's full length of 0.2 s, at the end of a pass, because a looping
  // clip has no end message to do that job.
  animator.AddClip({"goldLoop", 0.2f, true, {{0.2f, "onFinishState"}}, ""});
  gold.AddComponent<GoldController>();
}

}  // namespace

void RegisterEffectTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  resources.RegisterTemplate("Prefabs/score", BuildScorePopup);
  resources.RegisterTemplate("Prefabs/rollingScore", BuildRollingScore);
  resources.RegisterTemplate("Prefabs/moneyBack", BuildMoneyBack);
  resources.RegisterTemplate("Prefabs/coinAni2", BuildCoin);
  resources.RegisterTemplate("Prefabs/RisingPoint", BuildRisingText);
  // The death effects of the fish and bosses, and the bigger one of the big fish.
  resources.RegisterTemplate("Prefabs/circleEffect", [](engine::Scene& scene) -> engine::GameObject& {
    // The lambda fits a builder with extra parameters to the template signature, which takes just
    // the scene.
    return BuildDeathEffect(scene, "circleEffect", kDeathEffectSide, kDeathEffectSeconds);
  });
  resources.RegisterTemplate("Prefabs/circleEffectForBoss", [](engine::Scene& scene) -> engine::GameObject& {
    return BuildDeathEffect(scene, "circleEffectForBoss", kBigDeathEffectSide, kBigDeathEffectSeconds);
  });
  // No builder above uses the plus sign, so it is registered on its own.
  resources.RegisterSprite(std::string(ScoreEffectController::kPlusSprite));
}

void BuildEffectObjects(engine::Scene& scene) {
  // The two rows mirror each other about y = 0. BuildGold tells lower from upper seats by the sign
  // of y, which holds as long as Gun_Top is greater than 2.2.
  const float low = -Constant::Gun_Top + 2.2f;
  const float high = Constant::Gun_Top - 2.2f;
  const GoldSeat seats[] = {{"goldDownLeft", Constant::Gun_Left, low},
                            {"goldDownRight", Constant::Gun_Right, low},
                            {"goldTopLeft", Constant::Gun_Left, high},
                            {"goldTopRight", Constant::Gun_Right, high}};
  for (const GoldSeat& seat : seats) BuildGold(scene, seat);
}

}  // namespace content
