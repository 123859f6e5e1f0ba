#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cannon_field.h"
#include "engine/image.h"
#include "engine/sprite_renderer.h"
#include "play/power_ctrl.h"

namespace {

class PowerGauge : public cannon_field::Field {
 public:
  void SetUp() override {
    Field::SetUp();
    Constant::isUsingNewFeature = true;
    LoadFieldWithPlayState();
  }
  PowerCtrl& Gauge(const char* block) { return *engine.Find(std::string(block) + "/Power")->GetComponent<PowerCtrl>(); }
  bool Badge(const char* block) {
    return engine.Find(std::string(block) + "/Power/num_3")->GetComponent<engine::SpriteRenderer>()->enabled();
  }
  engine::AudioSource& Music(const char* name) { return *engine.Find(name)->GetComponent<engine::AudioSource>(); }
  // Fills a gauge to full power with no drain.
  void Fill(PowerCtrl& gauge) {
    for (int i = 0; i < 201 && !gauge.isFullPower; ++i) gauge.IncreasePower(500.0f / 100000.0f);
  }
};

TEST_F(PowerGauge, ShotsFillTheGaugeInThirtyTwoBitStepsToFullPower) {
  struct Case {
    int gun;
    int shots;  // from empty to full, without drain
  };
  const Case cases[] = {{13, 201}, {9, 1001}, {0, 10000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gun);
    PowerCtrl& gauge = Gauge("DownLeft");
    gauge.EndFullPowerMode();
    gauge.SetAmount(0.0f);
    const float step = static_cast<float>(Constant::timeCoinCost[static_cast<std::size_t>(c.gun)]) / 100000.0f;
    int shots = 0;
    while (!gauge.isFullPower && shots < 20000) {
      gauge.IncreasePower(step);
      ++shots;
    }
    EXPECT_EQ(shots, c.shots);
    EXPECT_FLOAT_EQ(gauge.fill(), 1.0f);
  }
}

TEST_F(PowerGauge, FullPowerShowsTheBadgeSetsTheSeatsFlagAndPlaysTheFullPowerMusic) {
  PowerCtrl& gauge = Gauge("DownRight");
  gauge.m_shooter = 1;
  Fill(gauge);
  EXPECT_TRUE(gauge.isFullPower);
  EXPECT_TRUE(Badge("DownRight"));
  EXPECT_TRUE(GameUpdate::Instance().m_isFullPowerMode[1]);
  EXPECT_TRUE(GameUpdate::Instance().isFullPowerMode());
  EXPECT_EQ(Played(Music("x2Music")), std::vector<std::string>{"music/x2Music"});

  // A shot in full power changes nothing.
  gauge.SetAmount(0.5f);
  gauge.IncreasePower(0.1f);
  EXPECT_FLOAT_EQ(gauge.fill(), 0.5f);
}

TEST_F(PowerGauge, WithMusicOffFullPowerStaysSilent) {
  StorageLocal::setInt(StorageLocal::music, 1);
  Fill(Gauge("DownLeft"));
  EXPECT_TRUE(Gauge("DownLeft").isFullPower);
  EXPECT_TRUE(Played(Music("x2Music")).empty());
}

TEST_F(PowerGauge, AFullGaugeDrainsInAHundredTwentyFiveTicksThenTheModeEnds) {
  PowerCtrl& gauge = Gauge("DownLeft");
  Fill(gauge);
  engine.StepFrames(6 * 124);  // 124 ticks of 0.1 s
  EXPECT_TRUE(gauge.isFullPower);
  EXPECT_GT(gauge.fill(), 0.0f);
  engine.StepFrames(12);
  EXPECT_FALSE(gauge.isFullPower);
  EXPECT_FALSE(Badge("DownLeft"));
  EXPECT_FALSE(GameUpdate::Instance().m_isFullPowerMode[0]);
  EXPECT_FLOAT_EQ(gauge.fill(), 0.0f);
}

TEST_F(PowerGauge, TheNormalMusicReturnsOnlyWhenTheLastSeatLeavesFullPower) {
  PowerCtrl& first = Gauge("DownLeft");
  PowerCtrl& second = Gauge("TopRight");
  second.m_shooter = 3;
  Fill(first);
  engine.StepFrames(6 * 50);
  Fill(second);
  auto normal_plays = [&] {
    std::size_t n = 0;
    for (const char* name : {"gamebg1", "gamebg2", "gamebg3", "gamebg4"}) n += Music(name).played().size();
    return n;
  };
  const std::size_t before = normal_plays();
  engine.StepFrames(6 * 80);  // the first gauge is empty, the second still full
  EXPECT_FALSE(first.isFullPower);
  EXPECT_TRUE(second.isFullPower);
  EXPECT_EQ(normal_plays(), before);
  EXPECT_TRUE(Music("x2Music").isPlaying());
  engine.StepFrames(6 * 60);
  EXPECT_FALSE(second.isFullPower);
  EXPECT_EQ(normal_plays(), before + 1);
}

TEST_F(PowerGauge, FillNeverLeavesZeroToOne) {
  PowerCtrl& gauge = Gauge("DownLeft");
  gauge.SetAmount(0.0005f);
  gauge.decreaseAmount = 0.001f;
  engine.StepFrames(7);
  EXPECT_FLOAT_EQ(gauge.fill(), 0.0f);
  gauge.SetAmount(3.0f);
  EXPECT_FLOAT_EQ(gauge.fill(), 1.0f);
  gauge.SetAmount(-2.0f);
  EXPECT_FLOAT_EQ(gauge.fill(), 0.0f);
}

TEST_F(PowerGauge, AReenteredSeatKeepsOneTickAndAHiddenBlockStopsIt) {
  PowerCtrl& gauge = Gauge("TopLeft");
  gauge.decreaseAmount = 0.001f;
  gauge.BeginCalc();
  gauge.BeginCalc();
  gauge.SetAmount(0.5f);
  engine.StepFrames(60);  // ten ticks of one drain each
  EXPECT_NEAR(gauge.fill(), 0.49f, 0.0012f);  // one drain a tick; two ticks would leave 0.48

  engine.Find("TopLeft")->SetActive(false);  // the computer player leaves
  EXPECT_FALSE(gauge.isStart);
  engine.StepFrames(60);
  engine::GameObject* block = engine.activeScene().FindIncludingInactive("TopLeft");
  block->SetActive(true);
  engine.StepFrames(60);
  EXPECT_NEAR(gauge.fill(), 0.49f, 0.0012f);  // one drain a tick; two ticks would leave 0.48  // no tick until the next entry
  gauge.BeginCalc();
  EXPECT_TRUE(gauge.isStart);
  EXPECT_FLOAT_EQ(gauge.fill(), 0.0f);
  gauge.SetAmount(0.5f);
  engine.StepFrames(60);
  EXPECT_NEAR(gauge.fill(), 0.49f, 0.0012f);  // one drain a tick; two ticks would leave 0.48
}

TEST_F(PowerGauge, AGaugeUsedBeforeItsOwnStartIsReady) {
  // A seat block made after the first frame: a computer player shows it and sets the fill at once.
  engine::Scene& scene = engine.activeScene();
  engine::GameObject& block = scene.CreateObject("LateBlock");
  content::BuildSeatCannonParts(scene, block);
  auto* gauge = block.Find("Power")->GetComponent<PowerCtrl>();
  gauge->SetAmount(0.7f);
  EXPECT_FLOAT_EQ(gauge->fill(), 0.7f);
  EXPECT_TRUE(gauge->isStart);
  engine.Step();  // its own start does not empty it again
  EXPECT_FLOAT_EQ(gauge->fill(), 0.7f);
}

TEST_F(PowerGauge, TheCannonFeedsItsGaugeAndFullPowerDoublesItsBulletsBonusTime) {
  GiveBalance(1000000);
  PowerCtrl& gauge = Gauge("DownLeft");
  ASSERT_EQ(cannon().powerCtrl.get(), &gauge);
  gauge.decreaseAmount = 0.5f;  // anything; a shot sets it to 0
  engine.StepFrames(10);
  Hold();
  engine.Step();
  EXPECT_FLOAT_EQ(gauge.decreaseAmount, 0.0f);
  EXPECT_FLOAT_EQ(gauge.fill(), 10.0f / 100000.0f);
  ASSERT_EQ(LiveBullets(0), 1u);
  EXPECT_EQ(bullets(0)[0]->m_bonusTime, 1);

  ::PlayerController::typeGun = 13;
  gauge.SetAmount(0.999f);
  engine.StepFrames(16);
  EXPECT_TRUE(gauge.isFullPower);
  engine.StepFrames(16);
  ASSERT_EQ(LiveBullets(0), 3u);
  EXPECT_EQ(bullets(0)[2]->m_bonusTime, 2);

  // More than 2 s without a shot: the idle drain.
  Release();
  engine.StepFrames(2 * 60 + 10);
  EXPECT_FLOAT_EQ(gauge.decreaseAmount, 0.001f);
}

}  // namespace
