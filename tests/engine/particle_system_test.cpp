/*
 * Checks when a ParticleSystem plays and how many particles it counts, by stepping an Engine with
 * chosen frame lengths. On an active object the system is already playing when AddComponent
 * returns, so the tests set its fields afterwards and before the first Step.
 */
#include "engine/particle_system.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using engine::Engine;
using engine::ParticleSystem;

ParticleSystem& MakeSystem(Engine& engine, bool loop, float duration) {
  auto& ps = engine.activeScene().CreateObject("fireWorks").AddComponent<ParticleSystem>();
  ps.loop = loop;
  ps.duration = duration;
  ps.emissionRate = 10.0f;
  return ps;
}

TEST(Particles, NotLoopingStopsByItselfAfterItsDuration) {
  Engine engine;
  ParticleSystem& ps = MakeSystem(engine, false, 1.0f);
  EXPECT_TRUE(ps.isPlaying());  // playOnAwake
  for (int i = 0; i < 3; ++i) engine.Step(0.25f);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  engine.Step(0.25f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.IsAlive());
  // 10 per second over the duration of 1 s, reached after four steps of 0.25 s.
  EXPECT_EQ(ps.emittedCount(), 10);
  engine.Step(0.25f);
  EXPECT_EQ(ps.emittedCount(), 10);  // nothing more once stopped
}

TEST(Particles, EmittedCountDoesNotDependOnFrameLength) {
  // 10 per second for 1.5 s gives 15 at each frame length. The 2.0 frame runs past the end and
  // must not count the extra half second. The limit of 100 steps still covers the shortest frame:
  // 100 * 0.03125 s is 3.125 s.
  for (float frame : {0.03125f, 0.1f, 0.3f, 2.0f}) {
    SCOPED_TRACE(frame);
    Engine engine;
    ParticleSystem& ps = MakeSystem(engine, false, 1.5f);
    for (int i = 0; i < 100 && ps.isPlaying(); ++i) engine.Step(frame);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.emittedCount(), 15);
  }
}

TEST(Particles, LoopingPlaysPastItsDurationUntilStopped) {
  Engine engine;
  ParticleSystem& ps = MakeSystem(engine, true, 1.0f);
  engine.StepFrames(10, 0.25f);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.emittedCount(), 25);
  EXPECT_FLOAT_EQ(ps.time(), 0.5f);  // 2.5 s into 1 s cycles
  ps.Stop();
  engine.Step(0.25f);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.emittedCount(), 25);
}

TEST(Particles, PlayRestartsOnlyAStoppedSystem) {
  Engine engine;
  auto& ps = engine.activeScene().CreateObject("circleEffect").AddComponent<ParticleSystem>();
  // The system started when it was added, so it has to be stopped before playOnAwake is cleared.
  ps.Stop();
  ps.playOnAwake = false;
  ps.loop = false;
  ps.duration = 1.0f;
  engine.Step(0.5f);
  EXPECT_EQ(ps.emittedCount(), 0);
  ps.Play();
  engine.Step(0.5f);
  ps.Play();  // already playing: goes on
  engine.Step(0.25f);
  // 0.5 + 0.25; a restart by the second Play would give 0.25.
  EXPECT_FLOAT_EQ(ps.time(), 0.75f);
  ps.Stop();
  ps.Play();
  EXPECT_FLOAT_EQ(ps.time(), 0.0f);
  EXPECT_EQ(ps.emittedCount(), 0);
}

TEST(Particles, PlayOnAwakeWaitsForTheObjectToBecomeActive) {
  Engine engine;
  ParticleSystem* ps = nullptr;
  engine::GameObject* o = nullptr;
  {
    engine::Scene::BuildBatch batch(engine.activeScene());
    o = &engine.activeScene().CreateObject("effect");
    // Switched off before the component is added, so the system first meets an inactive object and
    // must wait for SetActive(true).
    o->SetActive(false);
    ps = &o->AddComponent<ParticleSystem>();
  }
  EXPECT_FALSE(ps->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
