/*
 * These tests check what lives through a scene load and how long a full-screen quad stays on
 * record. A small fader component runs a routine that darkens the screen, loads the other scene
 * and lightens the screen again. The fixture registers two scenes with one marker object apiece,
 * so looking a marker up by name tells which scene is present. The fader is run once as a kept
 * object and once as an ordinary scene object, and the quad records are then tested directly,
 * frame by frame and across two engines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/full_screen_quad.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::FullScreenQuad;
using engine::GameObject;

// A fader in miniature: a kept object whose routine draws a black quad fading in over `frames`,
// loads the next scene, and fades out again, drawing once per frame at its end.
class MiniFader : public engine::Component {
 public:
  // Filled by the routine after the load: first the name of the scene then active, then "done"
  // once the fade out has ended. An empty list means the routine did not get past the load.
  std::vector<std::string> scenes_seen;

  void Fade(std::string scene, int frames) { StartRoutine(Run(std::move(scene), frames)); }

 private:
  engine::Routine Run(std::string scene, int frames) {
    // Counts from 1 so the last quad before the load is fully opaque: with three frames the alphas
    // are 1/3, 2/3 and 1. With zero frames neither loop runs, so the division by zero is not
    // reached.
    for (int i = 1; i <= frames; ++i) {
      co_await engine::EndOfFrame{};
      FullScreenQuad::Draw(engine(), Color::Black(), static_cast<float>(i) / static_cast<float>(frames));
      co_await engine::NextFrame{};
    }
    engine().LoadScene(scene);
    // The scene name is read one frame after the request, when the new scene is expected to be
    // active.
    co_await engine::NextFrame{};
    scenes_seen.push_back(engine().activeScene().name());
    // Starts one below `frames` because the opaque quad was already drawn: three frames give 2/3,
    // 1/3 and 0.
    for (int i = frames - 1; i >= 0; --i) {
      co_await engine::EndOfFrame{};
      FullScreenQuad::Draw(engine(), Color::Black(), static_cast<float>(i) / static_cast<float>(frames));
      co_await engine::NextFrame{};
    }
    scenes_seen.push_back("done");
  }
};

class UiSceneLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().RegisterScene("MainMenu", [](engine::Scene& s) { s.CreateObject("GuiMM"); });
    engine.resources().RegisterScene("game", [](engine::Scene& s) { s.CreateObject("GuiGP"); });
    engine.LoadScene("MainMenu");
  }
  // Runs while the engine member is still alive, since the fixture destroys its members only after
  // TearDown.
  void TearDown() override { FullScreenQuad::Forget(engine); }
  Engine engine;
};

// Comparing the address with &fader shows that the very same object lived on, not a new one with
// its name.
TEST_F(UiSceneLoads, ARoutineOfAKeptObjectRunsOnAcrossTheLoadItStarts) {
  GameObject& fader = engine.activeScene().CreateObject("AutoFade");
  auto& mini = fader.AddComponent<MiniFader>();
  engine.DontDestroyOnLoad(fader);
  engine.Step();
  mini.Fade("game", 3);
  engine.StepFrames(20);
  EXPECT_EQ(mini.scenes_seen, (std::vector<std::string>{"game", "done"}));
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(engine.Find("AutoFade"), &fader);
  EXPECT_EQ(engine.Find("GuiMM"), nullptr);
}

// The fader is not marked as kept, so it goes with MainMenu. After the load `mini` must not be
// read, which is why the checks go through the engine alone.
TEST_F(UiSceneLoads, ARoutineOfASceneObjectEndsWithItsScene) {
  GameObject& fader = engine.activeScene().CreateObject("AutoFade");
  auto& mini = fader.AddComponent<MiniFader>();
  engine.Step();
  mini.Fade("game", 2);
  engine.StepFrames(20);
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(engine.Find("AutoFade"), nullptr);  // and no crash from its routine
}

TEST_F(UiSceneLoads, FullScreenQuadsAreRecordsOfTheFrameThatDrewThem) {
  engine.Step();
  EXPECT_TRUE(FullScreenQuad::DrawnThisFrame(engine).empty());
  FullScreenQuad::Draw(engine, Color{1.0f, 0.0f, 0.0f, 1.0f}, 0.25f);
  FullScreenQuad::Draw(engine, Color::Black(), 3.0f);  // clamped
  FullScreenQuad::Draw(engine, Color::Black(), std::numeric_limits<float>::quiet_NaN());  // not drawn
  // Negative infinity is clamped to alpha 0 and still recorded, unlike NaN, so four calls leave
  // three quads.
  FullScreenQuad::Draw(engine, Color::Black(), -std::numeric_limits<float>::infinity());
  auto quads = FullScreenQuad::DrawnThisFrame(engine);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, (Color{1.0f, 0.0f, 0.0f, 0.25f}));
  EXPECT_EQ(quads[1].color.a, 1.0f);
  EXPECT_EQ(quads[2].color.a, 0.0f);
  engine.Step();
  EXPECT_TRUE(FullScreenQuad::DrawnThisFrame(engine).empty());
  // The per-frame list empties with the new frame, but Last still returns the final quad drawn
  // before it.
  ASSERT_TRUE(FullScreenQuad::Last(engine).has_value());
  EXPECT_EQ(FullScreenQuad::Last(engine)->color.a, 0.0f);
}

// std::optional builds the second engine at the address of the first. Quads remembered by address
// alone would therefore turn up in the new engine, and no Forget is called here to remove them.
TEST(UiFullScreenQuad, ANewEngineInTheSameStorageStartsWithoutQuads) {
  std::optional<Engine> engine;
  engine.emplace();
  engine->Step();
  FullScreenQuad::Draw(*engine, Color::Black(), 1.0f);
  engine.reset();
  engine.emplace();
  engine->Step();
  EXPECT_TRUE(FullScreenQuad::DrawnThisFrame(*engine).empty());
  EXPECT_FALSE(FullScreenQuad::Last(*engine).has_value());
}

}  // namespace
