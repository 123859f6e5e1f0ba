/*
 * Builds what the cannons need in play: bullets, nets, the user's and the computer players'
 * cannons, the fittings of each seat, and the notice, arrow and VIP displays.
 * RegisterCannonTemplates stores builder functions under resource names, and BuildCannonObjects
 * later instantiates "cannonUser" by such a name, so registration has to come first. The cannon
 * animators are steered through the integer "m_state", compared with the state values of the
 * controller classes. Parts are made under fixed object names and parents, so renaming one here
 * affects code that looks it up by name.
 */
#include "content/cannon_templates.h"

#include <string>

#include "content/fish_templates.h"
#include "content/play_scene_parts.h"
#include "content/play_screen_layout.h"
#include "content/sprite_builder.h"
#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/bullet_controller.h"
#include "play/net_controller.h"
#include "play/other_controller.h"
#include "play/player_controller.h"
#include "play/power_ctrl.h"

namespace content {
namespace {

// Used both as the user cannon's clip and as the key set in the engine's audio clips, so the two
// must stay the same string.
constexpr const char* kShotClip = "sound/shoot";
// Also the time a net plays before "DestroyMe" is called, since its clips do not loop.
constexpr float kNetSeconds = 0.5f;
// The name text's box: about twelve letters at the default font size.
constexpr float kUserNameWidth = 84.0f;

engine::GameObject& BuildBullet(engine::Scene& scene, int gun) {
  // The number is appended without padding: gun 3 gives "bullet03" and gun 13 gives "bullet013".
  // The sprite path uses the same string.
  const std::string name = "bullet0" + std::to_string(gun);
  engine::GameObject& bullet = scene.CreateObject(name);
  bullet.SetTag("Bullet");
  auto& sprite = bullet.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = "bullet/" + name;
  // Bigger guns shoot bigger bullets.
  sprite.size = {0.35f + 0.02f * static_cast<float>(gun), 0.7f + 0.03f * static_cast<float>(gun)};
  sprite.sortingOrder = 30;
  auto& collider = bullet.AddComponent<engine::Collider2D>();
  // The hit circle is the same for every gun, while the sprite grows from 0.35 by 0.70 at gun 0 to
  // 0.61 by 1.09 at gun 13.
  collider.SetCircle(0.2f);
  collider.category = kBulletContacts;
  collider.touches = kFishContacts;
  // The full-power look lies over the normal sprite at the same size, one sorting step higher, and
  // starts disabled.
  engine::GameObject& look = scene.CreateObject("bullet_1", &bullet);
  auto& x2 = look.AddComponent<engine::SpriteRenderer>();
  x2.sprite = "bullet/bullet_x2";
  x2.size = sprite.size;
  x2.sortingOrder = 31;
  x2.SetEnabled(false);
  bullet.AddComponent<BulletController>();
  return bullet;
}

engine::GameObject& BuildNet(engine::Scene& scene) {
  engine::GameObject& net = scene.CreateObject("net");
  AddSprite(net, "net/net", {2.0f, 2.0f}, 40);
  auto& animator = net.AddComponent<engine::Animator>();
  // One clip is made per entry of NetController::arrayAnim, so a state added there gets its clip
  // without a change here.
  for (std::string_view state : NetController::arrayAnim) {
    animator.AddClip({std::string(state), kNetSeconds, false, {}, "DestroyMe"});
  }
  net.AddComponent<NetController>();
  return net;
}

engine::GameObject& BuildCannonUser(engine::Scene& scene) {
  engine::GameObject& cannon = scene.CreateObject("cannonUser");
  AddSprite(cannon, "cannon/cannonUser", {1.2f, 2.4f}, 35);
  // "m_state" picks idle or shooting; the shooting clip hands back to idle at its end.
  auto& animator = cannon.AddComponent<engine::Animator>();
  animator.AddClip({"idle", 1.0f, true, {}, ""});
  animator.AddClip({"shoot", 0.15f, false, {}, "EndShooting"});
  using Transition = engine::Animator::Transition;
  animator.AddTransition({"", "shoot", Transition::Condition::IntEquals, "m_state", PlayerController::Shooting, true});
  animator.AddTransition({"", "idle", Transition::Condition::IntEquals, "m_state", PlayerController::Idle, true});
  auto& shot = cannon.AddComponent<engine::AudioSource>();
  shot.clip = kShotClip;
  // Keeps the cannon from sounding a shot as soon as it is created.
  shot.playOnAwake = false;
  cannon.AddComponent<PlayerController>();
  return cannon;
}

// A computer player's cannon at the seat the scene gives it.
engine::GameObject& BuildCannonAI(engine::Scene& scene, int index, int seat) {
  engine::GameObject& cannon = scene.CreateObject("cannonAI_" + std::to_string(index));
  AddSprite(cannon, "cannon/cannonAI", {1.2f, 2.4f}, 35);
  auto& animator = cannon.AddComponent<engine::Animator>();
  animator.AddClip({"idle", 1.0f, true, {}, ""});
  animator.AddClip({"shoot", 0.15f, false, {}, "EndShooting"});
  using Transition = engine::Animator::Transition;
  // These compare with SeatCannon's state values, not PlayerController's as the user's cannon
  // does, so each animator has to follow its own controller's enum.
  animator.AddTransition({"", "shoot", Transition::Condition::IntEquals, "m_state", SeatCannon::Shooting, true});
  animator.AddTransition({"", "idle", Transition::Condition::IntEquals, "m_state", SeatCannon::Idle, true});
  // The seat is written once AddComponent has returned, so code that runs while the component is
  // being added does not see it yet.
  cannon.AddComponent<OtherController>().m_shooter = seat;
  return cannon;
}

}  // namespace

void RegisterCannonTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  for (int gun = 0; gun < 14; ++gun) {
    // The gun number is captured by value because the stored function runs long after the loop
    // variable is gone. Names follow BuildBullet's pattern, so the last one is
    // "Prefabs/bullet013".
    resources.RegisterTemplate("Prefabs/bullet0" + std::to_string(gun),
                               [gun](engine::Scene& scene) -> engine::GameObject& { return BuildBullet(scene, gun); });
  }
  resources.RegisterTemplate("Prefabs/net", BuildNet);
  resources.RegisterTemplate("cannonUser", BuildCannonUser);
  engine.audioClips().Set(kShotClip, 0.2f);
}

// The block must already stand at its final position, because the signs of its x and y choose the
// side on which the parts are placed. Moving it across an axis afterwards would leave them on the
// wrong side.
void BuildSeatCannonParts(engine::Scene& scene, engine::GameObject& block, engine::GameObject* bar) {
  if (!bar) bar = &scene.CreateObject("gunBar", &block);
  // Bottom blocks hold the cannon a little above their bar, top blocks a little below.
  const float inward = block.position().y > 0.0f ? -0.35f : 0.35f;
  // A block at y = 4 gets its anchor at -0.35, one at y = -4 at +0.35; y = 0 counts as a bottom
  // block.
  scene.CreateObject("CannonAnchor", bar).SetLocalPosition({0.0f, inward, 0.0f});

  engine::GameObject& avatar = scene.CreateObject("avatar", &block);
  // Mirrors the left and right seats: a block at x = -5 places the avatar and the gauge at plus
  // their layout offsets, a block at x = 5 at minus. x = 0 counts as right.
  const float outward = block.position().x < 0.0f ? 1.0f : -1.0f;
  avatar.SetLocalPosition({outward * play_layout::kSeatPlaqueX, 0.0f, 0.0f});
  engine::GameObject& name = scene.CreateObject("txtUserName", &avatar);
  auto& text = name.AddComponent<engine::TextMesh>();
  text.fontSize = 14;
  text.sortingOrder = 60;
  name.AddComponent<engine::RectTransform>(kUserNameWidth, 20.0f);

  engine::GameObject& power = scene.CreateObject("Power", &block);
  power.SetLocalPosition({outward * play_layout::kSeatGaugeX, 0.0f, 0.0f});
  auto& gauge = power.AddComponent<engine::Image>();
  gauge.sprite = "gui/power";
  gauge.color = engine::Color{1.0f, 0.55f, 0.15f, 1.0f};
  gauge.fillMethod = engine::Image::FillMethod::Vertical;
  gauge.raycastTarget = false;
  power.AddComponent<engine::RectTransform>(play_layout::kSeatGaugeWidth, play_layout::kSeatGaugeHeight);
  engine::GameObject& badge = scene.CreateObject("num_3", &power);
  auto& x2 = AddSprite(badge, "gui/x2", {0.6f, 0.4f}, 61);
  x2.SetEnabled(false);
  // Attached last, when the gauge's Image and the "num_3" badge already exist.
  power.AddComponent<PowerCtrl>();
}

void BuildComputerPlayers(engine::Scene& scene) {
  // Set for seats 1 to 3: the one set for the user's seat takes seat 0.
  for (int i = 1; i <= 3; ++i) BuildCannonAI(scene, i, i);
}

void BuildCannonObjects(engine::Scene& scene, const PlayFieldParts& field) {
  engine::Engine& engine = scene.engine();
  // Relies on the template that RegisterCannonTemplates stores under this name.
  engine.Instantiate("cannonUser");

  auto& notice = scene.CreateObject("MessagePopup").AddComponent<engine::TextMesh>();
  notice.fontSize = 20;
  notice.sortingOrder = 90;
  // Only the text component is disabled; the object itself stays active and can still be found.
  notice.SetEnabled(false);

  engine::GameObject& arrow = scene.CreateObject("arrow_new");
  arrow.SetPosition({0.0f, -5.5f, 0.0f});
  auto& arrow_sprite = arrow.AddComponent<engine::SpriteRenderer>();
  arrow_sprite.sprite = "gui/arrow_new";
  arrow_sprite.sortingOrder = 80;
  arrow_sprite.SetEnabled(false);
  auto& blink = arrow.AddComponent<engine::Animator>();
  // No transitions are added between these two clips, so switching to the blink is left to code
  // outside this function.
  blink.AddClip({"IAPIdle", 1.0f, true, {}, ""});
  blink.AddClip({"IAPBlink_New", 1.0f, true, {}, ""});

  engine::GameObject& cover = scene.CreateObject("VipProgressCover");
  cover.SetPosition({0.0f, 7.4f, 0.0f});
  engine::GameObject& vip_num = scene.CreateObject("VipNum", &cover);
  scene.CreateObject("numAnchor", &vip_num).SetLocalPosition({-1.6f, 0.0f, 0.0f});
  scene.CreateObject("numLevelBonus", &cover).SetLocalPosition({0.0f, -1.2f, 0.0f});
  // The cover's plate: the level badge's digits on its left (they grow to the left), the progress
  // bar on its right.
  engine::GameObject& plate = scene.CreateObject("levelPlaque", &cover);
  // At a width of 3.9 around -0.5 the plate spans -2.45 to 1.45, which takes in both the digits'
  // anchor at -1.6 and the progress bar's span of -1.2 to 1.2.
  plate.SetLocalPosition({-0.5f, 0.0f, 0.0f});
  AddSprite(plate, "gui/levelPlaque", {3.9f, 0.75f}, 74);
  engine::GameObject& progress = scene.CreateObject("VipProgress", &cover);
  auto& bar = progress.AddComponent<engine::Image>();
  bar.sprite = "gui/vip_progress";
  bar.color = engine::Color{1.0f, 0.8f, 0.25f, 1.0f};
  bar.raycastTarget = false;
  bar.SetFillAmount(0.0f);
  progress.AddComponent<engine::RectTransform>(2.4f, 0.25f);

  // The field may have no spin count object, and one that already has a TextMesh keeps it with its
  // own font size.
  if (engine::GameObject* count = field.wheelSpins.get(); count && !count->GetComponent<engine::TextMesh>()) {
    count->AddComponent<engine::TextMesh>().fontSize = 14;
  }
}

}  // namespace content
