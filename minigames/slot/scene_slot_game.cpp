/*
 * Joins the slot machine to its screen: buttons call SlotGame, and its callbacks come back here
 * for reel stops, spin ends and splashes. The credit lives in three places: the seat's score, the
 * machine's Gold and the counter ZorSetting::Gold. ShowCredit copies the seat's score to the other
 * two at Start and when the screen is shown again; spins and double-ups then send the machine's
 * Gold to the counter. A splash is finished through SlotSplashHide, which updates the machine's
 * splash state.
 */
#include "minigames/slot/scene_slot_game.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/toggle.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/ui_double_game.h"
#include "minigames/slot/uisg_message.h"
#include "minigames/slot/uisg_option.h"
#include "minigames/slot/uisg_pay_table.h"
#include "minigames/slot/uisg_shop.h"
#include "minigames/slot/uisg_splash.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_setting.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

namespace Zor {

SceneSlotGame::Statics SceneSlotGame::statics_;

namespace {
// Upper end of the win counter; UpdateUI clamps to the same bound that Start gives to Win.Init.
constexpr double kNumberMax = 1e10;

// A fresh series of 10 reads "Free Spin 1 of 10", as FreeSpinCount is the spin to be played next.
std::string FreeSpinInfo(const GameResult& result) {
  return "Free Spin " + std::to_string(result.FreeSpinCount) + " of " + std::to_string(result.FreeSpinTotalCount);
}
}  // namespace

void SceneSlotGame::ResetForTests() { statics_ = Statics{}; }

void SceneSlotGame::Awake() { instance = ref<SceneSlotGame>(); }

// Shown again after it was hidden: the credit is the seat's score, whatever the play did meanwhile.
void SceneSlotGame::OnEnable() {
  // Before Start the win counter has no range or format yet, and Start does this refresh itself.
  if (!started_) return;
  ShowCredit();
  UpdateUI();
}

// A win left behind when the panel hides is no longer offered for a double-up.
void SceneSlotGame::OnDisable() {
  if (engine::GameObject* d = btnDouble.get()) d->SetActive(false);
}

void SceneSlotGame::OnDestroy() {
  // Another screen may have registered itself since, and its entry must survive this one's end.
  if (instance.get() == this) instance.reset();
  uiState = 0;
}

void SceneSlotGame::BindEvents() {
  SlotGame* slot = Slot.get();
  // bound_ keeps the callbacks from being added twice, which would double each sound and update.
  // It is set only once a slot exists, so a call without one leaves binding open.
  if (!slot || bound_) return;
  bound_ = true;
  const engine::Ref<SceneSlotGame> self = ref<SceneSlotGame>();
  slot->ReelStopCallback.Add("OnReelStop", [self](int reel) {
    if (self) self->OnReelStop(reel);
  });
  slot->SpinEndCallback.Add("OnSpinEnd", [self] {
    if (self) self->OnSpinEnd();
  });
  slot->SplashShowCallback.Add("OnSplashShow", [self](int type) {
    if (self) self->OnSplashShow(type);
  });
  slot->SplashEndCallback.Add("OnSplashEnd", [self] {
    if (self) self->OnSplashEnd();
  });
}

void SceneSlotGame::Start() {
  started_ = true;
  instance = ref<SceneSlotGame>();
  BindEvents();
  ZorSetting::Gold.AddUIText(textGold);
  // Init must come before UpdateUI, which already sends the counter a target.
  Win.Init(IncType::VALUE, "#,##0.00", 0.0, kNumberMax, 0.0);
  Win.AddUIText(textTotalWin);
  UpdateUI();
  ShowCredit();
  if (engine::Text* info = textInfo.get()) info->text.clear();
  if (engine::GameObject* d = btnDouble.get()) d->SetActive(false);
  ZorAudioManager::MusicStop();
}

// The credit runs to the user's seat score (not to a stored credit of its own).
void SceneSlotGame::ShowCredit() {
  const double seat = Constant::GetScoreByShooter(PlayerController::m_posShooter);
  // The machine's Gold is replaced only while it is idle; during a spin or its result the machine
  // is still working with its own figure.
  if (SlotGame* slot = Slot.get(); slot && !slot->InSpin && !slot->InResult) slot->Gold = static_cast<float>(seat);
  ZorSetting::Gold.ChangeTo(seat);
  ZorSetting::Save();
}

void SceneSlotGame::Update() {
  const float dt = engine().time().deltaTime();
  if (uiState == 0 && engine().input().GetKeyDown(engine::Key::Escape)) {
    UISGMessage::Show("Quit", "Do you want to quit this program ?", MsgType::OkCancel,
                      [self = ref<SceneSlotGame>()](int answer) {
                        if (self) self->MessageQuitResult(answer);
                      });
  }
  // Placed ahead of the return below, so the win goes on counting while uiState is not 0 or no
  // slot is set.
  Win.Update(dt);
  SlotGame* slot = Slot.get();
  if (!slot || uiState != 0) return;
  const bool autoSpin = toggleAutoSpin && toggleAutoSpin->isOn();
  // Free spins start by themselves even with the toggle off. Testing the price first matters
  // because this runs each frame: with a next bet of 50 and 30 left, nothing happens, where a call
  // to OnButtonSpin would bring up the no-money message again and again.
  if ((autoSpin || slot->gameResult.InFreeSpin()) && slot->rules.NextSpinBet(slot->gameResult) <= slot->Gold && !slot->InSpin &&
      !slot->InResult) {
    OnButtonSpin();
  }
}

void SceneSlotGame::OnButtonSpin() {
  ZorAudioManager::SoundPlay(0);
  SlotGame* slot = Slot.get();
  if (!slot) return;
  // Every result but Success returns before the screen changes, so a refused press leaves the last
  // win and its double-up offer standing.
  switch (slot->Spin()) {
    case SlotReturnCode::NoGold:
      UISGMessage::Show("Lỗi", "Không đủ tiền chơi!", MsgType::Ok, nullptr);
      return;
    case SlotReturnCode::InSpin:
      UISGMessage::Show("Lỗi", "Đang quay số...", MsgType::Ok, nullptr);
      return;
    case SlotReturnCode::Success:
      break;
    default:
      return;  // a machine refused at start: reported in the log by the machine
  }
  if (engine::GameObject* d = btnDouble.get()) d->SetActive(false);
  UpdateUI();
  ZorSetting::Gold.ChangeTo(slot->Gold);
  ZorSetting::Save();
  if (engine::Text* info = textInfo.get()) {
    // The empty text of a paid spin also removes the "Win 3 Lines" left by the spin before.
    info->text = slot->gameResult.InFreeSpin() ? FreeSpinInfo(slot->gameResult) : std::string();
  }
}

void SceneSlotGame::OnButtonShop() {
  ZorAudioManager::SoundPlay(0);
  UISGShop::Show();
}

void SceneSlotGame::OnButtonOption() {
  ZorAudioManager::SoundPlay(0);
  UISGOption::Show();
}

void SceneSlotGame::OnButtonPayTable() {
  ZorAudioManager::SoundPlay(0);
  UISGPayTable::Show(Slot);
}

void SceneSlotGame::OnButtonMaxLine() {
  ZorAudioManager::SoundPlay(0);
  if (SlotGame* slot = Slot.get()) slot->LineSet(static_cast<int>(slot->rules.Lines.size()));
  UpdateUI();
}

void SceneSlotGame::OnButtonLines() {
  ZorAudioManager::SoundPlay(0);
  if (SlotGame* slot = Slot.get()) slot->LineSet(slot->rules.Line + 1);  // wraps to LineMin
  UpdateUI();
}

void SceneSlotGame::OnButtonBet() {
  ZorAudioManager::SoundPlay(0);
  if (SlotGame* slot = Slot.get()) slot->BetSet(slot->rules.Bet + 1);  // wraps to the first
  UpdateUI();
}

void SceneSlotGame::OnButtonDouble() {
  ZorAudioManager::SoundPlay(0);
  SlotGame* slot = Slot.get();
  // A double-up needs an idle machine and a real win; amounts up to 0.001 count as float residue,
  // the same limit OnSplashEnd uses to show the button.
  if (!slot || slot->InSpin || slot->InResult || slot->gameResult.GameWin <= 0.001f) return;
  if (const UIDoubleGame* game = UIDoubleGame::instance.get(); game && game->InGame()) return;
  if (engine::GameObject* d = btnDouble.get()) d->SetActive(false);
  // The win may have been spent since: the game never stakes more than the seat holds.
  if (!UIDoubleGame::Show(slot->gameResult.GameWin) && UIDoubleGame::instance) {
    // Shown only when a double game exists and turned the stake down; with no instance the press
    // ends silently.
    UISGMessage::Show("Lỗi", "Không đủ tiền chơi!", MsgType::Ok, nullptr);
  }
}

// Only the click sound is needed, because Update reads the toggle's state for itself.
void SceneSlotGame::AutoSpinToggled(bool) { ZorAudioManager::SoundPlay(0); }

void SceneSlotGame::onHide() {
  engine::GameObject* target = panel.get();
  // With no panel wired, the GUI controller's slot panel is hidden instead.
  if (!target) {
    if (GuiController* gui = GuiController::me.get()) target = gui->guiSlotGame.get();
  }
  if (target) target->SetActive(false);
  else engine::Log::Warning("slot panel: no panel to close");
}

void SceneSlotGame::OnReelStop(int) { ZorAudioManager::SoundPlay(2); }

void SceneSlotGame::OnSpinEnd() {
  SlotGame* slot = Slot.get();
  if (!slot) return;
  // Without a paying line the text is left alone, so a losing free spin keeps its "Free Spin n of
  // m".
  if (!slot->gameResult.Wins.empty()) {
    if (engine::Text* info = textInfo.get()) {
      info->text = "Win " + std::to_string(slot->gameResult.Wins.size()) + " Lines ";
    }
  }
  UpdateUI();
  ZorSetting::Gold.ChangeTo(slot->Gold);
  ZorSetting::Save();
}

void SceneSlotGame::OnSplashShow(int type) {
  ZorAudioManager::SoundPlay(3);
  UISGSplash::Show(type);
  if (engine::GameObject* background = FreeSpinBackground.get()) {
    // The two tests are separate so that a splash of another type leaves the background as it is,
    // on through the whole series.
    if (type == static_cast<int>(SplashType::FreeSpin)) background->SetActive(true);
    if (type == static_cast<int>(SplashType::FreeSpinEnd)) background->SetActive(false);
  }
}

void SceneSlotGame::OnSplashHide(int type) { SlotSplashHide(type, 0.5f); }

void SceneSlotGame::SlotSplashHide(int type, float delay) {
  // Runs possibly after a delay, so the screen and the slot are looked up again then. A type
  // outside the range is kept from indexing SplashCount, but the splash still counts as done:
  // SplashActive advances and InSplashShow clears.
  auto clear = [self = ref<SceneSlotGame>(), type] {
    if (!self) return;
    SlotGame* slot = self->Slot.get();
    if (!slot) return;
    if (type >= 0 && type < SlotGame::kSplashTypes) slot->SplashCount[static_cast<std::size_t>(type)] = 0;
    slot->SplashActive += 1;
    slot->InSplashShow = false;
  };
  // A delay up to 0.01 s clears within the call. Longer ones are queued under a name with the type
  // in it, such as "splashHide2", so that types do not share one entry.
  if (delay <= 0.01f) clear();
  else Invoke("splashHide" + std::to_string(type), delay, clear);
}

void SceneSlotGame::OnSplashEnd() {
  SlotGame* slot = Slot.get();
  if (!slot) return;
  engine::Text* info = textInfo.get();
  // During a series the double-up offer waits. After the last of 10 free spins FreeSpinCount is
  // 11, InFreeSpin is false, and the offer covers GameWin, the whole series included.
  if (slot->gameResult.InFreeSpin()) {
    if (info) info->text = FreeSpinInfo(slot->gameResult);
    return;
  }
  if (info) info->text.clear();
  if (engine::GameObject* d = btnDouble.get()) d->SetActive(slot->gameResult.GameWin > 0.001f);
}

void SceneSlotGame::OnDoubleGameStake(std::int32_t stake) {
  SlotGame* slot = Slot.get();
  if (slot) slot->Gold -= static_cast<float>(stake);
  // Without a slot the sum starts from the counter's target, not the figure on display, which may
  // still be running towards it.
  ZorSetting::Gold.ChangeTo(slot ? static_cast<double>(slot->Gold) : ZorSetting::Gold.Target() - stake);
  ZorSetting::Save();
}

// delta is the net result and the stake comes back on top, since OnDoubleGameStake took it off.
// From 500 with a stake of 100, Gold stands at 400 during the game; a delta of 100 makes it 600,
// and a delta of -100 leaves 400.
void SceneSlotGame::OnDoubleGameEnd(float delta, std::int32_t stake) {
  SlotGame* slot = Slot.get();
  if (slot) slot->Gold += static_cast<float>(stake) + delta;
  ZorSetting::Gold.ChangeTo(slot ? static_cast<double>(slot->Gold) : ZorSetting::Gold.Target() + stake + delta);
  ZorSetting::Save();
  // The shown win follows the double-up: 100 becomes 200 when doubled and 0 when lost, and never
  // drops below 0.
  if (slot) slot->gameResult.GameWin = std::max(0.0f, slot->gameResult.GameWin + delta);
  UpdateUI();
  if (engine::GameObject* d = btnDouble.get()) d->SetActive(false);
}

void SceneSlotGame::MessageQuitResult(int answer) {
  if (answer == 0) engine().RequestQuit();
}

void SceneSlotGame::UpdateUI() {
  const SlotGame* slot = Slot.get();
  // The win reads 0 without a slot, and is held within the counter's range.
  Win.ChangeTo(std::clamp(slot ? static_cast<double>(slot->gameResult.GameWin) : 0.0, 0.0, kNumberMax));
  ShowSelection();
}

// The selected lines, the bet per line and what the next spin stakes (nothing in a free spin,
// which plays the lines and bet of the spin that won it).
void SceneSlotGame::ShowSelection() {
  const SlotGame* slot = Slot.get();
  // Without a slot the three labels keep the texts they had.
  if (!slot) return;
  if (engine::Text* t = textLine.get()) t->text = "Lines: " + std::to_string(slot->rules.Line);
  if (engine::Text* t = textBet.get()) t->text = "Bet: " + ZorNumber::Format(slot->rules.RealBet, "#,##0.##");
  if (engine::Text* t = textTotalBet.get()) {
    t->text = slot->gameResult.InFreeSpin() ? std::string("Total Bet: Free")
                                             : "Total Bet: " + ZorNumber::Format(slot->rules.TotalBet, "#,##0.##");
  }
}

}  // namespace Zor
