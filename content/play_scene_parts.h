#pragma once

#include <array>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"

class GuiController;

namespace content {

// The parts of the play scene that one builder makes and a later one wires to. Each builder of
// the play scene returns what it made and takes what it needs, and the scene's builder hands them
// on, so that no builder finds another's object again by its name.

// A seat block ("DownLeft", "DownRight", "TopLeft", "TopRight") with its bar and its score text.
struct SeatParts {
  engine::Ref<engine::GameObject> block;
  engine::Ref<engine::GameObject> bar;         // "gunBar"
  engine::Ref<engine::GameObject> scoreLabel;  // "gunBar/txtScore"
  engine::Ref<engine::GameObject> cannonUp;    // "gunBar/btnCannonUp"
  engine::Ref<engine::GameObject> cannonDown;  // "gunBar/btnCannonDown"
};

// The play field: what the scene's builder makes before the interface.
struct PlayFieldParts {
  engine::Ref<GuiController> gui;             // on "GuiGP"
  std::array<SeatParts, 4> seats;             // seats 0 to 3
  engine::Ref<engine::GameObject> dragonScore;  // the dragon counter
  engine::Ref<engine::GameObject> wheelButton;  // "btnLuckyWheel"
  engine::Ref<engine::GameObject> wheelSpins;   // its "txtNumSpin"
  engine::Ref<engine::GameObject> wheel;        // "luckywheel"
  engine::Ref<engine::GameObject> wheelPointer;  // "anchorLuckWheel"
};

// The play screen's interface, as BuildGameScreens makes it.
struct PlayScreensParts {
  engine::Ref<engine::GameObject> canvas;           // "CanvasGP"
  engine::Ref<engine::GameObject> miniGamePopup;    // the dice game's frame "PopupMiniGameTaiXiu"
  engine::Ref<engine::GameObject> miniGamePopupClose;  // its "btnPopupClose"
  engine::Ref<engine::GameObject> luckyWheelPanel;  // "PanelLuckyWheel"
  engine::Ref<engine::GameObject> luckyWheelClose;  // its "btnLuckyWheelClose"
  engine::Ref<engine::GameObject> luckyWheelScore;  // its "CurrentScore"
  engine::Ref<engine::GameObject> luckyWheelSpins;  // its "CurrentSpin"
  engine::Ref<engine::GameObject> slotPanel;        // "PanelSlotGame"
  // The popups, bottom first: StackPlayPopups puts them last among the canvas's children in this
  // order (the order of kPlayPopups).
  std::vector<engine::Ref<engine::GameObject>> popups;
};

}  // namespace content
