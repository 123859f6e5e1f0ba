/*
 * Slides a dialog in and out with a PanelMover, using scale 0 as the hidden state between the two.
 */
#include "screens/popup_slide.h"

#include "engine/game_object.h"

void PopupSlide::Hide(engine::PanelMover& panel) { panel.gameObject().SetLocalScale({0.0f, 0.0f, 0.0f}); }

engine::Routine PopupSlide::SlideIn(engine::Ref<engine::PanelMover> panel) {
  co_await engine::NextFrame{};
  if (!panel) co_return;
  engine::PanelMover& mover = *panel;
  mover.SetStartPoint({0.0f, 0.0f});
  mover.Reset();
  mover.gameObject().SetLocalScale({1.0f, 1.0f, 1.0f});
  mover.MoveIn();
}

void PopupSlide::SlideOut(const engine::Ref<engine::PanelMover>& panel) {
  if (!panel) return;
  // The callback holds its own reference and tests it again, as the panel may go during the move.
  panel->MoveOut([panel] {
    if (panel) Hide(*panel);
  });
}
