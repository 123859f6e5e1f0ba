#pragma once

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
class Image;
}

namespace Zor {

// The slot machine's utilities: the pop animation of its dialogs.
class ZorUtil : public engine::Component {
 public:
  static engine::Ref<ZorUtil> instance;

  // The pop animation of an image, as a routine for its owner to start: after fDelay seconds (when
  // above 0.01) the image takes `color` and a uniform scale that runs from ScaleStart up to
  // ScaleMax and back toward ScaleEnd over ScaleTime, in steps of 0.03 s, ending on ScaleEnd. The
  // dialogs use (1, 1.1, 1, 0.1 s): 1.00, 1.06, 1.08, 1.02, 1.00. Ends at once when the image goes.
  static engine::Routine ImageScale(engine::Ref<engine::Image> img, engine::Color color, float ScaleStart,
                                    float ScaleMax, float ScaleEnd, float ScaleTime, float fDelay);

  // Places an object at a local point: an interface element's anchored position, else its local
  // position.
  static void PlaceAt(engine::GameObject& object, engine::Vector3 at);

  void Awake() override { instance = ref<ZorUtil>(); }
  void OnDestroy() override {
    if (instance.get() == this) instance.reset();
  }
};

}  // namespace Zor
