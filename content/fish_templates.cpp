/*
 * Sets up what swims in the play scene and what is seen and heard around it. RegisterFishTemplates
 * gives the resources a builder for each prefab path, and a builder makes its object in whatever
 * scene it is handed; it also registers number, card and coin sprites and the length of each clip.
 * BuildFishWorldObjects fills a scene with the objects that refer to those clips, so a clip's name
 * must be spelt alike in the tables and there. Fish and bosses share BuildBody, and in their
 * animators the integer "m_state" picks the clip.
 */
#include "content/fish_templates.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "play/background_controller.h"
#include "play/boss_chrono_fish_ctrl.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/fish_controller.h"
#include "play/prefab_manager.h"
#include "play/sound_manager_ctrl.h"

namespace content {
namespace {

// Body size of each fish type in world units (the camera shows 16 units of height): small fish
// first, the big fish and the dragon last, the frozen mermaid (20) well above the fish of its
// number. The out-of-screen margins follow these sizes.
constexpr std::array<engine::Vector2, 22> kFishSize = {{
    {0.9f, 0.5f}, {1.0f, 0.55f}, {1.1f, 0.6f}, {1.2f, 0.65f}, {1.3f, 0.7f},  {1.5f, 0.8f},
    {1.6f, 0.9f}, {1.8f, 1.0f},  {2.0f, 1.1f}, {2.2f, 1.2f},  {2.4f, 1.3f},  {2.6f, 1.5f},
    {2.8f, 1.6f}, {3.0f, 1.8f},  {3.4f, 2.0f}, {3.6f, 2.2f},  {3.8f, 2.4f},  {3.0f, 2.0f},
    {3.2f, 2.2f}, {4.5f, 2.6f},  {5.6f, 4.0f}, {4.0f, 3.0f},
}};

// One entry of the fish list. The path is the key the template is registered under; the type is an
// index into kFishSize, so fish of both art sets with the same number have the same size.
struct FishTemplate {
  std::string path;
  std::string name;  // the sprite's and the object's name
  int type;
};

// The fish's animator: swim, hurt and die by the integer "m_state"; the die clip ends with
// "DoneDieAnim".
void AddFishAnimator(engine::GameObject& fish, float dieLength) {
  auto& animator = fish.AddComponent<engine::Animator>();
  animator.AddClip({"swim", 1.0f, true, {}, ""});
  animator.AddClip({"hurt", 0.3f, true, {}, ""});
  animator.AddClip({"die", dieLength, false, {}, "DoneDieAnim"});
  using Transition = engine::Animator::Transition;
  // The numbers 0, 1 and 2 hold for the fish and for the frozen mermaid, which adds 3 for its
  // explosion. The chrono fish does not use this helper and numbers its states differently.
  animator.AddTransition({"", "swim", Transition::Condition::IntEquals, "m_state", 0, true});
  animator.AddTransition({"", "hurt", Transition::Condition::IntEquals, "m_state", 1, true});
  animator.AddTransition({"", "die", Transition::Condition::IntEquals, "m_state", 2, true});
}

// Makes the parts that fish and bosses have in common and derives the names from one string:
// "kilan" gives the object "kilan" with the sprite "fish/kilan" and the child "kilan_die" with the
// sprite "fish/kilan_die". The animator and the controller are left to the caller, because they
// differ between the bodies.
engine::GameObject& BuildBody(engine::Scene& scene, const std::string& name, engine::Vector2 size, const char* tag) {
  engine::GameObject& root = scene.CreateObject(name);
  root.SetTag(tag);
  auto& sprite = root.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = "fish/" + name;
  sprite.size = size;
  sprite.sortingOrder = 10;
  // The box scales with the body: type 0, 0.9 by 0.5, gets 0.72 by 0.35, and the frozen mermaid,
  // 5.6 by 4.0, gets 4.48 by 2.8.
  auto& collider = root.AddComponent<engine::Collider2D>();
  // The body, not the fins: bullets open a little inside the drawn outline.
  collider.SetBox({size.x * 0.8f, size.y * 0.7f});
  // Fish meet bullets, never one another.
  collider.category = kFishContacts;
  collider.touches = kBulletContacts;
  // The death look is a child, so it follows the body. It lies one sorting order above it at the
  // same size, and starts disabled so that a new fish shows the body alone.
  engine::GameObject& look = scene.CreateObject(name + "_die", &root);
  auto& die_sprite = look.AddComponent<engine::SpriteRenderer>();
  die_sprite.sprite = "fish/" + name + "_die";
  die_sprite.size = size;
  die_sprite.sortingOrder = 11;
  die_sprite.SetEnabled(false);
  return root;
}

engine::GameObject& BuildFish(engine::Scene& scene, const FishTemplate& t) {
  // The array does not check this index, so a type outside 0 to 21 would read past the table. The
  // list gives 0 to 19; 20 and 21 are the sizes of the two bosses.
  engine::GameObject& root = BuildBody(scene, t.name, kFishSize[static_cast<std::size_t>(t.type)], "Fish");
  AddFishAnimator(root, 0.6f);
  root.AddComponent<FishController>();
  return root;
}

// Gives 37 entries: 17 of the old set, 16 numbered ones of the other set, and four added by hand.
std::vector<FishTemplate> FishTemplates() {
  std::vector<FishTemplate> list;
  for (int t = 0; t <= 16; ++t) list.push_back({"Prefabs/old_fish" + std::to_string(t), "old_fish" + std::to_string(t), t});
  // Stops at 15 because "Prefabs/qeto_fish16" is the path of a boss body. The ordinary fish of
  // type 16 in this set goes by "qeto_fish16_1" instead.
  for (int t = 0; t <= 15; ++t) {
    list.push_back({"Prefabs/qeto_fish" + std::to_string(t), "qeto_fish" + std::to_string(t), t});
  }
  list.push_back({"Prefabs/qeto_fish16_1", "qeto_fish16_1", 16});
  list.push_back({"Prefabs/fishGold", "fishGold", 17});
  list.push_back({"Prefabs/fishThanTai", "fishThanTai", 18});
  list.push_back({"Prefabs/kilan", "kilan", 19});
  return list;
}

struct Clip {
  const char* name;
  float seconds;
};

// The order matters here: BuildFishWorldObjects copies these names into the sound manager by
// index, so a new or moved entry changes which sound a slot plays. The table needs at least
// SoundManagerCtrl::kSoundCount entries.
constexpr Clip kEffectClips[] = {
    {"sound/thantai", 2.0f},       {"sound/guanrishengjian", 2.0f}, {"sound/hundredpoints", 0.8f},
    {"sound/thantaiden", 1.5f},    {"sound/gold", 0.4f},            {"sound/waiting_bomb", 3.0f},
    {"sound/boom", 1.2f},          {"sound/lixi1", 1.0f},           {"sound/lixi2", 1.0f},
    {"sound/lixi3", 1.0f},         {"sound/lixi4", 1.0f},
};
// These are assigned by name, not by position, so their order is free.
constexpr Clip kVoiceClips[] = {
    {"sound/boss_appear1", 1.5f}, {"sound/boss_appear2", 1.5f}, {"sound/boss_die1", 1.5f},
    {"sound/boss_die2", 1.5f},    {"sound/tienca_appear1", 1.5f}, {"sound/tienca_die1", 1.5f},
    {"sound/spin", 0.2f},         {"sound/spin_done", 1.0f},    {"sound/coin", 0.3f},
};
// Each name is "music/" plus the name of a music object in BuildFishWorldObjects.
constexpr Clip kMusicClips[] = {
    {"music/gamebg1", 90.0f}, {"music/gamebg2", 90.0f}, {"music/gamebg3", 90.0f},
    {"music/gamebg4", 90.0f}, {"music/x2Music", 30.0f},
};

}  // namespace

void RegisterFishTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  for (const FishTemplate& t : FishTemplates()) {
    // The entry is captured by value because the list is a temporary that ends with the loop; a
    // reference would dangle when the builder runs later. The written return type keeps the result
    // a reference to the scene's object.
    resources.RegisterTemplate(t.path, [t](engine::Scene& scene) -> engine::GameObject& { return BuildFish(scene, t); });
  }
  // The boss bodies; their behaviour is the bosses' own component, added with them.
  resources.RegisterTemplate("Prefabs/qeto_fish16", [](engine::Scene& scene) -> engine::GameObject& {
    engine::GameObject& boss = BuildBody(scene, "qeto_fish16", kFishSize[20], "Boss");
    AddFishAnimator(boss, 1.0f);
    // The explosion: the blast half way through, the next flight at its end.
    auto& animator = *boss.GetComponent<engine::Animator>();
    // The animator already has states 0 to 2 from AddFishAnimator, so the explosion takes the next
    // free number, 3.
    animator.AddClip({"explode", 1.0f, false, {{0.5f, "OnExplose"}}, "OnDoneExplose"});
    animator.AddTransition({"", "explode", engine::Animator::Transition::Condition::IntEquals, "m_state", 3, true});
    boss.AddComponent<Boss_FrozenMermaidCtrl>();
    return boss;
  });
  resources.RegisterTemplate("Prefabs/chronofish", [](engine::Scene& scene) -> engine::GameObject& {
    engine::GameObject& boss = BuildBody(scene, "chronofish", kFishSize[21], "Boss");
    // Its counter of five digits (units at the right) and the warning over it.
    float x = 0.9f;
    // The slots run from right to left in steps of 0.45: 0.9, 0.45, 0, -0.45, -0.9, which centres
    // five digits under the body. The child names come from the controller's own table, so the two
    // cannot drift apart.
    for (std::string_view slot : Boss_ChronoFishCtrl::NumberName) {
      engine::GameObject& digit = scene.CreateObject(std::string(slot), &boss);
      digit.SetLocalPosition({x, -1.0f, 0.0f});
      auto& sprite = digit.AddComponent<engine::SpriteRenderer>();
      sprite.sprite = "num/num_0";
      sprite.size = {0.4f, 0.55f};
      // Order 12 keeps the digits, like the warning below, above both the body (10) and its death
      // look (11).
      sprite.sortingOrder = 12;
      x -= 0.45f;
    }
    engine::GameObject& warning = scene.CreateObject("Warning", &boss);
    warning.SetLocalPosition({0.0f, 1.8f, 0.0f});
    auto& warning_sprite = warning.AddComponent<engine::SpriteRenderer>();
    warning_sprite.sprite = "fish/chronofish_warning";
    warning_sprite.size = {2.0f, 0.6f};
    warning_sprite.sortingOrder = 12;
    auto& animator = boss.AddComponent<engine::Animator>();
    animator.AddClip({"appear", 1.5f, false, {}, "DoneBossAppear"});
    animator.AddClip({"swim", 1.0f, true, {}, ""});
    animator.AddClip({"hurt", 0.3f, true, {}, ""});
    animator.AddClip({"die", 1.0f, false, {}, "DoneDieAnim"});
    animator.AddClip({"runaway", 1.5f, false, {}, "DoneBossRunAwayAnim"});
    using Transition = engine::Animator::Transition;
    // The position in this list is the state number: appear 0, swim 1, hurt 2, die 3, runaway 4.
    // Inserting a clip renumbers those after it, and 2 means hurt here but die for a fish.
    int state = 0;
    for (const char* clip : {"appear", "swim", "hurt", "die", "runaway"}) {
      animator.AddTransition({"", clip, Transition::Condition::IntEquals, "m_state", state++, true});
    }
    boss.AddComponent<Boss_ChronoFishCtrl>();
    return boss;
  });

  for (int d = 0; d <= 9; ++d) resources.RegisterSprite("num/num_" + std::to_string(d));
  for (int i = 0; i <= 9; ++i) resources.RegisterSprite("score_num/luckywheel_num_" + std::to_string(i));
  for (const char* card : {"minigame/SpinningCardThanTai", "minigame/SpinningCardTienVang", "minigame/SpinningCardTienDo",
                           "minigame/SpinningCardConMuc", "minigame/SpinningCardCaNoc"}) {
    resources.RegisterSprite(card);
  }
  // Each pass registers a pair, for example "coin3-1" and "xx03-1" for 3. The zero is part of the
  // text, so the pattern holds for single digits only.
  for (int i = 1; i <= 6; ++i) {
    resources.RegisterSprite("minigameTaiXiu/coin" + std::to_string(i) + "-1");
    resources.RegisterSprite("minigameTaiXiu/xx0" + std::to_string(i) + "-1");
  }

  for (const Clip& c : kEffectClips) engine.audioClips().Set(c.name, c.seconds);
  for (const Clip& c : kVoiceClips) engine.audioClips().Set(c.name, c.seconds);
  for (const Clip& c : kMusicClips) engine.audioClips().SetMusic(c.name, c.seconds);
}

void BuildFishWorldObjects(engine::Scene& scene) {
  scene.CreateObject("PrefabManager").AddComponent<PrefabManager>();

  engine::GameObject& sound = scene.CreateObject("SoundManager");
  auto& sound_source = sound.AddComponent<engine::AudioSource>();
  sound_source.playOnAwake = false;
  auto& manager = sound.AddComponent<SoundManagerCtrl>();
  // Slot i gets the name of entry i in kEffectClips, so both must keep the same order.
  for (std::size_t i = 0; i < SoundManagerCtrl::kSoundCount; ++i) manager.m_clip[i] = kEffectClips[i].name;
  manager.m_bossAppear = {"sound/boss_appear1", "sound/boss_appear2"};
  manager.m_bossDie = {"sound/boss_die1", "sound/boss_die2"};
  manager.m_bossTienCaAppear = {"sound/tienca_appear1"};
  manager.m_bossTienCaDie = {"sound/tienca_die1"};
  manager.m_spinSound = "sound/spin";
  manager.m_spinDone = "sound/spin_done";

  auto& coin = scene.CreateObject("coinSound").AddComponent<engine::AudioSource>();
  coin.clip = "sound/coin";
  coin.playOnAwake = false;

  engine::GameObject& background = scene.CreateObject("background");
  auto& sea = background.AddComponent<engine::SpriteRenderer>();
  sea.sprite = "background/sea";
  // With a half-height of 8 the view is 16 units high and 16 * 960 / 560, about 27.43, wide. That
  // leaves a margin of 0.25 above and below and about 0.29 at each side, which bounds how far a
  // shake may move the picture.
  sea.size = {28.0f, 16.5f};  // a little larger than the 960 x 560 view, so a shake shows no edge
  sea.sortingOrder = -100;
  background.AddComponent<BackgroundController>();

  // One name serves twice: "gamebg1" is the object and "music/gamebg1" its clip. None starts by
  // itself, so building the scene does not set five tracks playing at once.
  for (const char* name : {"gamebg1", "gamebg2", "gamebg3", "gamebg4", "x2Music"}) {
    engine::GameObject& music = scene.CreateObject(name);
    music.SetTag("music");
    auto& source = music.AddComponent<engine::AudioSource>();
    source.clip = std::string("music/") + name;
    source.loop = true;
    source.playOnAwake = false;
  }
}

}  // namespace content
