#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/ports.h"
#include "engine/audio_source.h"
#include "fish_world_fixture.h"
#include "tests/support/test_world.h"

namespace {

class SoundManagerTest : public FishWorld {
 protected:
  void SetUp() override {
    FishWorld::SetUp();
    manager = engine.Find("SoundManager")->GetComponent<SoundManagerCtrl>();
    source = engine.Find("SoundManager")->GetComponent<engine::AudioSource>();
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const auto& p : source->played()) clips.push_back(p.clip);
    return clips;
  }
  // Lets the playing clip end.
  void Silence() {
    for (int i = 0; i < 600 && source->isPlaying(); ++i) engine.Step();
  }
  SoundManagerCtrl* manager = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(SoundManagerTest, OneSourcePlaysEverySoundAndTheCheckSkipsWhileItPlays) {
  ASSERT_TRUE(manager->m_audio);
  EXPECT_EQ(manager->m_audio.get(), source);
  EXPECT_EQ(manager->m_audioSpinSound.get(), source);
  manager->PlaySound(SoundManagerCtrl::gold);
  EXPECT_TRUE(source->isPlaying());
  manager->PlaySound(SoundManagerCtrl::boom);  // checked: skipped while gold plays
  manager->PlaySound(SoundManagerCtrl::boom, false);  // unchecked: replaces it
  EXPECT_EQ(Played(), (std::vector<std::string>{"sound/gold", "sound/boom"}));
  EXPECT_EQ(source->clip, "sound/boom");
  // StopSound stops whatever plays, setting the named clip.
  manager->StopSound(SoundManagerCtrl::waiting_bomb);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip, "sound/waiting_bomb");
  manager->StopSound(SoundManagerCtrl::gold);  // nothing plays: nothing changes
  EXPECT_EQ(source->clip, "sound/waiting_bomb");
  manager->PlaySound(static_cast<SoundManagerCtrl::SoundName>(11), false);
  manager->PlaySound(static_cast<SoundManagerCtrl::SoundName>(-1), false);
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundManagerTest, BossVoicesWaitForSilenceAndTheSecondArtSet) {
  struct Case {
    int artSet;
    bool busy;
    bool plays;
  };
  const Case cases[] = {{1, false, true}, {1, true, false}, {0, false, false}, {2, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.artSet * 10 + c.busy);
    FreshWorld();
    Constant::m_TypeFishData = c.artSet;
    if (c.busy) manager->PlaySound(SoundManagerCtrl::gold);
    const std::size_t before = Played().size();
    engine.random().Script({1, 0, 0, 0});
    manager->PlayRandomSoundBossAppear();
    if (c.plays) {
      ASSERT_EQ(Played().size(), before + 1);
      EXPECT_EQ(Played().back(), "sound/boss_appear2");
      Silence();
      manager->PlayRandomSoundBossDie();
      manager->PlayRandomTienCaDie();  // the source is busy with the boss's death
      EXPECT_EQ(Played().back(), "sound/boss_die1");
      Silence();
      manager->PlayRandomTienCaAppear();
      EXPECT_EQ(Played().back(), "sound/tienca_appear1");
    } else {
      EXPECT_EQ(Played().size(), before);
    }
  }
}

TEST_F(SoundManagerTest, LuckyMoneyVoicesAreTheFirstThreeNeverTheFourth) {
  std::set<std::string> heard;
  for (int i = 0; i < 200; ++i) {
    manager->PlayRandomLixiSound();  // no playing check: each call plays
    heard.insert(Played().back());
  }
  EXPECT_EQ(heard, (std::set<std::string>{"sound/lixi1", "sound/lixi2", "sound/lixi3"}));
  EXPECT_EQ(Played().size(), 200u);
  manager->PlaySoundSpin();
  EXPECT_EQ(Played().back(), "sound/spin");
  manager->PlaySoundDone();
  EXPECT_EQ(Played().back(), "sound/spin_done");
  manager->OnAnimationEvent("PlaySoundThanTai");
  EXPECT_EQ(Played().back(), "sound/thantaiden");
}

TEST_F(SoundManagerTest, ThePlayStatesWrappersAddTheSoundSwitchAndAlwaysCheck) {
  GameUpdate& play = GameUpdate::Instance();
  play.PlaySound(SoundManagerCtrl::gold);
  play.PlaySound(SoundManagerCtrl::boom, false);  // the wrapper checks whatever it is asked
  EXPECT_EQ(Played(), std::vector<std::string>{"sound/gold"});
  Silence();
  StorageLocal::setInt(StorageLocal::sound, 1);  // the user's switch: off
  play.PlaySound(SoundManagerCtrl::boom);
  play.PlayRandomLixiSound();
  play.PlayRandomSoundBossAppear();
  play.PlaySoundSpin();
  EXPECT_EQ(Played().size(), 1u);
  // The wealth-god start sound goes to the manager directly and ignores the switch.
  manager->PlaySound(SoundManagerCtrl::thantai);
  EXPECT_EQ(Played().back(), "sound/thantai");
  StorageLocal::setInt(StorageLocal::sound, 2);
  play.StopSound(SoundManagerCtrl::thantai);
  EXPECT_FALSE(source->isPlaying());
  play.PlaySoundDone();
  EXPECT_EQ(Played().back(), "sound/spin_done");

  // Without a sound manager the wrappers do nothing.
  play.m_SoundManagerCtrl = engine::Ref<SoundManagerCtrl>();
  Silence();
  play.PlaySound(SoundManagerCtrl::gold);
  play.PlayRandomTienCaDie();
  EXPECT_EQ(Played().back(), "sound/spin_done");
}

// The background music needs the play scene, whose start gives the play state its engine.
class SoundManagerMusic : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    content::RegisterContent(engine);
    engine.random().Script({0});  // first in the room
    engine.LoadScene("game");
    engine.Step();
  }
  // The music objects playing now.
  std::vector<std::string> Playing() {
    std::vector<std::string> names;
    for (engine::GameObject* music : engine.FindGameObjectsWithTag("music")) {
      if (music->GetComponent<engine::AudioSource>()->isPlaying()) names.push_back(music->name());
    }
    return names;
  }
};

TEST_F(SoundManagerMusic, TheMusicIsNeverTheSameTwiceInARow) {
  // The start already chose one, other than the initial 1.
  EXPECT_NE(GameUpdate::m_currentMusic, 1);
  EXPECT_EQ(Playing(), std::vector<std::string>{"gamebg" + std::to_string(GameUpdate::m_currentMusic)});
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) {
    const int last = GameUpdate::m_currentMusic;
    GameUpdate::Instance().changeMusic();
    EXPECT_NE(GameUpdate::m_currentMusic, last);
    EXPECT_GE(GameUpdate::m_currentMusic, 1);
    EXPECT_LE(GameUpdate::m_currentMusic, 4);
    EXPECT_EQ(Playing(), std::vector<std::string>{"gamebg" + std::to_string(GameUpdate::m_currentMusic)});
    seen.insert(GameUpdate::m_currentMusic);
  }
  EXPECT_EQ(seen.size(), 4u);
  // A scripted repeat of the last one is drawn again.
  const int last = GameUpdate::m_currentMusic;
  engine.random().Script({last, last, last % 4 + 1});
  GameUpdate::Instance().changeMusic();
  EXPECT_EQ(GameUpdate::m_currentMusic, last % 4 + 1);
}

TEST_F(SoundManagerMusic, TheMusicSwitchAndFullPowerMode) {
  GameUpdate& play = GameUpdate::Instance();
  StorageLocal::setInt(StorageLocal::music, 1);  // switched off during play: silence at once
  play.changeMusic();
  EXPECT_TRUE(Playing().empty());
  const int last = GameUpdate::m_currentMusic;
  StorageLocal::setInt(StorageLocal::music, 2);  // on again: another music than the last
  play.changeMusic();
  ASSERT_EQ(Playing().size(), 1u);
  EXPECT_NE(GameUpdate::m_currentMusic, last);

  play.ChangeFullPowerModeForShooter(2, true);
  play.changeMusic("x2Music");
  EXPECT_EQ(Playing(), std::vector<std::string>{"x2Music"});
  const int during = GameUpdate::m_currentMusic;
  play.changeMusic();  // any seat in full-power mode keeps its music
  EXPECT_EQ(Playing(), std::vector<std::string>{"x2Music"});
  EXPECT_EQ(GameUpdate::m_currentMusic, during);
  play.ChangeFullPowerModeForShooter(2, false);
  play.changeMusic();
  ASSERT_EQ(Playing().size(), 1u);
  EXPECT_NE(Playing()[0], "x2Music");

  play.StopAllMusic();
  EXPECT_TRUE(Playing().empty());
  StorageLocal::setInt(StorageLocal::music, 1);
  play.changeMusic("x2Music");
  EXPECT_TRUE(Playing().empty());
}

}  // namespace
