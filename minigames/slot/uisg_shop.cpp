/*
 * Runs the slot shop's dialog: it labels the packs, remembers which one is picked and answers the
 * buy button with a notice. Awake sets instance, fills ItemList and writes the labels, so it must
 * have run before Show can open anything. Show starts each visit with no pack selected and an
 * empty notice, and sets SceneSlotGame::uiState to 1, which ItemSelected requires; Hide sets it
 * back to 0.
 */
#include "minigames/slot/uisg_shop.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/toggle.h"
#include "engine/wired_name.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_number.h"
#include "minigames/slot/zor_util.h"

namespace Zor {
namespace {

// The labels of the shop's six packs.
std::vector<std::string> Packs() {
  std::vector<std::string> names;
  for (int k = 0; k < 6; ++k) names.push_back("toggleItem" + std::to_string(k));
  return names;
}
const engine::WiredName kGold{{"game"}, Packs(), "LabelGold"};
const engine::WiredName kBonus{{"game"}, Packs(), "LabelBonus"};
const engine::WiredName kTotal{{"game"}, Packs(), "LabelTotal"};
const engine::WiredName kPrice{{"game"}, Packs(), "LabelPrice"};

}  // namespace

engine::Ref<UISGShop> UISGShop::instance;

// The bonus is a percentage on top of the coins: 300000 with 30 gives 130 * 300000 / 100 = 390000.
// The product is taken in double, so it cannot overflow an int, and a fraction is cut off. The
// total reads the parameters, not the members, so it does not depend on the order of
// initialisation.
ShopItemDef::ShopItemDef(std::string name_, int coin_, int bonus_, std::string price_)
    : name(std::move(name_)), coin(coin_), bonus(bonus_),
      total(static_cast<int>(std::trunc((static_cast<double>(bonus_) + 100.0) * coin_ / 100.0))),
      price(std::move(price_)) {}

void UISGShop::Awake() {
  instance = ref<UISGShop>();
  ItemList = {{"shopitem0", 300000, 30, "99.99$"}, {"shopitem0", 120000, 20, "49.99$"},
              {"shopitem0", 30000, 15, "19.99$"},  {"shopitem0", 12000, 10, "9.99$"},
              {"shopitem0", 5000, 5, "4.99$"},     {"shopitem0", 1500, 2, "1.99$"}};
  WriteLabels();
}

void UISGShop::WriteLabels() {
  // Stops at the shorter list, so a missing toggle or pack is no error. Awake makes one pass;
  // toggles put in the list afterwards need another call.
  for (std::size_t k = 0; k < Toggles.size() && k < ItemList.size(); ++k) {
    engine::Toggle* toggle = Toggles[k].get();
    if (!toggle) continue;
    const ShopItemDef& item = ItemList[k];
    auto label = [&](const engine::WiredName& name, std::string text) {
      if (engine::GameObject* child = name.Below(toggle->gameObject())) {
        if (auto* t = child->GetComponent<engine::Text>()) t->text = std::move(text);
      }
    };
    label(kGold, ZorNumber::Format(item.coin, "##0,0"));
    label(kBonus, std::to_string(item.bonus) + " % Bonus");
    label(kTotal, ZorNumber::Format(item.total, "##0,0"));
    label(kPrice, item.price);
  }
}

void UISGShop::Start() {
  // A dialog opened before its Start stays open, as shown_ is already set.
  if (!shown_) gameObject().SetActive(false);
}

void UISGShop::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UISGShop::Show() {
  UISGShop* self = instance.get();
  if (!self) {
    engine::Log::Warning("slot shop dialog missing");
    return;
  }
  self->Selected = -1;
  for (auto& toggle : self->Toggles) {
    // Cleared without notice to the listeners, so the reset does not count as a choice by the
    // player.
    if (engine::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(false);
  }
  if (engine::Text* notice = self->Notice.get()) notice->text.clear();
  ZorUtil::PlaceAt(self->gameObject(), {0.0f, 0.0f, 0.0f});
  self->shown_ = true;
  self->gameObject().SetActive(true);
  self->shownAt_ = self->engine().time().frameCount();
  SceneSlotGame::uiState = 1;
  if (engine::Image* dialog = self->Dialog.get()) {
    self->StartRoutine(ZorUtil::ImageScale(self->Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
}

void UISGShop::ItemSelected(int k) {
  if (SceneSlotGame::uiState != 1) return;
  ZorAudioManager::SoundPlay(0);
  if (k >= 0 && static_cast<std::size_t>(k) < Toggles.size()) {
    // Only a toggle that is on becomes the selection; a call for one that is off leaves Selected
    // as it was.
    if (engine::Toggle* t = Toggles[static_cast<std::size_t>(k)].get(); t && t->isOn()) Selected = k;
  }
}

// No payment exists behind the packs, so the buy adds nothing: it says so.
void UISGShop::OnButtonBuy() {
  ZorAudioManager::SoundPlay(0);
  // With no pack picked since Show, Selected is still -1 and the button only clicks.
  if (Selected < 0) return;
  if (engine::Text* notice = Notice.get()) notice->text = kNotAvailable;
}

void UISGShop::Hide() {
  shown_ = false;
  gameObject().SetActive(false);
  SceneSlotGame::uiState = 0;
}

void UISGShop::Update() {
  // The frame test leaves out the frame in which Show ran, so the key press of that frame cannot
  // close the dialog.
  if (engine().time().frameCount() != shownAt_ && engine().input().GetKeyDown(engine::Key::Escape)) Hide();
}

}  // namespace Zor
