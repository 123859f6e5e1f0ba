/*
 * Animates an image's scale in timed steps and places objects by the kind of position they use.
 */
#include "minigames/slot/zor_util.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"

namespace Zor {

engine::Ref<ZorUtil> ZorUtil::instance;

engine::Routine ZorUtil::ImageScale(engine::Ref<engine::Image> img, engine::Color color, float ScaleStart,
                                    float ScaleMax, float ScaleEnd, float ScaleTime, float fDelay) {
  if (fDelay > 0.01f) co_await engine::WaitForSeconds{fDelay};
  float scale = ScaleStart;
  float age = 0.0f;
  // Speed over the whole way up and back: (1.1 + 0.1 - 1) / 0.1 gives 2 per second, or 0.06 a
  // step.
  const float unit = ScaleTime > 0.0f ? (ScaleMax + (ScaleMax - ScaleEnd) - ScaleStart) / ScaleTime : 0.0f;
  const auto show = [&](float s) {
    engine::Image* image = img.get();
    if (!image) return false;
    // Past the maximum the scale is mirrored: 1.12 with a maximum of 1.1 shows as 1.08.
    const float shown = s <= ScaleMax ? s : ScaleMax - (s - ScaleMax);
    image->color = color;
    image->gameObject().SetLocalScale({shown, shown, shown});
    return true;
  };
  if (!show(scale)) co_return;
  while (true) {
    co_await engine::WaitForSeconds{0.03f};
    age += 0.03f;
    scale += unit * 0.03f;
    const bool last = age > ScaleTime;
    if (last) scale = ScaleEnd;
    if (!show(scale) || last) co_return;
  }
}

void ZorUtil::PlaceAt(engine::GameObject& object, engine::Vector3 at) {
  if (auto* rect = object.GetComponent<engine::RectTransform>()) rect->anchoredPosition = {at.x, at.y};
  else object.SetLocalPosition(at);
}

}  // namespace Zor
