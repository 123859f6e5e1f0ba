/*
 * Drives the pop-up, rolling-score, gold and digit-display effects on a stepped engine and checks
 * both what their sprites show and what reaches a seat's balance. Effects are created through
 * static Show calls, or queued for the gold counter, then advanced frame by frame, because rolls,
 * flights and payments happen over time. Balances and the got-score counters are static state
 * shared by the effects, so tests set a known balance first and compare exact sums. The recurring
 * rule is that a payment is credited once, whether its effect runs to the end, loses its scene or
 * is paused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "cannon_field.h"
#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "play/gold_controller.h"
#include "play/level_controllder.h"
#include "play/money_back_controller.h"
#include "play/player_score_controller.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "play/seat_corner.h"

namespace {

// Fixture with a loaded field and helpers that read effects back from their sprite names, so the
// assertions cover the display as well as the stored numbers.
class ScoreEffects : public cannon_field::Field {
 public:
  void SetUp() override {
    Field::SetUp();
    LoadField(0);
    // These counters are static and would carry over from an earlier test, while the tests compare
    // them with absolute values.
    Constant::m_ScoreGot = 0;
    Constant::m_ScoreGotFish = 0;
  }

  // What the seven slots of a pop-up show, units first: the sprite, or "-" for a hidden slot.
  static std::vector<std::string> Slots(const ScoreEffectController& popup) {
    // The order follows NumberName, so 123 reads back as 3, 2, 1, plus, and the expected lists
    // must be written in that order.
    std::vector<std::string> shown;
    for (std::string_view name : ScoreEffectController::NumberName) {
      auto* r = popup.gameObject().Find(name)->GetComponent<engine::SpriteRenderer>();
      shown.push_back(r->enabled() ? r->sprite : "-");
    }
    return shown;
  }
  // The three digits a rolling score shows, as a number (-1 when a digit has no sprite).
  static int Rolled(const RollingScore& rolling) {
    // Digits are folded from the most significant down: sprites ending in 1, 2 and 5 give (1 * 10
    // + 2) * 10 + 5 = 125.
    int value = 0;
    for (const char* name : {"chucnghin", "nghin", "tram"}) {
      const std::string& sprite =
          rolling.gameObject().Find(std::string("scoreInRollingCircle/") + name)->GetComponent<engine::SpriteRenderer>()->sprite;
      // rfind with position 0 is a prefix test. The prefix has eight characters, so substr(8)
      // leaves just the digit, and stoi never sees a name without it.
      if (sprite.rfind("num/num_", 0) != 0) return -1;
      value = value * 10 + std::stoi(sprite.substr(8));
    }
    return value;
  }
  // Objects already marked for destruction can still turn up in the walk, so they are filtered out
  // to keep the count to live pop-ups.
  std::vector<ScoreEffectController*> Popups() {
    std::vector<ScoreEffectController*> found;
    engine.activeScene().Walk([&](engine::GameObject& o) {
      if (auto* p = o.GetComponent<ScoreEffectController>(); p && !o.destroyMarked()) found.push_back(p);
    });
    return found;
  }
};

TEST_F(ScoreEffects, ThePopupShowsItsDigitsUnitsFirstWithThePlusSignAfterThem) {
  const std::string d = "num/num_";
  const std::string plus = "num/plus";
  struct Case {
    int number;
    std::vector<std::string> slots;
  };
  // The plus sign takes the slot after the highest digit. 999999 leaves it the seventh slot,
  // 1000000 needs all seven and loses it, and a wider number shows as seven nines. Zero and
  // negative numbers have no digits, so the sign moves to the first slot.
  const Case cases[] = {
      {0, {plus, "-", "-", "-", "-", "-", "-"}},
      {-3, {plus, "-", "-", "-", "-", "-", "-"}},
      {5, {d + "5", plus, "-", "-", "-", "-", "-"}},
      {123, {d + "3", d + "2", d + "1", plus, "-", "-", "-"}},
      {999999, {d + "9", d + "9", d + "9", d + "9", d + "9", d + "9", plus}},
      {1000000, {d + "0", d + "0", d + "0", d + "0", d + "0", d + "0", d + "1"}},
      {12345678, {d + "9", d + "9", d + "9", d + "9", d + "9", d + "9", d + "9"}},  // wider than the slots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ScoreEffectController* popup = ScoreEffectController::Show(engine, {0.0f, 0.0f, 0.0f}, c.number);
    ASSERT_NE(popup, nullptr);
    engine.Step();
    EXPECT_EQ(Slots(*popup), c.slots);
    // The stored number stays raw even where the display is limited: 12345678 shows nines but
    // m_num is unchanged.
    EXPECT_EQ(popup->m_num, c.number);
  }
  EXPECT_EQ(Constant::m_ScoreGot, 0);  // showing credits nothing
}

TEST_F(ScoreEffects, EffectsStayTwoAndAHalfUnitsInsideTheScreen) {
  // WorldSize is used as the distance from the centre to each edge, so the screen spans -s.x to
  // s.x and -s.y to s.y. The cases cover one axis too near an edge, a corner, a point beyond the
  // left edge and a point that must not move.
  const engine::Vector2 s = Util::WorldSize;
  struct Case {
    engine::Vector3 at;
    engine::Vector3 held;
  };
  const Case cases[] = {
      {{s.x - 1.0f, 1.0f, 0.0f}, {s.x - 2.5f, 1.0f, 0.0f}},
      {{s.x, -s.y, 0.0f}, {s.x - 2.5f, 2.5f - s.y, 0.0f}},
      {{-s.x - 3.0f, s.y, 0.0f}, {2.5f - s.x, s.y - 2.5f, 0.0f}},
      {{1.0f, -2.0f, 0.0f}, {1.0f, -2.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    ScoreEffectController* popup = ScoreEffectController::Show(engine, c.at, 10);
    // After the position come the real score, the bonus factor, the seat, the gun type and the two
    // roll bounds. They are plain integers, so a swapped pair would still compile.
    RollingScore* rolling = RollingScore::Show(engine, c.at, 10, 1, 0, 0, 10, 10);
    engine.Step();
    for (engine::GameObject* o : {&popup->gameObject(), &rolling->gameObject()}) {
      EXPECT_NEAR(o->position().x, c.held.x, 1e-4f) << c.at.x << "," << c.at.y;
      EXPECT_NEAR(o->position().y, c.held.y, 1e-4f) << c.at.x << "," << c.at.y;
    }
  }
}

TEST_F(ScoreEffects, OnlyALevelBonusPopupCreditsItsNumberAtItsEndToTheUsersSeatOfThatMoment) {
  GiveBalance(1000);
  ScoreEffectController* plain = ScoreEffectController::Show(engine, {0.0f, 0.0f, 0.0f}, 300);
  ScoreEffectController* bonus = ScoreEffectController::Show(engine, {0.0f, 0.0f, 0.0f}, 500, true);
  // Both pop-ups are destroyed during the test. A Ref then tests false, whereas the raw pointers
  // from Show would dangle.
  engine::Ref<engine::GameObject> plain_object = plain->gameObject().ref();
  engine::Ref<engine::GameObject> bonus_object = bonus->gameObject().ref();
  engine.Step();
  EXPECT_EQ(bonus->gameObject().GetComponent<engine::Animator>()->currentState(), "levelBonusAppear");
  engine.StepFrames(70);  // the plain pop-up's 1 s animation has ended
  EXPECT_FALSE(plain_object);
  EXPECT_TRUE(bonus_object);
  // The plain pop-up has ended and the bonus is still running, so neither has changed the balance.
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000);

  ::PlayerController::m_posShooter = 1;  // the seat is read when the bonus pays
  engine.StepFrames(60);
  EXPECT_FALSE(bonus_object);
  // The bonus was shown while the user sat at seat 0, yet seat 1 gets it: the seat is looked up at
  // payment, not stored at creation.
  EXPECT_EQ(Constant::GetScoreByShooter(1), 500);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000);
  ::PlayerController::m_posShooter = 0;
}

TEST_F(ScoreEffects, ALevelBonusRemovedOrPausedBeforeItsEndIsStillCreditedOnce) {
  GiveBalance(1000);
  ScoreEffectController::Show(engine, {0.0f, 0.0f, 0.0f}, 500, true);
  engine.StepFrames(30);
  // Loading a field removes the old scene with the pop-up in it, so the credit has to come from
  // the removal itself: 1000 + 500 = 1500.
  LoadField(0);  // the scene goes before the animation ends
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1500);
  EXPECT_EQ(Constant::m_ScoreGot, 500);
  EXPECT_EQ(Constant::m_ScoreGotFish, 0);  // UpLevel, not a fish

  // GiveBalance sets the balance and does not add to it, which is why the next expected sum is
  // 1200 and not 2700.
  GiveBalance(1000);
  ScoreEffectController::Show(engine, {0.0f, 0.0f, 0.0f}, 200, true);
  engine.StepFrames(30);
  engine.SetApplicationPaused(true);  // the score is submitted as the application leaves
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1200);
  engine.SetApplicationPaused(false);
  // Two seconds run the animation past its end, where a second credit would appear if the payment
  // on pause were not remembered.
  engine.StepFrames(120);  // its end pays nothing more
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1200);
}

TEST_F(ScoreEffects, ARollingScoreRollsTenTimesThenPaysOnceAndFliesToTheSeatCorner) {
  GiveBalance(1000);
  // The fish payout's order: the lower bound as _maxScore, the upper as _minScore.
  RollingScore* rolling = RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, 30, 2, 0, 4, 20, 40);
  ASSERT_NE(rolling, nullptr);
  engine::Ref<engine::GameObject> handle = rolling->gameObject().ref();
  engine.Step();
  const float start = engine.time().time();
  std::vector<float> rolls;
  int count = 0;
  // The time limit keeps a rolling score that stops counting from hanging the test; the size check
  // after the loop then fails.
  while (rolling->m_changeCount < 10 && engine.time().time() < start + 5.0f) {
    engine.Step();
    // A roll is recorded when the counter changes, so the list holds one time per roll, not one
    // per frame.
    if (rolling->m_changeCount != count) {
      count = rolling->m_changeCount;
      rolls.push_back(engine.time().time());
      const int shown = Rolled(*rolling);
      EXPECT_GE(shown, 20);
      EXPECT_LE(shown, 40);
      EXPECT_EQ(Constant::GetScoreByShooter(0), 1000);  // nothing paid while it rolls
    }
  }
  ASSERT_EQ(rolls.size(), 10u);
  // A roll waits until more than 0.2 s has passed, so each gap can overshoot by up to a frame. Ten
  // gaps therefore take over 2 s but at most ten fixed steps more, which the upper limit below
  // allows for.
  for (std::size_t i = 1; i < rolls.size(); ++i) EXPECT_GT(rolls[i] - rolls[i - 1], 0.2f);
  EXPECT_GT(rolls.back() - start, 2.0f);
  EXPECT_LT(rolls.back() - start, 2.0f + 10 * engine::Time::kFixedStep + 1e-3f);

  engine.Step();  // the frame after the tenth roll: the real score and the pay
  // Counts 1 to 10 are random rolls; 11 marks the real score being shown.
  EXPECT_EQ(rolling->m_changeCount, 11);
  EXPECT_EQ(Rolled(*rolling), 30);
  // Real score 30, bonus 2 and 50 for gun type 4 make 3000, so the balance becomes 4000.
  const int pay = 30 * 2 * 50;
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + pay);
  EXPECT_EQ(Constant::m_ScoreGotFish, pay);  // FishDied
  std::vector<ScoreEffectController*> popups = Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->m_num, pay);  // the pay, not the real score
  EXPECT_EQ(popups[0]->gameObject().GetComponent<engine::Animator>()->currentState(), "scoreAppearBigger");

  const engine::Vector3 corner = *SeatCorner::WorldPoint(0);
  EXPECT_NEAR(rolling->endPoint.x, corner.x, 1e-4f);
  engine::Vector3 last = rolling->gameObject().position();
  int frames = 0;
  while (handle && frames < 600) {
    engine.Step();
    ++frames;
    // The step may have destroyed the object, and rolling would then be a dangling pointer, so the
    // handle is tested before the position is read.
    if (!handle) break;
    const engine::Vector3 p = rolling->gameObject().position();
    // The flight covers at most 0.2 units a frame; the small margin absorbs float rounding.
    EXPECT_LE((p - last).Length(), 0.2f + 1e-4f);
    last = p;
  }
  EXPECT_FALSE(handle);  // destroyed at the corner
  // last is the position after the final frame in which the object lived, so it must have reached
  // the corner before it was destroyed.
  EXPECT_NEAR(last.x, corner.x, 1e-4f);
  EXPECT_NEAR(last.y, corner.y, 1e-4f);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + pay);  // once
}

// With both bounds at 125 the random range has a single value, which the pick must accept.
TEST_F(ScoreEffects, EqualBoundsShowTheSameNumberOnEveryRoll) {
  RollingScore* rolling = RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, 125, 1, 2, 0, 125, 125);
  for (int frame = 0; frame < 150; ++frame) {
    engine.Step();
    // At count 0 nothing has been rolled yet, and at 11 the digits are the real score, so both are
    // left out. The 150 frames are enough for all ten rolls.
    if (rolling->m_changeCount > 0 && rolling->m_changeCount <= 10) {
      EXPECT_EQ(Rolled(*rolling), 125);
    }
  }
}

TEST_F(ScoreEffects, TheRollingScoreSwingsWhileItsNumberStaysUpright) {
  RollingScore* rolling = RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, 10, 1, 0, 0, 10, 10);
  engine.Step();  // its start: 0, then the first swing on the same frame's update
  std::vector<float> angles{rolling->localAngle};
  engine::GameObject* circle = rolling->gameObject().Find("scoreInRollingCircle");
  for (int frame = 0; frame < 40; ++frame) {
    engine.Step();
    angles.push_back(rolling->localAngle);
    // The object and its inner circle carry equal and opposite angles, which is what keeps the
    // digits level while the frame swings.
    EXPECT_NEAR(rolling->gameObject().eulerZ(), -rolling->localAngle, 1e-4f);
    EXPECT_NEAR(circle->eulerZ(), rolling->localAngle, 1e-4f);
  }
  // A triangle wave of 5 degrees a frame that turns at 55 and -55. The peak is entry 10 and the
  // low point entry 32, since 110 degrees take 22 frames. The 41 entries match the first angle
  // plus the 40 frames of the loop.
  const std::vector<float> expected = {5,  10, 15, 20, 25,  30,  35,  40,  45,  50,  55,  50,  45,  40,
                                       35, 30, 25, 20, 15,  10,  5,   0,   -5,  -10, -15, -20, -25, -30,
                                       -35, -40, -45, -50, -55, -50, -45, -40, -35, -30, -25, -20, -15};
  for (std::size_t i = 0; i < expected.size() && i < angles.size(); ++i) {
    EXPECT_FLOAT_EQ(angles[i], expected[i]) << "frame " << i;
  }
  while (rolling->m_changeCount < 11) engine.Step();
  // Once the real score is up the circle is back at angle 0.
  EXPECT_NEAR(circle->eulerZ(), 0.0f, 1e-4f);
}

TEST_F(ScoreEffects, ARollingScoreRemovedOrPausedBeforeItPaysIsStillCreditedOnce) {
  GiveBalance(1000);
  RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, 100, 2, 0, 9, 100, 100);
  engine.StepFrames(60);  // still rolling
  LoadField(0);
  // One second is well short of the two seconds of rolling, so the removal pays: 100 * 2 * 100 for
  // gun type 9 is 20000, giving 21000.
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1000 + 100 * 2 * 100);
  EXPECT_EQ(Constant::m_ScoreGotFish, 100 * 2 * 100);

  GiveBalance(1000);
  RollingScore* rolling = RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, 10, 1, 0, 0, 10, 10);
  engine.StepFrames(30);
  engine.SetApplicationPaused(true);
  // 10 * 1 * 10 for gun type 0 adds 100 to the fresh 1000.
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1100);
  EXPECT_TRUE(rolling->paid());
  engine.SetApplicationPaused(false);
  engine.StepFrames(300);  // it still rolls, shows and flies, without paying again
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1100);
  EXPECT_EQ(Popups().size(), 0u);  // the growing pop-up has come and gone
}

TEST_F(ScoreEffects, ThePayOfARollingScoreIsSixtyFourBitAndGuardsTheGunType) {
  struct Case {
    int real;
    int time;
    int gun;
    int pay;
  };
  // The pay is real score times bonus times the gun's value: 999 * 2 * 500 = 999000 for gun 13.
  // INT_MAX * 2 * 500 does not fit 32 bits, so it is computed wider and held at INT_MAX. Gun types
  // -1 and 14 lie outside the table and pay 0 instead of reading past it.
  const Case cases[] = {{30, 2, 4, 3000},       {999, 2, 13, 999000},     {350, 1, 0, 3500},
                        {INT_MAX, 2, 13, INT_MAX}, {10, 1, 14, 0},        {10, 1, -1, 0}};
  for (const Case& c : cases) {
    // The roll bounds are 1 and 1 throughout, which shows that they have no part in the pay.
    RollingScore* rolling = RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, c.real, c.time, 0, c.gun, 1, 1);
    EXPECT_EQ(rolling->Pay(), c.pay) << c.real << " x " << c.time << " gun " << c.gun;
    engine.activeScene().Destroy(rolling->gameObject());
    engine.Step();
  }
}

TEST_F(ScoreEffects, SeatCornersAreSeventyAndThirtyPixelsInFromTheScreensCorners) {
  for (int seat = 0; seat < 4; ++seat) {
    const engine::Vector3 screen = Util::WorldToScreenPoint(*SeatCorner::WorldPoint(seat));
    // Even seats are on the left and seats 0 and 1 at the bottom of a 960 by 560 screen, so seat 3
    // lands at (890, 530).
    EXPECT_NEAR(screen.x, seat % 2 == 0 ? 70.0f : 960.0f - 70.0f, 1e-2f) << seat;
    EXPECT_NEAR(screen.y, seat < 2 ? 30.0f : 560.0f - 30.0f, 1e-2f) << seat;
  }
  EXPECT_FALSE(SeatCorner::WorldPoint(4));
  EXPECT_FALSE(SeatCorner::WorldPoint(-1));
  // Seat 7 has no corner, so the end point falls back to the origin, not to the place (1, 1) where
  // the effect was shown.
  RollingScore* rolling = RollingScore::Show(engine, {1.0f, 1.0f, 0.0f}, 10, 1, 7, 0, 10, 10);
  EXPECT_FLOAT_EQ(rolling->endPoint.x, 0.0f);
  EXPECT_FLOAT_EQ(rolling->endPoint.y, 0.0f);
}

TEST_F(ScoreEffects, TheSeatGoldObjectsAreAnchorsThatStayHiddenUntilAWinIsQueued) {
  // The array index is the seat number, so this order is part of what is checked.
  const char* names[] = {"goldDownLeft", "goldDownRight", "goldTopLeft", "goldTopRight"};
  for (int seat = 0; seat < 4; ++seat) {
    engine::Ref<engine::GameObject> gold = GoldController::GoldObject(seat);
    ASSERT_TRUE(gold) << seat;
    EXPECT_EQ(gold->name(), names[seat]);
    EXPECT_FALSE(gold->activeSelf());
    const engine::Vector3 anchor = gold->Find("SpecialFishPointAnchor")->position();
    EXPECT_FLOAT_EQ(GoldController::GetSpecialFishAnchor(seat).x, anchor.x);
    EXPECT_FLOAT_EQ(GoldController::GetSpecialFishAnchor(seat).y, anchor.y);
  }
  EXPECT_FLOAT_EQ(GoldController::GetSpecialFishAnchor(4).y, 0.0f);

  // A queued win runs the counter: random tens from 100 to 290, the win, then its pay.
  GiveBalance(1000);
  // Seat 0 wins 12 with gun type 3, worth 40, and bonus 2: 12 * 40 * 2 = 960.
  GoldController::runActionEffect(0, 12, 3, 2);
  engine::GameObject& gold = *GoldController::GoldObject(0);
  auto* control = gold.GetComponent<GoldController>();
  EXPECT_TRUE(gold.activeSelf());
  EXPECT_EQ(control->m_loop, 0);
  for (int step = 0; step < 8; ++step) {
    engine.StepFrames(12);  // one loop of the gold animation
    int shown = 0;
    for (const char* digit : {"num_0", "num_1", "num_2"}) {
      const std::string& sprite = gold.Find(digit)->GetComponent<engine::SpriteRenderer>()->sprite;
      shown = shown * 10 + std::stoi(sprite.substr(8));
    }
    EXPECT_GE(shown, 100);
    EXPECT_LE(shown, 290);
    EXPECT_EQ(shown % 10, 0);
  }
  // Three more loops cover the win and its payment; the object hides again once its queue is
  // empty.
  engine.StepFrames(12 * 3);
  EXPECT_FALSE(gold.activeSelf());
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + 12 * 40 * 2);
  EXPECT_TRUE(control->m_targetScore.empty());
  GoldController::runActionEffect(9, 12, 3, 2);  // another seat value does nothing
}

TEST_F(ScoreEffects, TheMoneyBackEffectIsParkedOutsideTheScreenAndNeverShows) {
  LoadFieldWithPlayState();
  GameUpdate& play = GameUpdate::Instance();
  ASSERT_TRUE(play.moneyBack);
  // Both handles are dereferenced below, so a missing one must end the test here.
  ASSERT_TRUE(play.moneyBackCtrl);
  engine.StepFrames(60);
  EXPECT_EQ(play.moneyBackCtrl->state, moneyBackController::done);
  EXPECT_TRUE(play.moneyBackCtrl->IsOutOfScreen());
  // The effect's target is the score label of the lower left seat, even though it never flies
  // there.
  const engine::Vector3 label = engine.Find("DownLeft/gunBar/txtScore")->position();
  EXPECT_FLOAT_EQ(play.moneyBackCtrl->endPos.x, label.x);
  EXPECT_FLOAT_EQ(play.moneyBackCtrl->endPos.y, label.y);
}

TEST_F(ScoreEffects, ASpriteDigitSeatScoreShowsItsDigitsAndStepsLeftWhileItIsSmall) {
  engine::GameObject& display = engine.activeScene().CreateObject("seatScore");
  // The display finds its digits by child name, so the hand-built object needs one renderer for
  // each name in NumberName.
  for (std::string_view name : LevelControllder::NumberName) {
    engine.activeScene().CreateObject(std::string(name), &display).AddComponent<engine::SpriteRenderer>();
  }
  auto& score = display.AddComponent<PlayerScoreController>();
  engine.Step();
  const std::vector<std::string>& d = PrefabManager::Instance().ScoreNumSprite;
  ASSERT_GE(d.size(), 10u);
  auto shown = [&] {
    std::vector<std::string> slots;
    for (std::string_view name : LevelControllder::NumberName) {
      auto* r = display.Find(name)->GetComponent<engine::SpriteRenderer>();
      slots.push_back(r->enabled() ? r->sprite : "-");
    }
    return slots;
  };

  score.setScore(305);
  EXPECT_EQ(shown(), (std::vector<std::string>{d[5], d[0], d[3], "-", "-", "-", "-"}));
  // Setting the small number 305 moves the display 0.2 to the left. The same value is expected
  // after 1234567, which shows that the large number added no further step.
  EXPECT_NEAR(display.position().x, -0.2f, 1e-6f);
  score.setScore(0);  // changes nothing
  EXPECT_EQ(score.m_num, 305);
  EXPECT_EQ(shown(), (std::vector<std::string>{d[5], d[0], d[3], "-", "-", "-", "-"}));
  score.setScore(1234567);  // too large to step left
  EXPECT_EQ(shown(), (std::vector<std::string>{d[7], d[6], d[5], d[4], d[3], d[2], d[1]}));
  EXPECT_NEAR(display.position().x, -0.2f, 1e-6f);
  score.setScore(-5);  // no digit
  EXPECT_EQ(shown(), (std::vector<std::string>(7, "-")));
}

}  // namespace
