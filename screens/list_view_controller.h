#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Dropdown;
class GameObject;
}  // namespace engine

// The trade market's list of offers: the rows under its "ScrollView"/"ContentPanel", the
// drop-down of options and the button that opens the confirm dialog. The offers exist on this
// device only, for as long as the scene lives.
class ListViewController : public engine::Component {
 public:
  static constexpr const char* kRowParent = "ScrollView/ContentPanel";

  engine::Ref<engine::Dropdown> m_CoinsList;
  engine::Ref<engine::GameObject> m_TradeMarketConfirmSell;
  std::vector<std::string> m_coinValues{"a", "b", "c", "d", "e"};
  // The listing rows, in the order they were made.
  std::vector<engine::Ref<engine::GameObject>> m_tradeMarkItemList;
  std::string selectedValue;

  // The drop-down holds the five options (in place of any it had) with the first chosen.
  void InitDropDownCoinList();
  // The option of that index becomes the chosen value; an index outside the options is refused.
  void DropDownCoinList_IndexChanged(int index);
  // Shows the confirm dialog's object.
  void onClick();

  // Appends a row made under the row parent, laid out below the rows before it; the parent grows
  // to hold every row, and the scroll view above it (if any) places it again.
  void AddRow(engine::GameObject& row);
};
