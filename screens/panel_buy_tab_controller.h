#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

// The card shop's tab bar: the button of the tab shown gets the highlight sprite, the others the
// normal one. The shop opens on the top tab's highlight.
class PanelBuyTabController : public engine::Component {
 public:
  std::string _tabNormal;
  std::string _tabHighlight;
  engine::Ref<engine::GameObject> _buyTab;
  engine::Ref<engine::GameObject> _sellTab;
  engine::Ref<engine::GameObject> _historyTab;
  engine::Ref<engine::GameObject> _topTab;
  std::int32_t _currentTabIndex = 3;

  void Awake() override { Init(); }
  void Init();
  // 0 buy, 1 sell, 2 history, 3 top; the current index or any other value changes nothing.
  void onTabActvie(std::int32_t tabIndex);

 private:
  void Highlight(std::int32_t tabIndex);
};
