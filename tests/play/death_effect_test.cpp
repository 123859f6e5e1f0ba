// The death effects of the shipped content: every kill makes its burst where the fish died, the
// bigger one for the big fish, and the burst grows and is gone within a second.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cannon_field.h"
#include "content/effect_templates.h"
#include "engine/ports.h"
#include "engine/sprite_renderer.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/boss_port.h"
#include "play/fish_controller.h"

namespace {

using cannon_field::Field;

// Kills fish on the field with the play state and inspects the effect objects this leaves in the
// scene. Effects are found by object name, so the names in the cases must match those the
// catalogue gives its two bursts.
class DeathEffects : public Field {
 public:
  // Clears out fish that are already there, from the scene and from m_fishArray, so that the
  // bursts counted come from the test's own kills.
  void SetUp() override {
    Field::SetUp();
    LoadFieldWithPlayState();
    Constant::isUsingNewFeature = true;
    for (engine::GameObject* fish : engine.FindGameObjectsWithTag("Fish")) engine.activeScene().Destroy(*fish);
    GameUpdate::Instance().m_fishArray.clear();
  }
  // The live effects of that name.
  std::vector<engine::GameObject*> Effects(const std::string& name) {
    // An object marked for destruction can still hang in the scene tree, so it is skipped here;
    // otherwise a finished burst would count as live.
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* object : cannon_field::AllObjects(engine)) {
      if (object->name() == name && !object->destroyMarked()) found.push_back(object);
    }
    return found;
  }
  // Steps one frame so that the fish has started before it is killed, then stops it so that it
  // stays put. That frame also ages the bursts of earlier cases.
  FishController& StartedFish(int type, float x, float y) {
    HerdFishController herd(engine);
    auto& fish = *herd.InitFish(type)->GetComponent<FishController>();
    fish.Init(x, y, 1, 0, false, HerdFishController::HurtColor(type));
    fish.body.type = type;
    engine.Step();
    fish.body.moving = false;
    return fish;
  }
};

TEST_F(DeathEffects, EveryKillMakesItsBurstWhereTheFishDiedTheBigFishTheBiggerOne) {
  ASSERT_FALSE(PrefabManager::Instance().circleEffect.empty()) << "the catalogue has no death effect";
  ASSERT_FALSE(PrefabManager::Instance().circleEffectForBoss.empty()) << "the catalogue has no big death effect";
  struct Case {
    int type;
    const char* effect;
  };
  // Types 11 to 19 are the big fish; 10 and below the small ones.
  for (const Case& c : {Case{0, "circleEffect"}, Case{10, "circleEffect"}, Case{11, "circleEffectForBoss"},
                        Case{14, "circleEffectForBoss"}, Case{19, "circleEffectForBoss"}}) {
    SCOPED_TRACE(c.type);
    // Bursts of earlier cases are still alive, so the checks compare growth, not totals: type 10
    // finds one small burst and must leave two, while type 11 leaves the small count alone and
    // adds one big one.
    const std::size_t small_before = Effects("circleEffect").size();
    const std::size_t big_before = Effects("circleEffectForBoss").size();
    FishController& fish = StartedFish(c.type, -3.0f, 1.5f);
    // Taken before the kill, as the place where the burst must appear.
    const engine::Vector3 at = fish.gameObject().position();
    fish.SetFishDie(0, 1, 0);
    const bool big = std::string(c.effect) == "circleEffectForBoss";
    EXPECT_EQ(Effects("circleEffect").size(), small_before + (big ? 0 : 1));
    EXPECT_EQ(Effects("circleEffectForBoss").size(), big_before + (big ? 1 : 0));
    std::vector<engine::GameObject*> made = Effects(c.effect);
    ASSERT_FALSE(made.empty());
    // The newest burst is expected last among those of its name, behind the ones from earlier
    // cases.
    engine::GameObject* effect = made.back();
    EXPECT_TRUE(engine::ApproximatelyEqual(effect->position(), at));
    auto* sprite = effect->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->enabled());
    // Its look is registered: the window draws it as its own drawing, not a plain card.
    const engine::SpriteFigure* figure = engine.resources().FindFigure(sprite->sprite);
    ASSERT_NE(figure, nullptr) << sprite->sprite;
    EXPECT_EQ(figure->kind, engine::SpriteFigure::Kind::Drawing);
    EXPECT_FALSE(figure->parts.empty());
  }
  // The bursts grow, then they are gone, big ones too.
  engine::GameObject* small = Effects("circleEffect").front();
  // The small bursts have already lived a few frames here, one for each later StartedFish call, so
  // growth and fading are measured from this moment and not from birth.
  const float start = small->localScale().x;
  const float opaque = small->GetComponent<engine::SpriteRenderer>()->color.a;
  // A third of a second, short enough that the small burst still exists when it is read again
  // through the same pointer.
  engine.StepFrames(20);
  EXPECT_GT(small->localScale().x, start);
  EXPECT_LT(small->GetComponent<engine::SpriteRenderer>()->color.a, opaque) << "it fades as it grows";
  // Waits the big burst's whole length plus 0.2 seconds, at sixty frames a second, so that even
  // the burst of type 19, the last one made, has run out.
  engine.StepFrames(static_cast<int>(60.0f * (content::kBigDeathEffectSeconds + 0.2f)));
  EXPECT_TRUE(Effects("circleEffect").empty());
  EXPECT_TRUE(Effects("circleEffectForBoss").empty());
}

// The mermaid is set up through BossPort as type 20, outside the 11 to 19 range of the big fish,
// and its death makes the plain circleEffect.
TEST_F(DeathEffects, TheFrozenMermaidsDeathMakesTheBurstWhereItDied) {
  BossPort& port = engine::Ports::Get<BossPort>();
  ASSERT_TRUE(port.ready(20));
  engine::GameObject* boss = engine.Instantiate(PrefabManager::Instance().frozenmermaid);
  ASSERT_NE(boss, nullptr);
  // The play state is told of the boss before the port starts and places it; the two frames that
  // follow let it come alive before the kill.
  GameUpdate::Instance().frozenMermaid = boss->ref();
  port.start(*boss, 20);
  port.place(*boss, 0.0f, 0.0f, 1, engine::Color::White(), 20);
  engine.StepFrames(2);
  auto& mermaid = *boss->GetComponent<Boss_FrozenMermaidCtrl>();
  ASSERT_TRUE(mermaid.body.alive);
  const engine::Vector3 at = boss->position();
  mermaid.SetFishDie(0, 1, 0, false);
  const std::vector<engine::GameObject*> made = Effects("circleEffect");
  // Nothing else has died in this world, so exactly one burst is expected and no earlier count is
  // needed.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(engine::ApproximatelyEqual(made.front()->position(), at));
}

}  // namespace
