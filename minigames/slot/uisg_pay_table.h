#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Zor {

class SlotGame;

// The slot panel's pay table: a row per normal symbol with its pays for 2..5 in a row, and the
// pay lines two to a row, built from the two row templates the first time the table is shown.
class UISGPayTable : public engine::Component {
 public:
  static engine::Ref<UISGPayTable> instance;

  engine::Ref<SlotGame> game;
  std::string symbolRowTemplate;  // children "Symbol" (image), "Text2".."Text5" (texts)
  std::string lineRowTemplate;    // children "Left" and "Right", each with "ID" and "Row"r/"Image"c
  engine::Ref<engine::Image> Dialog;
  engine::Ref<engine::GameObject> symbolContent;
  engine::Ref<engine::GameObject> lineContent;

  static void Show(engine::Ref<SlotGame> game);

  void OnButtonPrev();
  void OnButtonNext();
  void ImageShow() {}
  void OnButtonBackToGame();
  void Hide();
  // True once the rows are built.
  bool filled() const { return filled_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Fill();
  bool shown_ = false;
  bool filled_ = false;
  long long shownAt_ = -1;
};

}  // namespace Zor
