#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace Zor {

// One pack of the slot shop: coin with bonus percent, total = (bonus + 100) x coin / 100.
class ShopItemDef {
 public:
  ShopItemDef(std::string name, int coin, int bonus, std::string price);
  std::string name;
  int coin = 0;
  int bonus = 0;
  int total = 0;
  std::string price;
};

// The slot panel's shop: six packs on toggles with their labels. No purchase can be made here:
// the buy button says so and changes no balance and no credit.
class UISGShop : public engine::Component {
 public:
  static constexpr const char* kNotAvailable = "Chưa thể mua gói ở đây.";

  static engine::Ref<UISGShop> instance;

  std::vector<engine::Ref<engine::Toggle>> Toggles;
  engine::Ref<engine::Image> Dialog;
  engine::Ref<engine::Text> Notice;  // the line that tells that purchases are not available
  std::vector<ShopItemDef> ItemList;
  int Selected = -1;

  static void Show();

  void ItemSelected(int k);
  void OnButtonBuy();
  void Hide();
  // Writes the packs' labels into the toggles (LabelGold, LabelBonus, LabelTotal, LabelPrice).
  void WriteLabels();

  void Awake() override;
  // Hidden unless shown already (the scene builds the dialog inside the panel, shown).
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool shown_ = false;
  long long shownAt_ = -1;
};

}  // namespace Zor
