/*
 * Keeps the chosen option of a drop-down and stacks offer rows in a scrolling parent.
 * InitDropDownCoinList fills the drop-down and DropDownCoinList_IndexChanged then follows its
 * index, both reading m_coinValues. AddRow works from m_tradeMarkItemList, so a row's place
 * depends on the rows added earlier.
 */
#include "screens/list_view_controller.h"

#include "engine/dropdown.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/scroll_rect.h"

void ListViewController::InitDropDownCoinList() {
  if (m_CoinsList) {
    m_CoinsList->SetOptions(m_coinValues);
    m_CoinsList->SetValue(0);
  }
  // Set even without a drop-down; m_coinValues must not be empty, since front() needs an element.
  selectedValue = m_coinValues.front();
}

void ListViewController::DropDownCoinList_IndexChanged(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_coinValues.size()) {
    engine::Log::Warning("the trade market has no option " + std::to_string(index));
    return;
  }
  selectedValue = m_coinValues[static_cast<std::size_t>(index)];
  engine::Log::Diagnostic("SELECTED VALUE " + selectedValue);
}

void ListViewController::onClick() {
  if (m_TradeMarketConfirmSell) m_TradeMarketConfirmSell->SetActive(true);
}

void ListViewController::AddRow(engine::GameObject& row) {
  // The rows stack from the top edge of their parent down, each below the rows before it.
  if (auto* rect = row.GetComponent<engine::RectTransform>()) {
    // With earlier rows 40 and 60 high, the new row's top lies at y = -100.
    float below = 0.0f;
    for (const engine::Ref<engine::GameObject>& earlier : m_tradeMarkItemList) {
      if (const auto* r = earlier ? earlier->GetComponent<engine::RectTransform>() : nullptr) below += r->height;
    }
    rect->SetAnchor({0.5f, 1.0f});
    rect->pivot = {0.5f, 1.0f};
    rect->anchoredPosition = {0.0f, -below};
  }
  // Appended only after the offset is summed, so the row does not count its own height; the total
  // below does include it.
  m_tradeMarkItemList.push_back(row.ref());
  // The parent holds the rows, so its scroll view reaches the last one.
  engine::GameObject* rows = row.parent();
  auto* content = rows ? rows->GetComponent<engine::RectTransform>() : nullptr;
  if (!content) return;
  float height = 0.0f;
  for (const engine::Ref<engine::GameObject>& r : m_tradeMarkItemList) {
    if (const auto* rect = r ? r->GetComponent<engine::RectTransform>() : nullptr) height += rect->height;
  }
  content->height = height;
  engine::GameObject* view = rows->parent();
  if (auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr) scroll->Refresh();
}
