/*
 * Turns one pointer's press, moves and release into either a drag of the parent panel or a tap
 * that swaps the launcher with its bar. OnPointerDown records the pointer and the grip, Update
 * polls that pointer and hands each change of position to OnDrag, and a release ends the tracking.
 * OnDrag raises the shared isCtrlDragging, which OnButton_Bar reads and clears to tell a drag from
 * a tap.
 */
#include "minigames/button_minigame_controller.h"

#include <algorithm>
#include <string>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "state/constant.h"

bool ButtonMinigameController::isCtrlDragging = false;

namespace {

void Diagnostic(const std::string& line) {
  if (Constant::isEnableLog) engine::Log::Diagnostic(line);
}

}  // namespace

// OnEnable calls this again, so it must stay repeatable: it only sets flags and looks up refs.
void ButtonMinigameController::Awake() {
  if (m_ButtonMinigame) m_ButtonMinigame->SetAutoAnimate(false);
  if (m_BarMenu) m_BarMenu->SetAutoAnimate(false);
  if (m_Canvas) {
    if (auto* rect = m_Canvas->GetComponent<engine::RectTransform>()) canvasRectTransform = rect->ref<engine::RectTransform>();
  }
  if (engine::GameObject* parent = gameObject().parent()) {
    if (auto* rect = parent->GetComponent<engine::RectTransform>()) panelRectTransform = rect->ref<engine::RectTransform>();
  }
}

void ButtonMinigameController::OnEnable() { Awake(); }

void ButtonMinigameController::Start() { CloseBar(); }

void ButtonMinigameController::OnPointerDown(const engine::PointerEvent& event) {
  pointer_ = event.pointerId;
  last_ = event.position;
  if (panelRectTransform) {
    engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    const engine::Vector2 press = canvas ? canvas->ScreenToReference(event.position) : event.position;
    // Keeps the grip under the finger: a press at 120 on a panel at 100 gives 20, and a later move
    // to 150 puts the panel at 130.
    pointerOffset = press - panelRectTransform->anchoredPosition;
  }
  Diagnostic("OnPointerDown");
}

void ButtonMinigameController::OnPointerUp(const engine::PointerEvent& event) {
  if (pointer_ && *pointer_ == event.pointerId) {
    pointer_.reset();
    OnEndDrag();
  }
}

void ButtonMinigameController::Update() {
  if (!pointer_) return;
  engine::Input& input = engine().input();
  // The pointer can be gone without OnPointerUp reaching this object, so its state is polled as
  // well.
  if (!input.GetPointer(*pointer_)) {
    pointer_.reset();
    OnEndDrag();
    return;
  }
  const engine::Vector2 now = input.PointerPosition(*pointer_);
  if (now.x != last_.x || now.y != last_.y) {
    last_ = now;
    OnDrag(now);
  }
}

void ButtonMinigameController::OnDrag(engine::Vector2 screenPx) {
  if (!panelRectTransform) return;
  if (engine::Canvas* canvas = engine::Canvas::Of(gameObject())) {
    engine::RectTransform& panel = *panelRectTransform;
    panel.anchoredPosition = canvas->ScreenToReference(screenPx) - pointerOffset;
    // Held inside the canvas, so that it can always be reached again.
    const engine::Camera& camera = engine().camera();
    const float width = static_cast<float>(camera.ScreenWidth());
    const float height = static_cast<float>(camera.ScreenHeight());
    const engine::Rect r = panel.ScreenRect();
    float dx = 0.0f;
    float dy = 0.0f;
    // The shift is in pixels: on a 960 wide screen a 100 wide panel at x 900 is clamped to 860, so
    // dx is -40, or -20 canvas units at scale 2. A panel wider than the screen is left alone,
    // since std::clamp needs its low bound not above its high one.
    if (r.width <= width) dx = std::clamp(r.x, 0.0f, width - r.width) - r.x;
    if (r.height <= height) dy = std::clamp(r.y, 0.0f, height - r.height) - r.y;
    const engine::Vector2 scale = canvas->Scale();
    if (scale.x > 0.0f) panel.anchoredPosition.x += dx / scale.x;
    if (scale.y > 0.0f) panel.anchoredPosition.y += dy / scale.y;
  }
  isCtrlDragging = true;
  Diagnostic(std::string("OnDrag: ") + (isCtrlDragging ? "True" : "False"));
}

void ButtonMinigameController::OnButton_Bar() {
  Diagnostic(std::string("ToggleBar: ") + (isCtrlDragging ? "True" : "False"));
  // Releasing the pointer leaves the flag set, so the tap call that follows a drag finds it here,
  // clears it and toggles nothing.
  if (isCtrlDragging) {
    isCtrlDragging = false;
    return;
  }
  if (m_ButtonMinigame) DisableButtonForSeconds(m_ButtonMinigame->gameObject(), kDisableSeconds);
  ToggleBar();
}

void ButtonMinigameController::DisableButtonForSeconds(engine::GameObject& object, float DisableTime) {
  if (m_ButtonMinigame) m_ButtonMinigame->DisableButtonsFor(object, DisableTime);
}

void ButtonMinigameController::ToggleBar() {
  m_Bar_IsOn = !m_Bar_IsOn;
  if (m_Bar_IsOn) {
    if (m_ButtonMinigame) m_ButtonMinigame->MoveOut();
    if (m_BarMenu) m_BarMenu->MoveIn();
  } else {
    if (m_ButtonMinigame) m_ButtonMinigame->MoveIn();
    if (m_BarMenu) m_BarMenu->MoveOut();
  }
}

void ButtonMinigameController::CloseBar() {
  m_Bar_IsOn = false;
  if (m_ButtonMinigame) m_ButtonMinigame->MoveIn();
  if (m_BarMenu) m_BarMenu->MoveOut();
}
