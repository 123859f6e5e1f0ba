#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "minigames/slot/zor_number.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Zor {

class SlotGame;

// The slot panel's screen ("PanelSlotGame"): spins from the spin button, the auto-spin toggle and
// during free spins; the engine's refusals as messages under "Lỗi"; the win and the credit as
// animated numbers; the engine's events (reel stopped, spin ended, splash due, splashes ended);
// the dialogs; the double-up's outcome; and the panel's close back into the play.
//
// Automatic and free spins wait while a dialog is up (uiState 1), so no spin runs behind the
// double-up game. The double-up button hides when a spin starts and when the panel hides; a
// double-up the seat cannot stake is refused with "Không đủ tiền chơi!". The credit shows the user's seat
// score whenever the panel is shown; the selected lines, bet per line and total bet follow the
// buttons. The back key in the panel closes the open dialog, or asks the slot's quit
// question; the play scene's own back-key question stays off while the panel is up.
class SceneSlotGame : public engine::Component {
 public:
  // The ledger kind the double-up's outcome is tallied under (the machine's own is "slot").
  static constexpr std::string_view kOtherDoubleUp = "double_up";

  // The process-wide values, with their start values as member initialisers: a fresh Statics is
  // a process that has just started, and the test world's reset assigns one.
  struct Statics {
    engine::Ref<SceneSlotGame> instance;
    // 1 while a dialog of the panel is up, else 0.
    int uiState = 0;
    // The shown win: "#,##0.00" in [0, 1e10].
    ZorNumber Win;
  };

 private:
  static Statics statics_;

 public:
  static inline engine::Ref<SceneSlotGame>& instance = statics_.instance;
  static inline int& uiState = statics_.uiState;
  static inline ZorNumber& Win = statics_.Win;

  engine::Ref<SlotGame> Slot;
  engine::Ref<engine::Text> textLine;
  engine::Ref<engine::Text> textBet;
  engine::Ref<engine::Text> textTotalBet;
  engine::Ref<engine::Text> textTotalWin;
  engine::Ref<engine::Text> textGold;
  engine::Ref<engine::Text> textInfo;
  engine::Ref<engine::GameObject> btnDouble;
  engine::Ref<engine::Toggle> toggleAutoSpin;
  engine::Ref<engine::GameObject> FreeSpinBackground;
  // The panel that onHide closes (GuiController::guiSlotGame when empty).
  engine::Ref<engine::GameObject> panel;

  void OnButtonSpin();
  void OnButtonShop();
  void OnButtonOption();
  void OnButtonPayTable();
  void OnButtonMaxLine();
  void OnButtonLines();
  void OnButtonBet();
  void OnButtonDouble();
  void AutoSpinToggled(bool on);
  void ButtonEnable(bool) {}
  // Hides the slot panel: back to the play.
  void onHide();
  void OnReelStop(int reel);
  void OnSpinEnd();
  void OnSplashShow(int type);
  // The engine's splash of `type` ends `delay` seconds later (at once when 0.01 s or less).
  void OnSplashHide(int type);
  void SlotSplashHide(int type, float delay);
  void OnSplashEnd();
  // The double-up took its stake from the user's seat: the machine's balance and the credit follow.
  void OnDoubleGameStake(std::int32_t stake);
  // The double-up's outcome, once the game has given the seat back its stake and the outcome
  // truncated toward zero: the machine's balance and the credit get both back, the shown win the
  // outcome exactly, and the double-up button hides.
  void OnDoubleGameEnd(float delta, std::int32_t stake);
  void MessageQuitResult(int answer);
  void UpdateUI();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The statics back at their defaults (tests).
  static void ResetForTests();

 private:
  void ShowCredit();
  void ShowSelection();
  void BindEvents();
  bool bound_ = false;
  bool started_ = false;
};

}  // namespace Zor
