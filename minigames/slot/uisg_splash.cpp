/*
 * Shows a timed message over the slot panel and reports back to the screen when it ends. Show
 * fills the texts from the live game's result, restarts the age and sets SceneSlotGame::uiState to
 * 1; Update counts the age, hides the dialog and passes the remembered Type to OnSplashHide. If no
 * dialog is registered, Show tells the screen directly, so its flow still goes on.
 */
#include "minigames/slot/uisg_splash.h"

#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/slot_enums.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/zor_util.h"

namespace Zor {

engine::Ref<UISGSplash> UISGSplash::instance;

namespace {
// A float in its shortest text form with no trailing zeros ("37.5", "100").
std::string Shortest(float value) {
  // Seven significant digits hide float noise: 1234.5678 becomes "1234.568".
  std::ostringstream out;
  out.precision(7);
  out << value;
  return out.str();
}
}  // namespace

void UISGSplash::Awake() { instance = ref<UISGSplash>(); }

void UISGSplash::Start() {
  if (!shown_) gameObject().SetActive(false);
}

void UISGSplash::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UISGSplash::Show(int type) {
  UISGSplash* self = instance.get();
  if (!self) {
    engine::Log::Warning("slot splash dialog missing; the splash ends at once");
    // A delay of 0 stands in for the display time, as there is no dialog whose Update could end
    // the splash.
    if (SceneSlotGame* screen = SceneSlotGame::instance.get()) screen->SlotSplashHide(type, 0.0f);
    return;
  }
  ZorUtil::PlaceAt(self->gameObject(), {0.0f, 0.0f, 0.0f});
  // Start checks this flag, so it is set before the object is activated.
  self->shown_ = true;
  self->gameObject().SetActive(true);
  SceneSlotGame::uiState = 1;
  self->Type = type;
  self->fAge = 0.0f;
  const SlotGame* slot = SlotGame::instance.get();
  const GameResult empty;
  // Without a live game the texts come from a default result; the reference stays valid because
  // empty lives until Show returns.
  const GameResult& result = slot ? slot->gameResult : empty;
  engine::Text* info = self->Info.get();
  engine::Text* info2 = self->Info2.get();
  auto set = [&](std::string a, std::string b) {
    if (info) info->text = std::move(a);
    if (info2) info2->text = std::move(b);
  };
  switch (static_cast<SplashType>(type)) {
    case SplashType::FiveInRow: set("<color=yellow>5 in Row !!!</color>", ""); break;
    case SplashType::BigWin: set("<color=yellow>BigWin !!!</color>", ""); break;
    case SplashType::FreeSpin:
      set("<color=yellow>" + std::to_string(result.NewFreeSpinCount) + "</color>", "Free Spins Won !");
      break;
    case SplashType::FreeSpinEnd:
      set("<color=yellow>" + Shortest(result.FreeSpinTotalWins) + " Won !!! </color>",
          std::to_string(result.FreeSpinTotalCount) + " Free Spins Completed !");
      break;
    // Any other type keeps the texts of the splash before it.
    default: break;
  }
  if (engine::Image* dialog = self->Dialog.get()) {
    self->StartRoutine(ZorUtil::ImageScale(self->Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
}

void UISGSplash::Update() {
  fAge += engine().time().deltaTime();
  // The age must exceed fLife: at 0.5 s a frame and a life of 1.6 s, the fourth update closes it
  // at 2.0 s.
  if (fAge <= fLife) return;
  shown_ = false;
  gameObject().SetActive(false);
  // The dialog is already hidden when the screen is told, and uiState returns to 0 only after that
  // call.
  if (SceneSlotGame* screen = SceneSlotGame::instance.get()) screen->OnSplashHide(Type);
  SceneSlotGame::uiState = 0;
}

}  // namespace Zor
