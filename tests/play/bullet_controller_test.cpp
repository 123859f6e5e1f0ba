/*
 * Exercises a bullet from its initialisation through flight, bounces, event freezes and the net it
 * opens. Each test makes bullets from a gun's template and calls Init as a cannon would, then
 * overwrites position or direction where a case needs an exact starting state. Engine steps run
 * the bullet's start and movement, while Explode is called directly and its result is found by
 * walking the scene. Screen ratio, feature switch, current event and bullet serial are
 * process-wide values, so the tests set them before the step or the Init that reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cannon_field.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "play/net_controller.h"

namespace {

class Bullets : public cannon_field::Field {
 public:
  // Field::SetUp registers the scene that LoadField then loads by name, so it has to run first.
  void SetUp() override {
    Field::SetUp();
    LoadField(0);
    Constant::Ratio_Width = 1.0f;  // a 1280-pixel-wide screen
  }
  // A bullet of gun `gun` made and initialised as a cannon does.
  BulletController& Make(engine::Vector3 start, engine::Vector3 offset, float angle, int gun = 0,
                         bool fullPower = false, int seat = 0) {
    engine::GameObject* object = engine.Instantiate(PrefabManager::Instance().BulletTemplate(gun));
    auto* bullet = object->GetComponent<BulletController>();
    bullet->Init(start, offset, angle, gun, fullPower, seat);
    return *bullet;
  }
  engine::Vector2 W() const { return Util::WorldSize; }
};

TEST_F(Bullets, InitPlacesTheBulletAlongItsOffsetAndStepsAnEighthOfIt) {
  // With a start of y = -2.0 and an offset of 2.4 the bullet appears at 0.4, and its step per
  // frame is 2.4 / 8 = 0.3.
  BulletController& b = Make({1.0f, -2.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.0f, 5, false, 1);
  EXPECT_FLOAT_EQ(b.gameObject().position().x, 1.0f);
  EXPECT_FLOAT_EQ(b.gameObject().position().y, 0.4f);
  EXPECT_FLOAT_EQ(b.direction.y, 0.3f);
  EXPECT_FLOAT_EQ(b.direction.z, 0.0f);
  EXPECT_EQ(b.typeGun, 5);
  EXPECT_EQ(b.m_Shooter, 1);
  EXPECT_EQ(b.m_bonusTime, 1);

  engine.Step();  // its first frame: 0.3 x 1.3 on a 1280-pixel screen
  EXPECT_NEAR(b.gameObject().position().y, 0.4f + 0.39f, 1e-5f);
  engine.Step();
  EXPECT_NEAR(b.gameObject().position().y, 0.4f + 0.78f, 1e-5f);
}

TEST_F(Bullets, TheSpeedFollowsTheScreenWidth) {
  Constant::Ratio_Width = 960.0f / 1280.0f;
  // The step is again 2.4 / 8 = 0.3, now along x; times 1.3 and the width ratio of 0.75 it moves
  // 0.2925 in one frame.
  BulletController& b = Make({0.0f, 0.0f, 0.0f}, {2.4f, 0.0f, 0.0f}, 90.0f);
  engine.Step();
  EXPECT_NEAR(b.gameObject().position().x, 2.4f + 0.3f * 1.3f * 0.75f, 1e-5f);
}

TEST_F(Bullets, BulletsBounceOffTheFourEdgesTurningTheirDrawnAngle) {
  struct Case {
    const char* edge;
    engine::Vector3 at;
    engine::Vector3 direction;
    float angle;  // the game's angle; the drawn z is 360 - angle
    float flippedX;
    float flippedY;
    float z;
  };
  const engine::Vector2 w = W();
  const Case cases[] = {
      {"right", {w.x, 0.0f, 0.0f}, {0.2f, 0.1f, 0.0f}, 60.0f, -0.2f, 0.1f, 60.0f},
      {"left", {-w.x, 0.0f, 0.0f}, {-0.2f, 0.1f, 0.0f}, -60.0f, 0.2f, 0.1f, 300.0f},
      {"beyond right", {w.x + 0.1f, 1.0f, 0.0f}, {0.2f, 0.1f, 0.0f}, 60.0f, -0.2f, 0.1f, 60.0f},
      {"top", {1.0f, w.y, 0.0f}, {0.1f, 0.2f, 0.0f}, 30.0f, 0.1f, -0.2f, 210.0f},
      {"bottom", {1.0f, -w.y, 0.0f}, {0.1f, -0.2f, 0.0f}, 150.0f, 0.1f, 0.2f, 330.0f},
      {"corner", {w.x, w.y, 0.0f}, {0.2f, 0.2f, 0.0f}, 45.0f, -0.2f, -0.2f, 135.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    BulletController& b = Make({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, c.angle);
    // Position and direction replace what Init computed, while the drawn angle that Init derived
    // from the case's angle is kept, so the bounce has a known angle to turn.
    b.gameObject().SetPosition(c.at);
    b.direction = c.direction;
    const float z_before = b.gameObject().eulerZ();
    // The remainder keeps the expected angle below a full circle: for the left edge 360 - (-60) =
    // 420, which is drawn as 60.
    EXPECT_NEAR(z_before, std::fmod(360.0f - c.angle, 360.0f), 1e-3f);
    engine.Step();
    EXPECT_FLOAT_EQ(b.direction.x, c.flippedX);
    EXPECT_FLOAT_EQ(b.direction.y, c.flippedY);
    // A side edge turns the drawn z into 360 - z, and the top or bottom into 180 - z, wrapped into
    // one circle. The top case goes from 330 to 210; the corner takes both turns, from 315 to 45
    // and then to 135.
    EXPECT_NEAR(b.gameObject().eulerZ(), c.z, 1e-3f);
    // It moves back inside on the same frame.
    EXPECT_NEAR(b.gameObject().position().x, c.at.x + c.flippedX * 1.3f, 1e-4f);
    engine.activeScene().Destroy(b.gameObject());
  }
}

TEST_F(Bullets, ABulletBeyondAnEdgeThatAlreadyHeadsBackIsNotTurnedAgain) {
  // One caught outside (a spawn there, a smaller screen) would otherwise flip every frame and stay.
  BulletController& b = Make({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.0f);
  b.gameObject().SetPosition({W().x + 1.0f, 0.0f, 0.0f});
  b.direction = {-0.3f, 0.0f, 0.0f};
  // Ten frames of 0.3 x 1.3 carry it 3.9 back, which is more than the 1.0 it started outside.
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_FLOAT_EQ(b.direction.x, -0.3f);
  EXPECT_LT(b.gameObject().position().x, W().x);
}

TEST_F(Bullets, SpecialEventsHoldEveryBulletStill) {
  using Event = GameUpdate::SpecialEvent;
  struct Case {
    const char* name;
    Event event;
    bool newFeature;
    int mermaid;  // -1 missing, else its fish state
    bool still;
  };
  // The wealth god holds bullets only with the switch on, the dragon with it on or off. A mermaid
  // event holds them while no mermaid is known or once her state is 2 or 3, so states 0 and 1 let
  // them fly.
  const Case cases[] = {
      {"no event", Event::none, true, -1, false},
      {"wealth god, switch on", Event::thantai, true, -1, true},
      {"wealth god, switch off", Event::thantai, false, -1, false},
      {"dragon, switch on", Event::dragon, true, -1, true},
      {"dragon, switch off", Event::dragon, false, -1, true},
      {"mermaid missing", Event::frozen_mermaid, true, -1, true},
      {"mermaid swimming", Event::frozen_mermaid, true, 0, false},
      {"mermaid hurt", Event::frozen_mermaid, true, 1, false},
      {"mermaid dying", Event::frozen_mermaid, true, 2, true},
      {"mermaid exploding", Event::frozen_mermaid, true, 3, true},
      {"chrono fish", Event::chronofish, true, -1, false},
  };
  BulletController& b = Make({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Constant::isUsingNewFeature = c.newFeature;
    GameUpdate::Instance().m_specialEvent = c.event;
    if (c.mermaid < 0) {
      GameUpdate::Instance().frozenMermaid = {};
      GameUpdate::Instance().frozenMermaidCtrl = {};
    } else {
      HeldMermaid(static_cast<Boss_FrozenMermaidCtrl::FishState>(c.mermaid));
    }
    // One bullet serves all the cases, so it is put back to y = 0 each time; a free bullet leaves
    // that height by 0.39 in the single step, which makes the exact comparison below sufficient.
    b.gameObject().SetPosition({0.0f, 0.0f, 0.0f});
    engine.Step();
    EXPECT_EQ(b.gameObject().position().y == 0.0f, c.still);
  }
}

TEST_F(Bullets, AFullPowerBulletShowsItsLookAndOpensTheDoubleNet) {
  struct Case {
    bool newFeature;
    bool fullPower;
    int gun;
    int bonus;
    const char* net;
  };
  // The double bonus and its net need both the switch and a full-power shot; either one alone
  // gives bonus 1. An ordinary net is named by the gun's index plus one, so gun 3 opens net04 and
  // gun 9 opens net010.
  const Case cases[] = {
      {true, true, 3, 2, "x2_explode"},      {true, true, 13, 2, "x2_explode"},
      {true, false, 3, 1, "net04_explode"},  {false, true, 3, 1, "net04_explode"},
      {false, false, 9, 1, "net010_explode"}, {true, false, 0, 1, "net01_explode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gun) + (c.fullPower ? " full" : "") + (c.newFeature ? " new" : ""));
    Constant::isUsingNewFeature = c.newFeature;
    BulletController& b = Make({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.0f, c.gun, c.fullPower);
    EXPECT_EQ(b.m_bonusTime, c.bonus);
    ASSERT_TRUE(b.spriteRendererEffect);
    EXPECT_EQ(b.spriteRendererEffect->enabled(), c.bonus == 2);
    b.Explode();
    NetController* net = nullptr;
    // Explode hands nothing back, so the net is looked up in the scene. Nets already marked for
    // destruction are passed over, since they may still be met in the walk.
    engine.activeScene().Walk([&](engine::GameObject& o) {
      if (auto* n = o.GetComponent<NetController>(); n && !o.destroyMarked()) net = n;
    });
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->shownState(), c.net);
    EXPECT_EQ(net->gameObject().GetComponent<engine::Animator>()->currentState(), c.net);
    EXPECT_FLOAT_EQ(net->gameObject().position().y, b.gameObject().position().y);
    engine.activeScene().Destroy(net->gameObject());
    engine.activeScene().Destroy(b.gameObject());
    // A frame is run after the two destructions so that the next case does not start with this
    // bullet and net still pending.
    engine.Step();
  }
}

TEST_F(Bullets, EachBulletTakesTheNextSerialWhenItStarts) {
  ::PlayerController::id = 41;
  BulletController& a = Make({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.0f);
  BulletController& b = Make({0.0f, 0.0f, 0.0f}, {0.0f, 2.4f, 0.0f}, 0.0f);
  EXPECT_EQ(::PlayerController::id, 41);  // not before their start
  // The serial is taken in each bullet's start, not in Init, and the starts run in the order of
  // creation: a gets 41, b gets 42, and the shared counter is left at 43.
  engine.Step();
  EXPECT_EQ(a.m_id, 41);
  EXPECT_EQ(b.m_id, 42);
  EXPECT_EQ(::PlayerController::id, 43);
}

}  // namespace
