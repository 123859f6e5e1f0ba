#include "screens/scrollable_text.h"

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/wired_name.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

namespace {

const engine::WiredName kScrollObject{{"game"}, "ScrollObject"};

// An interface element is placed by its rectangle, in canvas units; the ticker's steps are world
// units, so they are scaled by the canvas units that one world unit of the camera spans.
float CanvasUnitsPerWorldUnit(const engine::GameObject& object) {
  const engine::Canvas* canvas = engine::Canvas::Of(object);
  const float halfHeight = object.scene().engine().camera().OrthographicSize();
  if (!canvas || halfHeight <= 0.0f) return 1.0f;
  // A reference height of 720 over a half height of 5 gives 720 / 10 = 72 canvas units per world
  // unit.
  return canvas->referenceHeight / (2.0f * halfHeight);
}

engine::Vector3 PlaceOf(const engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    const float k = CanvasUnitsPerWorldUnit(object);
    return {rect->anchoredPosition.x / k, rect->anchoredPosition.y / k, 0.0f};
  }
  return object.position();
}

void Place(engine::GameObject& object, engine::Vector3 p) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    const float k = CanvasUnitsPerWorldUnit(object);
    rect->anchoredPosition = {p.x * k, p.y * k};
    return;
  }
  object.SetPosition(p);
}

}  // namespace

engine::GameObject* ScrollableText::ScrollObject() const { return kScrollObject.Active(scene()); }

void ScrollableText::HidePanel() {
  if (GuiController::me && GuiController::me->guiEventInfo) GuiController::me->guiEventInfo->SetActive(false);
}

void ScrollableText::Start() {
  // Ten units left of the starting place: the first pass starts where the object already is, later
  // ones from here.
  if (engine::GameObject* scroll = ScrollObject()) beginPos = PlaceOf(*scroll) - engine::Vector3{10.0f, 0.0f, 0.0f};
  currentRange = 0.0f;
  count = 0;
  range = 4.0f;
  if (auto* text = gameObject().GetComponent<engine::Text>()) text->text = Constant::m_MessageToUser;
}

void ScrollableText::Update() {
  if (Constant::m_MessageToUser.empty()) {
    HidePanel();
    return;
  }
  engine::GameObject* scroll = ScrollObject();
  if (!scroll) return;
  if (currentRange > range) {
    Place(*scroll, beginPos);
    currentRange = 0.0f;
    ++count;
    if (count >= 2) {
      HidePanel();
      return;
    }
  }
  Place(*scroll, PlaceOf(*scroll) + engine::Vector3{speed / 10.0f, 0.0f, 0.0f});
  // Counts a tenth of the distance moved: at speed 0.5 a call moves 0.05 and adds 0.005, so a
  // range of 4 takes about 800 calls and 40 units.
  currentRange += speed / 100.0f;
}
