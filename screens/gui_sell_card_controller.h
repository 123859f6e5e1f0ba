#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Text;
class WiredName;
class WiredNames;
}  // namespace engine

// The card shop's sell, history and top tabs. One instance sits on "Panel" of the history tab and
// of the top tab; the sell tab's buttons call the instance the scene binds them to. A tab's handler
// acts only while its tab panel ("PanelSellTab", "PanelHistoryTab", "PanelTopTab") is in front, at
// sibling index 4. The card history record is CardHistory's.
class GuiSellCardController : public engine::Component {
 public:
  static constexpr std::int32_t totalTab = 4;

  enum ChoosingMoney : std::int32_t {
    money_invalid = -1,
    money_10k = 10,
    money_20k = 20,
    money_50k = 50,
    money_100k = 100,
    money_200k = 200,
    money_500k = 500,
  };
  enum ChoosingCarrier : std::int32_t { carrier_invalid = 0, carrier_mobi = 1, carrier_vina = 2, carrier_viettel = 3 };
  // The sell tab's choice, shared by every instance and kept for the process; its start values are
  // the member initialisers (a fresh Statics is a process that has just started).
  struct Statics {
    ChoosingMoney m_currentChoosingMoney = static_cast<ChoosingMoney>(0);
    ChoosingCarrier m_currentChoosingCarrier = carrier_invalid;
  };

 private:
  static Statics statics_;

 public:
  static inline ChoosingMoney& m_currentChoosingMoney = statics_.m_currentChoosingMoney;
  static inline ChoosingCarrier& m_currentChoosingCarrier = statics_.m_currentChoosingCarrier;

  static constexpr const char* kExchangeInProgressText = "Đang thực hiện lấy card, xin đừng thoát game!";
  static constexpr const char* kWeekTitle = "Top đổi thẻ trong tuần";
  static constexpr const char* kMonthTitle = "Top đổi thẻ trong tháng";

  engine::Ref<engine::GameObject> panelSellCard;  // "PanelSellCard", found at creation
  std::string pdItemPrefab;                       // the row template's path
  engine::Ref<engine::GameObject> PD_ListContainer;
  engine::Ref<engine::Text> textTitleDoiThe;
  std::vector<engine::Ref<engine::GameObject>> pdList;  // the rows shown, header first

  void Awake() override;

  void onClickShopCardMobi();
  void onClickShopCardVina();
  void onClickShopCardViettel();
  void onClickShopCardItem100k();
  void onClickShopCardItem200k();
  void onClickShopCardItem500k();
  void onClickShopCodeOK();
  // The card exchange (request 114) of the chosen carrier and value, then the type-7 message until
  // the reply.
  void onReceiveCardInfo(ChoosingCarrier typeCard, ChoosingMoney money);

  static void SaveCardInfo(const std::string& cardName, const std::string& cardNumber, const std::string& cardSerial,
                           const std::string& amount);
  static std::string GetCardInfoFromSave();
  void onClickRefreshCardInfo();
  void parseCardInfo(const std::string& cardInfo);
  void DelCardInfo(std::int32_t i);

  void onClickTopWeek();
  void onClickTopMonth();
  void parseTopInfo(std::int32_t tuanorthang, const std::string& info);

  // "VMS", "VNP", "VIETTEL", or "unknow".
  static const char* CardTypeText(std::int32_t carrier);
  // 10 -> "10000" ... 500 -> "500000"; any other value "0".
  static std::string CardAmountText(std::int32_t money);
  // A fresh Statics (the test world's reset).
  static void ResetForTests();

 private:
  bool TabInFront(const engine::WiredName& tab) const;
  void ShowChoice(const engine::WiredNames& names, std::int32_t chosen, const char* const sprites[3]);
  void ClearList();
  void SendTopList(std::int32_t requestID, const char* method);
};
