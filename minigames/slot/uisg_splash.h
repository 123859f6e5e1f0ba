#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Zor {

// The slot panel's splash: shown for fLife seconds with texts by type (five in a row, big win,
// free spins won, free spins completed), then hidden; the screen's splash-end wait follows.
class UISGSplash : public engine::Component {
 public:
  static engine::Ref<UISGSplash> instance;

  engine::Ref<engine::Image> Dialog;
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Info;
  engine::Ref<engine::Text> Info2;
  int Type = -1;
  float fAge = 0.0f;
  float fLife = 1.6f;

  static void Show(int type);

  void Awake() override;
  // Hidden unless shown already (the scene builds the dialog inside the panel, shown).
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool shown_ = false;
};

}  // namespace Zor
