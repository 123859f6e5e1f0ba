#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cannon_field.h"
#include "content/event_templates.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/background_controller.h"
#include "play/fairy_char_than_tai_ctrl.h"
#include "play/fish_controller.h"
#include "play/gold_controller.h"
#include "play/level_controllder.h"
#include "play/player_text_score_controller.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "screens/gui_controller.h"

namespace {

using cannon_field::Field;

// The wealth-god and dragon events on the cannon field with the play state at work: the user sits
// at seat 0, no herd enters, and the fish are the test's own.
class SeaEvents : public Field {
 public:
  void SetUp() override {
    Field::SetUp();
    LoadFieldWithPlayState();
    Constant::isUsingNewFeature = true;
    // The sea is the test's own.
    for (engine::GameObject* fish : engine.FindGameObjectsWithTag("Fish")) engine.activeScene().Destroy(*fish);
    play().m_fishArray.clear();
  }
  GameUpdate& play() { return GameUpdate::Instance(); }
  FairyChar_ThanTaiCtrl& character() { return *play().thantaiCtrl; }
  // A started fish of `type` with `score` at the world point (x, y), listed as the spawner lists it.
  // The frame that starts it runs the events too, which may already take and destroy it: the
  // handle then reads as empty.
  engine::Ref<FishController> Fish(int type, int score, float x, float y = 0.0f) {
    HerdFishController herd(engine);
    engine::GameObject* object = herd.InitFish(type);
    engine::Ref<FishController> fish = object->GetComponent<FishController>()->ref<FishController>();
    fish->Init(x, y, 1, 0, false, HerdFishController::HurtColor(type));
    fish->body.type = type;
    engine.Step();
    if (fish) {
      fish->body.score = score;
      fish->body.hp = 1000;
    }
    return fish;
  }
  // The fish is on the sea and not dying (a destroyed fish is not alive).
  static bool Alive(const engine::Ref<FishController>& fish) { return fish && fish->IsAlive(); }
  int Count(const char* name) {
    int n = 0;
    for (engine::GameObject* object : cannon_field::AllObjects(engine)) {
      n += object->name() == name && !object->destroyMarked() ? 1 : 0;
    }
    return n;
  }
  bool Shown(const char* name) {
    engine::GameObject* object = engine.Find(name);
    auto* sprite = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->enabled();
  }
  // The pop-ups alive now, by the number they show.
  std::vector<int> PopUps() {
    std::vector<int> numbers;
    for (engine::GameObject* object : cannon_field::AllObjects(engine)) {
      if (auto* popup = object->GetComponent<ScoreEffectController>(); popup && !object->destroyMarked()) {
        numbers.push_back(popup->m_num);
      }
    }
    return numbers;
  }
};

TEST_F(SeaEvents, TheWealthGodWalksInKillsTheOldestFishEveryFewFramesPaysItsSeatAndWalksOut) {
  Constant::SetScoreUser(1000);
  // Oldest first: a big fish (never taken), an off-screen fish, then three ordinary ones.
  const engine::Ref<FishController> big = Fish(15, 500, -3.0f);
  const engine::Ref<FishController> away = Fish(2, 10, -40.0f);  // the sea may drop it at once
  const engine::Ref<FishController> first = Fish(3, 10, -1.0f);
  const engine::Ref<FishController> second = Fish(4, 20, 1.0f);
  const engine::Ref<FishController> third = Fish(5, 30, 3.0f, 2.0f);
  ASSERT_TRUE(big && first && second && third);
  const std::int32_t got_fish = Constant::m_ScoreGotFish;

  play().ChangeToSpecialFishDie(2, 2, 0, 1);  // gun 2 (x30), a full-power kill
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::thantai);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_specialFishDie);
  EXPECT_EQ(Count("MoneyFalling"), 1);
  EXPECT_FLOAT_EQ(character().gameObject().position().x, -10.0f);

  // The walk in: 200 frames of 0.05, and nothing dies meanwhile.
  engine.StepFrames(199);
  EXPECT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_MoveToMidScreen);
  EXPECT_TRUE(Alive(first));
  engine.Step();
  EXPECT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_ShowCoin);
  EXPECT_TRUE(engine.Find("thantai/coin5")->GetComponent<engine::SpriteRenderer>()->enabled());

  // The first kill at once, then one each time more than 0.15 s has passed.
  engine.Step();
  EXPECT_FALSE(Alive(first));
  EXPECT_TRUE(Alive(second));
  int frames = 0;
  while (Alive(second) && frames < 30) {
    engine.Step();
    ++frames;
  }
  EXPECT_GE(frames, 9);
  EXPECT_LE(frames, 10);
  engine.StepFrames(12);
  EXPECT_FALSE(Alive(third));
  EXPECT_TRUE(Alive(big));
  if (away) {  // off screen: never taken
    EXPECT_TRUE(away->IsAlive());
  }

  // Every kill paid the killer's seat with its gun and bonus 1, as a wealth-god kill.
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + (10 + 20 + 30) * 30);
  EXPECT_EQ(Constant::m_ScoreGotFish, got_fish);
  EXPECT_EQ(play().SpecialFishDie_totalScore, 60 * 30);

  // The dying and the off-screen fish keep the phase going until they are gone.
  EXPECT_TRUE(play().m_isSpecialFishDie);
  if (away) engine.activeScene().Destroy(away->gameObject());
  for (int i = 0; i < 400 && play().m_isSpecialFishDie; ++i) engine.Step();
  EXPECT_FALSE(play().m_isSpecialFishDie);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_gameplay);
  EXPECT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_MoveToEdgeScreen);
  EXPECT_EQ(PopUps(), std::vector<int>{1800});
  // Herds still wait: the event holds the slot until the character has left.
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::thantai);
  for (int i = 0; i < 400 && play().m_specialEvent != GameUpdate::SpecialEvent::none; ++i) engine.Step();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
  engine.Step();
  EXPECT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_Idle);
  EXPECT_FALSE(character().gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(Count("MoneyFalling"), 0);
}

TEST_F(SeaEvents, TheKillPhaseEndsAfterTenSecondsOrWithNoOrdinaryFishAndPaysAComputerSeat) {
  struct Case {
    const char* name;
    std::vector<int> types;  // fish on screen when the character arrives
    int kills;
  };
  const Case cases[] = {
      {"only big fish: ends at the first check", {14, 16, 17}, 0},
      {"an empty sea", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    float x = -4.0f;
    for (int type : c.types) Fish(type, 100, x += 2.0f);
    play().ChangeToSpecialFishDie(0, 1, 2, 1);
    engine.StepFrames(200);
    ASSERT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_ShowCoin);
    engine.Step();
    EXPECT_FALSE(play().m_isSpecialFishDie);
    EXPECT_EQ(Constant::GetScoreByShooter(2), 0);
    EXPECT_EQ(PopUps(), std::vector<int>{0});
  }

  // Ten seconds: fish that keep coming are killed until the time is up.
  FreshWorld();
  Constant::m_ScoreTopLeft = 0;
  play().ChangeToSpecialFishDie(1, 1, 2, 1);
  engine.StepFrames(200);
  int made = 0;
  for (int frame = 0; frame < 11 * 60 && play().m_isSpecialFishDie; ++frame) {
    if (frame % 5 == 0) {
      Fish(1, 10, -6.0f + static_cast<float>(made % 12));
      ++made;
    }
    engine.Step();
  }
  EXPECT_FALSE(play().m_isSpecialFishDie);
  const float phase = engine.time().time() - play().fairyCharBeginActionTime;
  EXPECT_GT(phase, 10.0f);
  EXPECT_LT(phase, 10.5f);
  // About one kill every 0.15 s for 10 s, each 10 x 20, to the computer seat.
  EXPECT_GT(Constant::m_ScoreTopLeft, 55 * 200);
  EXPECT_LE(Constant::m_ScoreTopLeft, 67 * 200);
}

TEST_F(SeaEvents, TheWealthGodSoundFollowsTheSoundSwitch) {
  auto* sound = engine.Find("SoundManager")->GetComponent<engine::AudioSource>();
  for (int off : {0, 1}) {
    SCOPED_TRACE(off);
    FreshWorld();
    sound = engine.Find("SoundManager")->GetComponent<engine::AudioSource>();
    StorageLocal::setInt(StorageLocal::sound, off);
    play().ChangeToSpecialFishDie(0, 1, 0, 1);
    engine.StepFrames(201);
    const std::vector<std::string> played = Played(*sound);
    EXPECT_EQ(played.empty(), off == 1);
  }
}

TEST_F(SeaEvents, TheWealthGodsEntranceSaysItsArrivalFromItsAnimationWhileTheSoundIsOn) {
  for (int off : {0, 1}) {
    SCOPED_TRACE(off);
    FreshWorld();
    auto* sound = engine.Find("SoundManager")->GetComponent<engine::AudioSource>();
    StorageLocal::setInt(StorageLocal::sound, off);
    play().ChangeToSpecialFishDie(0, 1, 0, 1);
    auto voices = [&] {
      const std::vector<std::string> played = Played(*sound);
      return std::count(played.begin(), played.end(), std::string("sound/thantaiden"));
    };
    // Not at the start: the event's own sound plays first.
    engine.StepFrames(10);
    EXPECT_EQ(voices(), 0);
    // During the walk in, once.
    engine.StepFrames(static_cast<int>(60.0f * content::kThanTaiVoiceAt));
    EXPECT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_MoveToMidScreen);
    EXPECT_EQ(voices(), off == 1 ? 0 : 1);
    engine.StepFrames(300);
    EXPECT_EQ(voices(), off == 1 ? 0 : 1);
  }
}

TEST_F(SeaEvents, TheDragonCounterTakesTapsForSixSecondsThenARollingScorePaysIt) {
  Constant::SetScoreUser(1000);
  play().m_shooterKillDragon = 0;
  play().m_typeGunKillDragon = 3;  // x40
  play().m_timeBunus = 2;
  BackgroundController::SetShake(5.0f, true);
  play().DragonAppear();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::dragon);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_dragonFishDie);
  EXPECT_EQ(ShownDigits("dragonScore"), "5");
  EXPECT_TRUE(Shown("dragonScore"));
  EXPECT_TRUE(Shown("icon-touch"));
  const engine::Vector3 gold = GoldController::GoldObject(0)->position();
  EXPECT_FLOAT_EQ(engine.Find("icon-touch")->position().x, gold.x);

  // The user's taps: every quarter second while held.
  Hold();
  engine.StepFrames(61);
  Release();
  const int counter = play().m_dragonClick;
  EXPECT_GE(counter, 5 + 4 * 5);
  EXPECT_EQ(ShownDigits("dragonScore"), std::to_string(counter));
  EXPECT_EQ(LiveBullets(0), 0u);

  for (int i = 0; i < 6 * 60 && play().m_specialEvent == GameUpdate::SpecialEvent::dragon; ++i) engine.Step();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_gameplay);
  EXPECT_EQ(play().m_dragonClick, 5);
  EXPECT_FALSE(Shown("dragonScore"));
  EXPECT_FALSE(Shown("icon-touch"));
  EXPECT_FALSE(BackgroundController::isLooping);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000);  // the pay comes with the rolling score
  const std::int32_t got_fish = Constant::m_ScoreGotFish;
  engine.StepFrames(3 * 60);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000 + counter * 2 * 40);
  EXPECT_EQ(Constant::m_ScoreGotFish, got_fish + counter * 2 * 40);  // kind FishDied
}

TEST_F(SeaEvents, WithoutTapsTheDragonPaysFiveTimesBonusAndGun) {
  play().m_shooterKillDragon = 3;
  play().m_typeGunKillDragon = 0;  // x10
  play().m_timeBunus = 1;
  play().DragonAppear();
  engine.StepFrames(6 * 60 + 4 * 60);
  EXPECT_EQ(Constant::m_ScoreTopRight, 50);
}

TEST_F(SeaEvents, AKillEventDuringABossHandsTheSlotBackToTheBoss) {
  // The frozen mermaid is on screen (its handle is what counts).
  engine::GameObject& mermaid = engine.activeScene().CreateObject("qeto_fish16");
  play().frozenMermaid = mermaid.ref();
  play().m_specialEvent = GameUpdate::SpecialEvent::frozen_mermaid;

  play().m_shooterKillDragon = 1;
  play().DragonAppear();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::dragon);
  engine.StepFrames(6 * 60 + 2);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::frozen_mermaid);

  play().ChangeToSpecialFishDie(0, 1, 1, 1);
  // A second grant before the first effect has gone leaves one falling-money effect.
  play().ChangeToSpecialFishDie(0, 1, 1, 1);
  EXPECT_EQ(Count("MoneyFalling"), 1);
  for (int i = 0; i < 1200 && character().GetState() != FairyChar_ThanTaiCtrl::FairyChar_Idle; ++i) engine.Step();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::frozen_mermaid);
  // No second mermaid while the first lives.
  EXPECT_TRUE(play().isHaveSpecialEvent());

  // Once the boss is gone an ending event frees the slot.
  engine.activeScene().Destroy(mermaid);
  engine.Step();
  play().m_shooterKillDragon = 1;
  play().DragonAppear();
  engine.StepFrames(6 * 60 + 2);
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::none);
}

TEST_F(SeaEvents, ADragonKilledWhileTheWealthGodWalksOutKeepsItsEvent) {
  play().ChangeToSpecialFishDie(0, 1, 0, 1);
  engine.StepFrames(202);  // no fish: the kill phase ends at once and the walk out begins
  ASSERT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_MoveToEdgeScreen);
  play().m_shooterKillDragon = 0;
  play().DragonAppear();
  for (int i = 0; i < 400 && character().GetState() != FairyChar_ThanTaiCtrl::FairyChar_Idle; ++i) engine.Step();
  EXPECT_EQ(play().m_specialEvent, GameUpdate::SpecialEvent::dragon);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_dragonFishDie);
}

// ---- Displays ----

class SeatDisplays : public Field {};

TEST_F(SeatDisplays, TheDigitDisplayShowsItsNumberKeepsItOnZeroAndStaysInsideSevenSlots) {
  LoadField(0);
  LevelControllder& digits = *LevelControllder::Of(engine.Find("dragonScore"));
  struct Step {
    int number;
    const char* shown;
  };
  const Step steps[] = {{305, "305"}, {7, "7"}, {0, "7"}, {99, "99"}, {-4, ""}, {12345678, "999"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.number);
    digits.m_num = s.number;
    digits.UpdateSprite();
    EXPECT_EQ(ShownDigits("dragonScore"), s.shown);  // the counter has three slots
    EXPECT_EQ(digits.m_num, s.number == 0 ? 0 : 0);
  }
  // The level badge has all seven.
  ASSERT_TRUE(::PlayerController::level);
  LevelControllder& badge = *LevelControllder::Of(::PlayerController::level.get());
  badge.SetNumber(12345678);
  std::string shown;
  for (std::size_t i = LevelControllder::NumberName.size(); i-- > 0;) {
    auto* sprite = ::PlayerController::level->Find(LevelControllder::NumberName[i])->GetComponent<engine::SpriteRenderer>();
    if (sprite->enabled()) shown += sprite->sprite.back();
  }
  EXPECT_EQ(shown, "9999999");
}

TEST_F(SeatDisplays, ASeatLabelGrowsOnAJumpOfFiftyAndRestsAgain) {
  LoadField(0);
  engine::GameObject* label = engine.Find("TopLeft/gunBar/txtScore");
  ASSERT_NE(label, nullptr);
  auto& grows = *label->GetComponent<PlayerTextScoreController>();
  auto& text = *label->GetComponent<engine::TextMesh>();
  EXPECT_FLOAT_EQ(label->localScale().x, 0.4f);
  struct Case {
    int from, to;
    bool grows;
  };
  const Case cases[] = {{100, 149, false}, {100, 40, false}, {100, 150, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    grows.m_scoreEffect = 0;
    grows.curr_score = c.from;
    grows.setScore(c.to);
    EXPECT_EQ(text.text, std::to_string(c.to));
    EXPECT_EQ(grows.m_scoreEffect, c.grows ? 1 : 0);
  }
  engine.StepFrames(29);
  EXPECT_LT(label->localScale().x, 1.0f);
  EXPECT_EQ(text.color.b, 0.0f);  // yellow while it grows
  engine.StepFrames(2);
  EXPECT_EQ(grows.m_scoreEffect, 2);
  engine.StepFrames(40);
  EXPECT_EQ(grows.m_scoreEffect, 0);
  EXPECT_FLOAT_EQ(label->localScale().x, 0.4f);
  EXPECT_EQ(text.color.b, 1.0f);
  // The ledger drives the label through the interface.
  Constant::m_ScoreTopLeft = 0;
  GuiController::ScoreUpdateOnGui(*engine.Find("TopLeft"), 5000);
  EXPECT_EQ(text.text, "5000");
}

TEST_F(SeatDisplays, TwoLevelUpsBeforeTheFirstFireworksEndPayEachItsOwnBonus) {
  LoadField(0);
  Constant::m_UserType = "user";
  Constant::m_LevelUpBonus = 1000;
  Constant::m_LevelUpDelta = 500;  // level 1 pays 1000, level 2 pays 1500
  GiveBalance(5000000);
  Constant::ChangeScoreByShooter(0, -600000, Constant::ShootBullet);  // passes level 1
  engine.StepFrames(30);
  Constant::ChangeScoreByShooter(0, -700000, Constant::ShootBullet);  // passes level 2
  EXPECT_EQ(Constant::GetCurrentLevel(), 3);
  const std::int32_t before = ::PlayerController::getPlayerScore();
  engine.StepFrames(6 * 60);
  EXPECT_EQ(::PlayerController::getPlayerScore(), before + 1000 + 1500);
  for (engine::GameObject* object : cannon_field::AllObjects(engine)) EXPECT_NE(object->name(), "fireWorks");
}

TEST_F(SeatDisplays, FireworksWithNoBonusBurnOutWithoutAPopUp) {
  LoadField(0);
  GiveBalance(1000);
  ::PlayerController::FireWorksAppear();
  engine.StepFrames(4 * 60);
  EXPECT_EQ(::PlayerController::getPlayerScore(), 1000);
  for (engine::GameObject* object : cannon_field::AllObjects(engine)) {
    EXPECT_NE(object->name(), "fireWorks");
    EXPECT_EQ(object->GetComponent<ScoreEffectController>(), nullptr);
  }
}

}  // namespace

namespace {

TEST_F(SeaEvents, ThePlayIsPausedForTheWealthGodOnlyWhileItsCharacterActs) {
  EXPECT_FALSE(play().IsPauseGameForThantaiAppear());  // idle until an event
  play().ChangeToSpecialFishDie(2, 1, 0, 1);
  engine.Step();
  EXPECT_TRUE(play().IsPauseGameForThantaiAppear());
  for (int i = 0; i < 60 * 60 && character().GetState() != FairyChar_ThanTaiCtrl::FairyChar_Idle; ++i) engine.Step();
  ASSERT_EQ(character().GetState(), FairyChar_ThanTaiCtrl::FairyChar_Idle);
  EXPECT_FALSE(play().IsPauseGameForThantaiAppear());
  play().thantaiCtrl.reset();
  EXPECT_FALSE(play().IsPauseGameForThantaiAppear());
}

}  // namespace
