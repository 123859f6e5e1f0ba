/*
 * Runs screen transitions as routines on a component that is kept across scene loads. A static
 * call finds or creates the fader, gives up if m_Fading is set, and otherwise starts a routine.
 * The routine moves a value between 0 and 1 once per frame, makes the switch at the turning point,
 * moves the value back and then clears m_Fading. The level fade paints over the screen, while the
 * background fade changes the alpha of the play field's image, so the two ramps run in opposite
 * directions.
 */
#include "screens/auto_fade.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/engine.h"
#include "engine/full_screen_quad.h"
#include "engine/log.h"
#include "screens/gui_controller.h"

engine::Ref<AutoFade> AutoFade::m_Instance;

namespace {

// A duration of 0 gives dt / 0: infinity clamps to the phase's end, and NaN (dt 0 as well) is
// taken as that end too, so a phase never hangs and no NaN alpha is ever drawn.
float Step(float t, float delta, float end) {
  if (std::isnan(delta)) return end;
  const float next = t + delta;
  if (std::isnan(next)) return end;
  // Landing exactly on 0 or 1 is what ends the loops below: 0.95 plus 0.1 gives 1, and 0.05 minus
  // 0.1 gives 0.
  return std::clamp(next, 0.0f, 1.0f);
}

}  // namespace

AutoFade& AutoFade::Instance(engine::Engine& engine) {
  // A fader that belongs to another engine is not reused; a new one is made here and takes over
  // the registration.
  if (m_Instance && &m_Instance->engine() == &engine) return *m_Instance;
  engine::GameObject& object = engine.activeScene().CreateObject(kObjectName);
  AutoFade& fader = object.AddComponent<AutoFade>();
  // An object made inside a scene builder wakes only when the builder returns; register now.
  m_Instance = fader.ref<AutoFade>();
  engine.DontDestroyOnLoad(object);
  return fader;
}

bool AutoFade::Fading(engine::Engine& engine) { return Instance(engine).m_Fading; }

void AutoFade::LoadLevel(engine::Engine& engine, const std::string& aLevelName, float aFadeOutTime, float aFadeInTime,
                         engine::Color aColor) {
  AutoFade& fader = Instance(engine);
  // Has to come before the target is written: a running fade reads m_LevelName only at its darkest
  // point, so an early write would send it to the wrong scene.
  if (fader.m_Fading) return;
  fader.m_LevelName = aLevelName;
  fader.StartFade(aFadeOutTime, aFadeInTime, aColor);
}

void AutoFade::LoadLevel(engine::Engine& engine, std::int32_t aLevelIndex, float aFadeOutTime, float aFadeInTime,
                         engine::Color aColor) {
  AutoFade& fader = Instance(engine);
  if (fader.m_Fading) return;
  // LoadTarget prefers the name, so one left from an earlier load would win over this index.
  fader.m_LevelName.clear();
  fader.m_LevelIndex = aLevelIndex;
  fader.StartFade(aFadeOutTime, aFadeInTime, aColor);
}

void AutoFade::ChangeScreen(engine::Engine& engine, float aFadeOutTime, float aFadeInTime, engine::Color aColor) {
  AutoFade& fader = Instance(engine);
  if (fader.m_Fading) return;
  fader.StartChangeScreen(aFadeOutTime, aFadeInTime, aColor);
}

void AutoFade::TurnOffScreen(engine::Engine& engine, float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                             const std::string& bgName) {
  AutoFade& fader = Instance(engine);
  if (fader.m_Fading) return;
  fader.StartTurnOffScreen(aFadeOutTime, aFadeInTime, aColor, bgName);
}

void AutoFade::DrawQuadStatic(engine::Engine& engine, engine::Color aColor, float aAlpha) {
  Instance(engine).DrawQuad(aColor, aAlpha);
}

void AutoFade::StartFade(float aFadeOutTime, float aFadeInTime, engine::Color aColor) {
  // Raised before the routine starts, so a second request in the same frame is already dropped.
  m_Fading = true;
  StartRoutine(LevelFade(aFadeOutTime, aFadeInTime, aColor));
}

void AutoFade::StartChangeScreen(float aFadeOutTime, float aFadeInTime, engine::Color aColor) {
  m_Fading = true;
  StartRoutine(BackgroundFade(aFadeOutTime, aFadeInTime, aColor, std::nullopt));
}

void AutoFade::StartTurnOffScreen(float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                                  const std::string& bgName) {
  m_Fading = true;
  StartRoutine(BackgroundFade(aFadeOutTime, aFadeInTime, aColor, bgName));
}

void AutoFade::Awake() {
  // A fader already registered for this engine keeps its place, so a second component that wakes
  // later does not replace it.
  if (!m_Instance || &m_Instance->engine() != &engine()) m_Instance = ref<AutoFade>();
  engine().DontDestroyOnLoad(gameObject());
}

void AutoFade::OnDestroy() {
  // Only the registered fader clears the reference; destroying a spare one leaves the live one in
  // use.
  if (m_Instance.get() == this) m_Instance.reset();
}

void AutoFade::DrawQuad(engine::Color aColor, float aAlpha) {
  engine::FullScreenQuad::Draw(engine(), aColor, std::isnan(aAlpha) ? 0.0f : aAlpha);
  // The record is clamped to 0..1 here, while the draw call above receives the alpha as given,
  // apart from NaN.
  last_quad_ = engine::Color{aColor.r, aColor.g, aColor.b, std::isnan(aAlpha) ? 0.0f : std::clamp(aAlpha, 0.0f, 1.0f)};
}

void AutoFade::LoadTarget() {
  // Counted before the target is checked, so an index without a scene counts as a request too.
  ++loads_requested_;
  if (!m_LevelName.empty()) {
    engine().LoadScene(m_LevelName);
    return;
  }
  if (m_LevelIndex < 0 || m_LevelIndex >= static_cast<std::int32_t>(std::size(kBuildScenes))) {
    engine::Log::Warning("the fader has no scene of build index " + std::to_string(m_LevelIndex));
    return;
  }
  engine().LoadScene(kBuildScenes[m_LevelIndex]);
}

engine::Routine AutoFade::LevelFade(float aFadeOutTime, float aFadeInTime, engine::Color aColor) {
  float t = 0.0f;
  co_await engine::EndOfFrame{};
  for (;;) {
    // With a fade-out time of 0.5 and frames of 0.125 seconds, the alpha runs 0.25, 0.5, 0.75, 1:
    // four frames.
    t = Step(t, engine().time().deltaTime() / aFadeOutTime, 1.0f);
    DrawQuad(aColor, t);
    // Leaves without another wait, so the load is requested in the same frame that drew the quad
    // at full alpha.
    if (!(t < 1.0f)) break;
    co_await engine::EndOfFrame{};
  }
  LoadTarget();
  while (t > 0.0f) {
    // The wait comes first, so the first step back is taken in a later frame than the load
    // request.
    co_await engine::EndOfFrame{};
    t = Step(t, -engine().time().deltaTime() / aFadeInTime, 0.0f);
    DrawQuad(aColor, t);
  }
  // Cleared last, so requests made during the way back are dropped as well.
  m_Fading = false;
}

// bgName is taken by value because the routine is still waiting after the caller's string may be
// gone; nullopt selects the next background.
engine::Routine AutoFade::BackgroundFade(float aFadeOutTime, float aFadeInTime, engine::Color aColor,
                                         std::optional<std::string> bgName) {
  // The background fades away over aFadeInTime and back over aFadeOutTime: the roles are the
  // game's own, and every caller passes equal times.
  float t = 1.0f;
  co_await engine::EndOfFrame{};
  for (;;) {
    t = Step(t, -engine().time().deltaTime() / aFadeInTime, 0.0f);
    GuiController::SetBackgroundBlack(engine::Color{aColor.r, aColor.g, aColor.b, t});
    if (!(t > 0.0f)) break;
    co_await engine::EndOfFrame{};
  }
  // Without a controller no background is changed, but the image still comes back and the flag is
  // cleared, so later fades can start.
  if (GuiController::me) {
    if (bgName) {
      GuiController::me->onClickOptionLeft(*bgName);
    } else {
      GuiController::me->onClickOptionLeft();
    }
  }
  while (t < 1.0f) {
    co_await engine::EndOfFrame{};
    t = Step(t, engine().time().deltaTime() / aFadeOutTime, 1.0f);
    GuiController::SetBackgroundBlack(engine::Color{aColor.r, aColor.g, aColor.b, t});
  }
  m_Fading = false;
}
