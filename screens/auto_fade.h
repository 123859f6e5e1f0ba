#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Engine;
}

// The screen fader: one process-wide component on a kept object named "AutoFade" that runs one
// fade at a time and drops every request made while a fade runs (nothing is queued, nothing is
// reported). Three fades, each a routine of this component stepped at the end of every frame by
// the frame's delta time, so they outlive the scene that asked for them:
// - LoadLevel: a full-screen colour quad fades out, the scene loads at the darkest point, the quad
//   fades back in;
// - ChangeScreen: the play field's background image fades away, the next background comes
//   (GuiController::me->onClickOptionLeft()), the image fades back;
// - TurnOffScreen: the same with a background chosen by name (onClickOptionLeft(bgName)).
// The statics take the engine explicitly; main thread only.
class AutoFade : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AutoFade";

  // The live fader; empty until first use and once its engine is gone.
  static engine::Ref<AutoFade> m_Instance;

  // The scene to load by name; when empty, by m_LevelIndex.
  std::string m_LevelName;
  // The scene to load by build index (see kBuildScenes) when m_LevelName is empty.
  std::int32_t m_LevelIndex = 0;
  // True from the start of a fade until its last step.
  bool m_Fading = false;

  // Build indices of the scenes, for the load by index: 0 "MainMenu", 1 "game".
  static constexpr const char* kBuildScenes[] = {"MainMenu", "game"};

  // The live fader of this engine; without one, a new kept object "AutoFade" with this component.
  static AutoFade& Instance(engine::Engine& engine);
  // m_Fading of the live fader (creating it when needed).
  static bool Fading(engine::Engine& engine);
  // Ignored while a fade runs; else the level fade towards the scene of that name.
  static void LoadLevel(engine::Engine& engine, const std::string& aLevelName, float aFadeOutTime, float aFadeInTime,
                        engine::Color aColor);
  // Ignored while a fade runs; else the level fade towards the scene of that build index (an index
  // outside kBuildScenes is reported at the load and loads nothing).
  static void LoadLevel(engine::Engine& engine, std::int32_t aLevelIndex, float aFadeOutTime, float aFadeInTime,
                        engine::Color aColor);
  // Ignored while a fade runs; else the background-change fade (the next background by number).
  static void ChangeScreen(engine::Engine& engine, float aFadeOutTime, float aFadeInTime, engine::Color aColor);
  // Ignored while a fade runs; else the background-switch fade to "Background/" + bgName.
  static void TurnOffScreen(engine::Engine& engine, float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                            const std::string& bgName);
  // Draws the full-screen quad once, in aColor's red, green and blue with aAlpha.
  static void DrawQuadStatic(engine::Engine& engine, engine::Color aColor, float aAlpha);

  // Start the fades without the Fading test (no caller in the game).
  void StartFade(float aFadeOutTime, float aFadeInTime, engine::Color aColor);
  void StartChangeScreen(float aFadeOutTime, float aFadeInTime, engine::Color aColor);
  void StartTurnOffScreen(float aFadeOutTime, float aFadeInTime, engine::Color aColor, const std::string& bgName);

  // Keeps its object across scene loads and registers as m_Instance.
  void Awake() override;
  void OnDestroy() override;

  // The quad drawn by the last fade step (colour with the step's alpha, never NaN); empty before
  // the first one. The window draws the same record.
  const std::optional<engine::Color>& lastQuad() const { return last_quad_; }
  // Scene loads this fader has requested.
  std::int32_t loadsRequested() const { return loads_requested_; }

 private:
  engine::Routine LevelFade(float aFadeOutTime, float aFadeInTime, engine::Color aColor);
  engine::Routine BackgroundFade(float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                                 std::optional<std::string> bgName);
  void DrawQuad(engine::Color aColor, float aAlpha);
  void LoadTarget();

  std::optional<engine::Color> last_quad_;
  std::int32_t loads_requested_ = 0;
};
