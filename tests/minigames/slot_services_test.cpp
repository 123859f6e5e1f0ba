#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/rect_transform.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_number.h"
#include "minigames/slot/zor_object_pool.h"
#include "minigames/slot/zor_setting.h"
#include "minigames/slot/zor_util.h"
#include "state/storage_local.h"
#include "tests/support/test_world.h"

namespace {

using Zor::IncType;
using Zor::ZorNumber;

// A fresh test world (its preference store in memory, the slot services' statics at their
// defaults) with a template of one object.
class SlotServices : public testsupport::WorldTest {
 protected:
  // Registering the template here gives the pool tests something to copy. The builder creates the
  // object in the scene it is handed and returns a reference to it.
  void SetUp() override {
    engine.resources().RegisterTemplate("test/piece", [](engine::Scene& scene) -> engine::GameObject& {
      return scene.CreateObject("Piece");
    });
  }
};

TEST(ZorNumberTest, TimeTexts) {
  // Only the two largest units are shown and the rest is cut off, not rounded: 90001 is one day,
  // one hour and one second, and reads "1D 1H". On an exact boundary the lower unit stays as zero,
  // so 3600 gives "1H 0M". Below a minute there is a single unit.
  const std::vector<std::pair<double, std::string>> cases = {
      {90001, "1D 1H"}, {3725, "1H 2M"}, {125, "2M 5S"}, {59, "59S"}, {0, "0S"}, {86400, "1D 0H"}, {3600, "1H 0M"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(ZorNumber(IncType::TIME, "", 0, 1e9, seconds).ToString(), text) << seconds;
  }
  // The one format serves both the current value and the maximum. NONE gives an empty text
  // whatever the value is.
  EXPECT_EQ(ZorNumber(IncType::VALUEwithMAX, "#,##0", 0, 5000, 1234).ToString(), "1,234 / 5,000");
  EXPECT_EQ(ZorNumber(IncType::NONE, "#,##0", 0, 5000, 1234).ToString(), "");
}

TEST(ZorNumberTest, NumberFormats) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  // The edge cases are rounding that carries into a new digit group (999.996 becomes 1,000.00), a
  // half rounded up (1234567.5 becomes 1,234,568), zero padding (5 with "00" becomes 05), a
  // negative value with grouping, and NaN, which reads as 0.
  const std::vector<Case> cases = {
      {1015, "#,##0.00", "1,015.00"}, {975, "#,##0.00", "975.00"},    {0, "#,##0.00", "0.00"},
      {5, "00", "05"},                {300000, "##0,0", "300,000"},   {1234567.5, "#,##0", "1,234,568"},
      {-1234.56, "#,##0.0", "-1,234.6"}, {0.004, "#,##0.00", "0.00"}, {2000, "#,##0", "2,000"},
      {12.5, "#,##0.0", "12.5"},      {NAN, "#,##0", "0"},            {999.996, "#,##0.00", "1,000.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZorNumber::Format(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(ZorNumberTest, CatchUpEndsOnItsClampedTargetAndNotifiesOnce) {
  struct Case {
    double target;
    double end;
    int frames;  // at 60 frames per second
  };
  // The range is 0 to 1e10, so -3 ends on 0 and 2e10 ends on 1e10. The -3 case starts on its
  // clamped target and still takes one update before InChange() turns false.
  for (const Case c : {Case{5, 5, 2}, Case{-3, 0, 1}, Case{1000, 1000, 26}, Case{1e6, 1e6, 92}, Case{2e10, 1e10, 0}}) {
    ZorNumber number(IncType::VALUE, "#,##0", 0, 1e10, 0);
    number.ChangeTo(c.target);
    int frames = 0;
    // The limit of 1000 updates turns a catch-up that never ends into a failed check instead of a
    // hanging test.
    while (number.InChange() && frames < 1000) {
      number.Update(1.0f / 60.0f);
      ++frames;
    }
    // The comparison is exact, so the last update has to land on the target itself and not merely
    // close to it.
    EXPECT_EQ(number.Current(), c.end) << c.target;
    // A frame count of 0 in the table means that the duration is not checked, as for 2e10.
    if (c.frames > 0) {
      EXPECT_EQ(frames, c.frames) << c.target;
    }
  }

  engine::Engine engine;
  engine::GameObject& target = engine.activeScene().CreateObject("Receiver");
  engine::GameObject& parameter = engine.activeScene().CreateObject("Parameter");
  auto& label = target.AddComponent<engine::Text>();
  ZorNumber number(IncType::VALUE, "#,##0.00", 0, 1e10, 1000);
  // Adding the label writes the current value to it at once; no Update has run when the text is
  // checked.
  number.AddUIText(label.ref<engine::Text>());
  EXPECT_EQ(label.text, "1,000.00");
  std::vector<std::string> told;
  number.SetReceiver(target.ref(), "OnWinEnd", parameter.ref(),
                     [&](engine::GameObject* p) { told.push_back(p ? p->name() : "none"); });
  // The target becomes 1000 + 15 = 1015. The 1000 case above ends within 26 updates, so 30 should
  // leave some to spare after the arrival, and the single entry in told shows that these do not
  // notify again.
  number.ChangeDelta(15);
  for (int i = 0; i < 30; ++i) number.Update(1.0f / 60.0f);
  EXPECT_EQ(label.text, "1,015.00");
  EXPECT_EQ(told, (std::vector<std::string>{"Parameter"}));
  EXPECT_EQ(number.receiverFunction(), "OnWinEnd");
}

TEST_F(SlotServices, TheFirstRunWritesTheDefaultsAndALaterRunRestoresThem) {
  {
    engine::GameObject& holder = engine.activeScene().CreateObject("Settings");
    holder.AddComponent<Zor::ZorSetting>();
    EXPECT_TRUE(Zor::ZorSetting::bFirstRun);
    // The fallback of -1 differs from each expected default, so a key that was never written fails
    // the check.
    EXPECT_EQ(prefs.GetInt("MusicVolume", -1), 100);
    EXPECT_EQ(prefs.GetInt("SoundVolume", -1), 100);
    EXPECT_EQ(prefs.GetInt("StageRunCount", -1), 0);
    EXPECT_EQ(prefs.GetInt("ShowInstruction", -1), 100);
    EXPECT_EQ(prefs.GetFloat("Credit", -1), 2000.0f);
    // The player turns the music off and the credit grows; both are saved when the panel goes.
    Zor::ZorSetting::MusicVolume = 0;
    Zor::ZorSetting::Gold.ChangeTo(3500.5);
    // Destruction is deferred, so it takes the Step to remove the panel and trigger the save. One
    // frame is far too short for the shown credit to climb from 2000 to 3500.5, which means that
    // the stored credit is the target and not the number on display.
    engine.Destroy(holder);
    engine.Step();
  }
  EXPECT_EQ(prefs.GetInt("MusicVolume", -1), 0);
  EXPECT_FLOAT_EQ(prefs.GetFloat("Credit", -1), 3500.5f);

  // Puts the statics back to their defaults while the preference store keeps its contents, as a
  // new process would find them. Without this, MusicVolume would still be 0 from the lines above
  // and would prove nothing about loading.
  Zor::ZorSetting::ResetForTests();
  engine::GameObject& again = engine.activeScene().CreateObject("Settings");
  again.AddComponent<Zor::ZorSetting>();
  EXPECT_FALSE(Zor::ZorSetting::bFirstRun);
  EXPECT_EQ(Zor::ZorSetting::MusicVolume, 0);
  EXPECT_EQ(Zor::ZorSetting::SoundVolume, 100);
  // The shown credit runs from 2000 to the stored value.
  EXPECT_EQ(Zor::ZorSetting::Gold.Current(), 2000.0);
  EXPECT_TRUE(Zor::ZorSetting::Gold.InChange());
  engine.StepFrames(60);
  EXPECT_FLOAT_EQ(static_cast<float>(Zor::ZorSetting::Gold.Current()), 3500.5f);
}

TEST_F(SlotServices, AStoredCreditThatCannotBeShownReadsAsTheDefault) {
  // The stored volume of 7 is a valid number, yet it is not kept beside the bad credit: both
  // settings come back as their defaults.
  prefs.SetInt("MusicVolume", 7);
  prefs.SetFloat("Credit", -50.0f);
  engine.activeScene().CreateObject("Settings").AddComponent<Zor::ZorSetting>();
  EXPECT_EQ(Zor::ZorSetting::MusicVolume, 100);
  // Target() is the loaded credit; Current() is only the number on display, which may still be
  // running towards it.
  EXPECT_EQ(Zor::ZorSetting::Gold.Target(), 2000.0);
}

TEST_F(SlotServices, ThePoolReusesItsObjectsAndNeverHandsOneOutTwice) {
  engine::GameObject& holder = engine.activeScene().CreateObject("Pool");
  auto& pool = holder.AddComponent<Zor::ZorObjectPool>();
  pool.AddPoolItem("test/piece", 2);
  // The repeated template is ignored as a whole: the idle count stays 2, not 5 or 7.
  pool.AddPoolItem("test/piece", 5);  // listed once
  EXPECT_EQ(pool.Pools.size(), 1u);
  EXPECT_EQ(pool.idleCount("test/piece"), 2u);
  EXPECT_EQ(&Zor::ZorObjectPool::instance(engine), &pool);

  engine::GameObject& parent = engine.activeScene().CreateObject("Reel");
  engine::GameObject* a = pool.Spawn("test/piece", &parent, {3, 4, 0});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), &parent);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->localPosition().y, 4.0f);
  // Going idle means being switched off and moved under the pool's own object, so it no longer
  // depends on the reel that used it.
  pool.Unspawn(*a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), &holder);
  // Taken back twice, by either form: still one idle entry, and the idle object stays.
  pool.Unspawn(*a, "test/piece");
  pool.Unspawn(*a);
  EXPECT_EQ(pool.idleCount("test/piece"), 2u);
  EXPECT_EQ(a->destroyMarked(), false);

  std::vector<engine::GameObject*> out;
  // Only two objects are idle, so the third and fourth calls have to make new ones. These count as
  // spawned too, and the idle list ends empty.
  for (int i = 0; i < 4; ++i) out.push_back(pool.Spawn("test/piece", &parent));
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (std::size_t j = i + 1; j < out.size(); ++j) EXPECT_NE(out[i], out[j]);
  }
  EXPECT_EQ(pool.spawnedCount(), 4u);

  // An object the pool did not hand out: the two-argument form leaves it, the other destroys it.
  engine::GameObject& stranger = engine.activeScene().CreateObject("Stranger");
  pool.Unspawn(stranger, "test/piece");
  EXPECT_FALSE(stranger.destroyMarked());
  EXPECT_EQ(pool.idleCount("test/piece"), 0u);
  // The mark is visible at once; the object itself would go only with a later Step.
  pool.Unspawn(stranger);
  EXPECT_TRUE(stranger.destroyMarked());
  // Taken back under another template: nothing.
  pool.Unspawn(*out[0], "test/other");
  EXPECT_TRUE(pool.IsSpawned(*out[0]));
}

TEST_F(SlotServices, ThePoolSkipsDestroyedIdleObjectsAndReportsCopiesItMakes) {
  engine::GameObject& holder = engine.activeScene().CreateObject("Pool");
  auto& pool = holder.AddComponent<Zor::ZorObjectPool>();
  pool.CreatePool("test/piece", 2);
  engine::GameObject* a = pool.Spawn("test/piece");
  engine::GameObject* b = pool.Spawn("test/piece");
  pool.Unspawn(*a);
  pool.Unspawn(*b);
  // The object is destroyed while it waits in the pool, and the Step completes that. The pool's
  // entry for it is now stale, and the next Spawn has to pass over it and return b.
  engine.Destroy(*a);
  engine.Step();
  // The setting is global, so its old value is kept and put back once the log checks are done.
  const bool diagnostics = engine::Log::DiagnosticsEnabled();
  engine::Log::SetDiagnosticsEnabled(true);
  engine::LogCapture log;
  EXPECT_EQ(pool.Spawn("test/piece"), b);
  // With b handed out again nothing is idle, so this call makes a copy and logs it under the
  // object's name.
  engine::GameObject* fresh = pool.Spawn("test/piece");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(log.contains("SpawnInstantiate:Piece"));
  // A template that was never pooled: a copy that the pool does not record.
  engine::GameObject* loose = pool.Spawn("test/loose-never-registered");
  EXPECT_EQ(loose, nullptr);
  engine.resources().RegisterTemplate("test/loose", [](engine::Scene& scene) -> engine::GameObject& {
    return scene.CreateObject("Loose");
  });
  engine::GameObject* copy = pool.Spawn("test/loose");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(pool.IsSpawned(*copy));
  EXPECT_TRUE(log.contains("SpawnInstantiate2:Loose"));
  engine::Log::SetDiagnosticsEnabled(diagnostics);
  pool.Unspawn(*copy);
  EXPECT_TRUE(copy->destroyMarked());
}

TEST_F(SlotServices, SoundsGoRoundThePoolAndStaySilentWhileSwitchedOff) {
  engine::GameObject& holder = engine.activeScene().CreateObject("Audio");
  auto& music = holder.AddComponent<engine::AudioSource>();
  // With this off, the music heard after the first Step can only come from the manager's Start.
  music.playOnAwake = false;
  music.clip = "slot/music";
  music.loop = true;
  engine.audioClips().Set("slot/music", 60.0f);
  auto& audio = holder.AddComponent<Zor::ZorAudioManager>();
  // The source and the clip list must be set before the first Step, because Start uses them. The
  // 100 pooled sources exist as soon as the component is added.
  audio.AudioSourceBGM = music.ref<engine::AudioSource>();
  audio.audioClip = {"slot/click", "slot/unused", "slot/reel_stop", "slot/win"};
  ASSERT_EQ(audio.AudioSourcePool.size(), 100u);
  engine.Step();  // Start: the music plays
  EXPECT_TRUE(Zor::ZorAudioManager::MusicIsPlaying());
  Zor::ZorAudioManager::MusicStop();
  EXPECT_FALSE(Zor::ZorAudioManager::MusicIsPlaying());

  // The pointer is kept because a source moves to the back of the list when it is used, so front()
  // is a different one after the first sound.
  engine::AudioSource* first = audio.AudioSourcePool.front().get();
  // Sound numbers are zero-based positions in audioClip, so 2 is "slot/reel_stop".
  Zor::ZorAudioManager::SoundPlay(2);
  ASSERT_EQ(first->played().size(), 1u);
  EXPECT_EQ(first->played().back().clip, "slot/reel_stop");
  for (int i = 0; i < 99; ++i) Zor::ZorAudioManager::SoundPlay(0);
  EXPECT_EQ(first->played().size(), 1u);  // the other 99 took one each
  // This is call 101 over 100 sources, so the turn comes back to the first one.
  Zor::ZorAudioManager::SoundPlay(3);
  EXPECT_EQ(first->played().size(), 2u);  // round again

  Zor::ZorSetting::SoundVolume = 0;
  Zor::ZorAudioManager::SoundPlay(3);
  EXPECT_EQ(audio.AudioSourcePool.back()->played().size(), 2u);
  Zor::ZorSetting::MusicVolume = 0;
  Zor::ZorAudioManager::MusicPlay();
  EXPECT_FALSE(Zor::ZorAudioManager::MusicIsPlaying());

  Zor::ZorSetting::SoundVolume = 100;
  engine::LogCapture log;
  // The four clips take the numbers 0 to 3. Sound is switched on again beforehand, so the mute
  // setting plays no part in this result.
  Zor::ZorAudioManager::SoundPlay(9);
  EXPECT_TRUE(log.contains("no sound number 9"));
}

TEST_F(SlotServices, ADialogPopsInWithItsScaleSteps) {
  engine::GameObject& dialog = engine.activeScene().CreateObject("Dialog");
  auto& image = dialog.AddComponent<engine::Image>();
  auto& util = dialog.AddComponent<Zor::ZorUtil>();
  const engine::Color tint{0.9f, 0.8f, 0.7f, 1.0f};
  util.StartRoutine(Zor::ZorUtil::ImageScale(image.ref<engine::Image>(), tint, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  std::vector<float> shown = {dialog.localScale().x};
  for (int frame = 0; frame < 30; ++frame) {
    // Only changes of scale are recorded. Frames in which the routine waits add nothing, so the
    // test fixes the order of the steps and not their timing.
    engine.Step();
    const float s = dialog.localScale().x;
    if (std::fabs(s - shown.back()) > 1e-4f) shown.push_back(s);
  }
  ASSERT_EQ(shown.size(), 5u);
  // The highest scale shown is 1.08, short of the 1.1 passed in, and the last step lands on the
  // end scale of 1.0.
  const std::vector<float> expected = {1.0f, 1.06f, 1.08f, 1.02f, 1.0f};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-4f) << i;
  EXPECT_EQ(image.color, tint);
}

TEST_F(SlotServices, AnObjectPopsWithTheSameStepsAndTheUtilitiesTimeTextIsTheNumbersOwn) {
  engine::GameObject& piece = engine.activeScene().CreateObject("Piece");
  auto& util = piece.AddComponent<Zor::ZorUtil>();
  util.StartRoutine(Zor::ZorUtil::ObjectScale(piece.ref(), 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  std::vector<float> shown = {piece.localScale().x};
  for (int frame = 0; frame < 30; ++frame) {
    engine.Step();
    if (std::fabs(piece.localScale().x - shown.back()) > 1e-4f) shown.push_back(piece.localScale().x);
  }
  const std::vector<float> expected = {1.0f, 1.06f, 1.08f, 1.02f, 1.0f};
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-4f) << i;

  for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
           {90001, "1D 1H"}, {3725, "1H 2M"}, {125, "2M 5S"}, {59, "59S"}}) {
    EXPECT_EQ(Zor::ZorUtil::SecToString(seconds), text);
  }
}

TEST(ZorUtilDates, TheTimeSinceADateAndTheTwoDateReaders) {
  using Zor::ZorUtil;
  const ZorUtil::Date now = *ZorUtil::StringToDateTimeG("2024-03-05 18:30:00 오후");
  EXPECT_EQ(now, *ZorUtil::StringToDateTimeG("2024-03-05 18:30:00"));  // an afternoon hour stays
  struct Case {
    const char* date;
    const char* text;
  };
  const Case cases[] = {
      {"2024-03-05 06:29:50 오후", "justbefore"},  // 18:29:50
      {"2024-03-05 06:28:15 오후", "1minute 45secondbefore"},
      {"2024-03-05 04:05:00 오후", "2hour 25minutebefore"},
      {"2024-03-02 05:30:00 오전", "3day 13hoursbefore"},
      {"2024-03-05 18:30:00", "justbefore"},
      {"2024-03-06 00:00:00", ""},  // after now
      {"2024-02-30 00:00:00", ""},  // no such day
      {"2024-3-5 1:2:3", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(ZorUtil::DateStringChange(c.date, now), c.text);
  }
  engine::LogCapture log;
  engine::Log::SetDiagnosticsEnabled(true);
  const std::optional<ZorUtil::Date> day = ZorUtil::StringToDateTime("20240305");
  ASSERT_TRUE(day);
  EXPECT_EQ(*day, *ZorUtil::StringToDateTimeG("2024-03-05 00:00:00"));
  EXPECT_TRUE(log.contains("StringToDateTime 20240305->2024-03-05 00:00:00"));
  EXPECT_FALSE(ZorUtil::StringToDateTime("2024035"));
  EXPECT_FALSE(ZorUtil::StringToDateTime("20241305"));
  engine::Log::SetDiagnosticsEnabled(false);
}

TEST_F(SlotServices, AnElementOffTheScreenIsBroughtBackByItsFirstCornerOutside) {
  engine::GameObject& root = engine.activeScene().CreateObject("Canvas");
  root.AddComponent<engine::Canvas>();
  engine::GameObject& panel = engine.activeScene().CreateObject("Panel", &root);
  auto& rect = panel.AddComponent<engine::RectTransform>(200.0f, 100.0f);
  rect.anchoredPosition = {0.0f, 0.0f};
  EXPECT_FALSE(Zor::ZorUtil::MakeUIInsideScreen(rect));  // inside: nothing moves
  // Over the left and top edges: the bottom-left corner is the first outside, and only to the left.
  rect.anchoredPosition = {-480.0f, 270.0f};
  const engine::Rect before = rect.ScreenRect();
  ASSERT_LT(before.x, 0.0f);
  ASSERT_GT(before.y + before.height, 560.0f);
  EXPECT_TRUE(Zor::ZorUtil::MakeUIInsideScreen(rect));
  EXPECT_NEAR(rect.ScreenRect().x, 0.0f, 1e-3f);
  EXPECT_NEAR(rect.ScreenRect().y, before.y, 1e-3f);
  // The next call brings the top-left corner down.
  EXPECT_TRUE(Zor::ZorUtil::MakeUIInsideScreen(rect));
  EXPECT_NEAR(rect.ScreenRect().y + rect.ScreenRect().height, 560.0f, 1e-3f);
  EXPECT_FALSE(Zor::ZorUtil::MakeUIInsideScreen(rect));
  EXPECT_FALSE(Zor::ZorSetting::MakeUIInsideScreen(rect));
}

TEST_F(SlotServices, TheCipherNeedsItsThirtyTwoByteKeyAndThePathOnlyAPlainName) {
  using Zor::ZorUtil;
  EXPECT_EQ(ZorUtil::Encrypt("credit 2000"), "");  // no key
  std::string error;
  const std::optional<engine::Settings> settings =
      engine::Settings::Parse(R"({"slotCipherKey": "0123456789abcdef0123456789abcdef"})", &error);
  ASSERT_TRUE(settings) << error;
  ZorUtil::LoadSettings(*settings);
  const std::string sealed = ZorUtil::Encrypt("credit 2000");
  EXPECT_EQ(sealed.size(), 24u);  // one block in Base64
  EXPECT_EQ(ZorUtil::Decrypt(sealed), "credit 2000");
  EXPECT_EQ(ZorUtil::Encrypt("").size(), 24u);  // a block of padding alone
  EXPECT_EQ(ZorUtil::Decrypt(ZorUtil::Encrypt("")), "");
  EXPECT_EQ(ZorUtil::Decrypt("not base64!"), "");
  EXPECT_EQ(ZorUtil::Decrypt("AAAAAAAAAAAAAAAAAAAAAA=="), "");  // bad padding
  const std::optional<engine::Settings> short_key = engine::Settings::Parse(R"({"slotCipherKey": "short"})", &error);
  ZorUtil::LoadSettings(*short_key);
  EXPECT_EQ(ZorUtil::Encrypt("credit 2000"), "");

  ZorUtil::documentsFolder = "/data/game";
  EXPECT_EQ(ZorUtil::pathForDocumentsFile("save.dat"), std::filesystem::path("/data/game/save.dat"));
  for (const char* name : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b"}) {
    EXPECT_EQ(ZorUtil::pathForDocumentsFile(name), std::filesystem::path()) << name;
  }
}

}  // namespace
