/*
 * Checks how an audio source starts, records and ends playback against engine time, moved only by
 * stepping the engine. The fixture gives the engine two clips of known length and one source with
 * no clip, so nothing plays until a test asks. Tests then start sounds, step by fractions that
 * floats hold exactly, and compare the playing state with the history of plays.
 */
#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::AudioSource;
using engine::Engine;

struct AudioFixture : ::testing::Test {
  Engine engine;
  // Built from the engine, so it must stay declared after it: members are initialised in
  // declaration order.
  AudioSource& source = engine.activeScene().CreateObject("SoundManager").AddComponent<AudioSource>();

  AudioFixture() {
    engine.audioClips().Set("coin", 0.5f);
    engine.audioClips().Set("music1", 2.0f);
  }
};

using Audio = AudioFixture;

TEST_F(Audio, OneShotIsRecordedAndPlaysForTheClipLength) {
  engine.Step(0.25f);
  source.PlayOneShot("coin");
  ASSERT_EQ(source.played().size(), 1u);
  EXPECT_EQ(source.played()[0].clip, "coin");
  EXPECT_DOUBLE_EQ(source.played()[0].time, 0.25);
  EXPECT_TRUE(source.played()[0].oneShot);
  EXPECT_EQ(source.clip, "");  // a one-shot leaves the clip alone
  EXPECT_TRUE(source.isPlaying());
  engine.Step(0.25f);
  EXPECT_TRUE(source.isPlaying());
  engine.Step(0.125f);
  EXPECT_TRUE(source.isPlaying());
  // The clip started at 0.25 and lasts 0.5, so at exactly 0.75 it already counts as over.
  engine.Step(0.125f);  // 0.5 s after it started
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Audio, UnknownClipIsRecordedAndEndsAtOnce) {
  source.PlayOneShot("no_such_clip");
  source.clip = "also_missing";
  source.Play();
  EXPECT_EQ(source.played().size(), 2u);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Audio, PlayRestartsTheClipAndLoopingPlaysUntilStop) {
  source.clip = "music1";
  source.Play();
  engine.Step(1.5f);
  source.Play();  // restart: two more seconds from here
  // Time is now 3.0. The first play would have ended at 2.0, the restarted one runs to 3.5.
  engine.Step(1.5f);
  EXPECT_TRUE(source.isPlaying());
  engine.Step(0.5f);
  EXPECT_FALSE(source.isPlaying());

  source.loop = true;
  source.Play();
  engine.StepFrames(5, 1.0f);
  EXPECT_TRUE(source.isPlaying());
  source.PlayOneShot("coin");
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // Three Play calls and one one-shot make four entries; Stop adds none.
  EXPECT_EQ(source.played().size(), 4u);
}

TEST_F(Audio, MutedSourceStillPlaysAndRecordsThatItWasMuted) {
  source.mute = true;
  source.volume = 0.25f;
  source.PlayOneShot("coin");
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(source.played().back().muted);
  EXPECT_FLOAT_EQ(source.played().back().volume, 0.25f);
}

TEST_F(Audio, OnlyAnActiveEnabledSourcePlaysAndDisablingStopsIt) {
  source.clip = "music1";
  source.SetEnabled(false);
  source.Play();
  source.PlayOneShot("coin");
  EXPECT_TRUE(source.played().empty());
  source.SetEnabled(true);  // playOnAwake
  EXPECT_TRUE(source.isPlaying());
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // The one entry comes from enabling the source; the two calls made while it was disabled left
  // none.
  EXPECT_EQ(source.played().size(), 1u);
}

TEST_F(Audio, PlayOnAwakeOnlyWithAClipAndOnlyWhenAsked) {
  for (bool play_on_awake : {true, false}) {
    SCOPED_TRACE(play_on_awake);
    AudioSource* made = nullptr;
    {
      // Clip and flags are set while the batch is open, so they are in place when the source wakes
      // at the closing brace.
      engine::Scene::BuildBatch batch(engine.activeScene());
      made = &engine.activeScene().CreateObject("gamebg1").AddComponent<AudioSource>();
      made->clip = "music1";
      made->loop = true;
      made->playOnAwake = play_on_awake;
    }
    EXPECT_EQ(made->isPlaying(), play_on_awake);
  }
  EXPECT_TRUE(source.played().empty());  // added without a clip: nothing played
}

TEST_F(Audio, HistoryKeepsTheLatestPlays) {
  // Five plays too many push out the oldest, so "first" must be gone from the front.
  for (std::size_t i = 0; i < AudioSource::kHistoryLimit + 5; ++i) source.PlayOneShot(i == 0 ? "first" : "coin");
  EXPECT_EQ(source.played().size(), AudioSource::kHistoryLimit);
  EXPECT_EQ(source.played().front().clip, "coin");
}

TEST_F(Audio, ClipLengthsThatAreNotUsableAreReportedAndTakenAsZero) {
  engine::LogCapture capture;
  engine.audioClips().Set("broken", -1.0f);
  EXPECT_TRUE(capture.contains("broken"));
  EXPECT_TRUE(engine.audioClips().Has("broken"));
  EXPECT_FLOAT_EQ(engine.audioClips().Length("broken"), 0.0f);
  EXPECT_FLOAT_EQ(engine.audioClips().Length("never"), 0.0f);
  EXPECT_FLOAT_EQ(engine.audioClips().Length("coin"), 0.5f);
}

}  // namespace
