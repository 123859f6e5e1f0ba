#pragma once

#include "engine/panel_mover.h"
#include "engine/ref.h"
#include "engine/routine.h"

// The slide of a popup dialog that grows out of the middle of the screen and goes back there. A
// dialog is hidden at scale 0 until it slides in, and again once it has slid out.
class PopupSlide {
 public:
  // The dialog at scale 0.
  static void Hide(engine::PanelMover& panel);
  // A routine for the dialog's controller: waits one frame, then makes the move-in start and the
  // move-out end at the middle of the screen, resets the dialog and slides it in at full scale.
  // A dialog gone by then is left alone.
  static engine::Routine SlideIn(engine::Ref<engine::PanelMover> panel);
  // Slides the dialog out and hides it once it is there.
  static void SlideOut(const engine::Ref<engine::PanelMover>& panel);
};
