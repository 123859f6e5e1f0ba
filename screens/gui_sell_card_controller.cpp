/*
 * Runs the card shop's tabs: it records a carrier and a value and sends them as an exchange
 * request, lists the kept card history, and asks for and draws the weekly or monthly top list. The
 * click handlers do nothing unless their own tab is in front; the two parse methods have no such
 * check. The choice sits in statics shared by the instances, so it can be made through one and
 * confirmed through another. Both lists fill the same container from the same template path, and
 * each fill clears the container first.
 */
#include "screens/gui_sell_card_controller.h"

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/wired_name.h"
#include "engine/wired_names.h"
#include "net/card_history.h"
#include "net/data_service.h"
#include "net/device_identity.h"
#include "net/request_envelope.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "screens/pd_item2.h"
#include "state/constant.h"

// The public references m_currentChoosingMoney and m_currentChoosingCarrier are bound to the
// members of this one object.
GuiSellCardController::Statics GuiSellCardController::statics_;

namespace {

const engine::WiredName kSellCard{{"game"}, "PanelSellCard"};
const engine::WiredName kSellTab{{"game"}, "PanelSellTab"};
const engine::WiredName kHistoryTab{{"game"}, "PanelHistoryTab"};
const engine::WiredName kTopTab{{"game"}, "PanelTopTab"};
// The order is the index ShowChoice works with: 0 mobi, 1 vina, 2 viettel. kCarrierSprites has to
// keep the same order.
const engine::WiredNames kCarrierImages{{"game"}, {"PanelSellCard"},
                                        {"ImgShopCard/PanelInside/mobi", "ImgShopCard/PanelInside/vina",
                                         "ImgShopCard/PanelInside/viettel"}};
const engine::WiredNames kValueImages{{"game"}, {"PanelSellCard"},
                                      {"ImgShopCard/PanelInside/100k", "ImgShopCard/PanelInside/200k",
                                       "ImgShopCard/PanelInside/500k"}};
const engine::WiredName kHeaderDelete{{"Prefabs/PDItem2"}, "buttonDel"};

}  // namespace

// Assigns into the existing object instead of replacing it, so the references bound to its members
// stay valid and read the start values.
void GuiSellCardController::ResetForTests() { statics_ = Statics{}; }

void GuiSellCardController::Awake() {
  // If the panel is not found the reference stays empty; a click then still records the choice,
  // but ShowChoice draws nothing.
  if (engine::GameObject* panel = kSellCard.In(scene())) panelSellCard = panel->ref();
}

// A missing panel counts as not in front. The test is for equality with totalTab, so a panel at
// index 3 or 5 fails it as well.
bool GuiSellCardController::TabInFront(const engine::WiredName& tab) const {
  engine::GameObject* panel = tab.In(const_cast<GuiSellCardController*>(this)->scene());
  return panel && panel->siblingIndex() == totalTab;
}

const char* GuiSellCardController::CardTypeText(std::int32_t carrier) {
  switch (carrier) {
    case carrier_mobi: return "VMS";
    case carrier_vina: return "VNP";
    case carrier_viettel: return "VIETTEL";
    default: return "unknow";
  }
}

// The enum counts in thousands, so 200 becomes "200000". The closed list of cases keeps the start
// value 0 from turning into "0000".
std::string GuiSellCardController::CardAmountText(std::int32_t money) {
  switch (money) {
    case money_10k: case money_20k: case money_50k: case money_100k: case money_200k: case money_500k:
      return std::to_string(money) + "000";
    default:
      return "0";
  }
}

// Rewrites all three sprites on each call, so the earlier choice loses its "_focus" without being
// remembered. With the carriers and chosen = 1 the result is "IAP/mobi", "IAP/vina_focus",
// "IAP/viettel". An image that is missing is skipped and the others are still set.
void GuiSellCardController::ShowChoice(const engine::WiredNames& names, std::int32_t chosen,
                                       const char* const sprites[3]) {
  if (!panelSellCard) return;
  for (std::size_t i = 0; i < 3; ++i) {
    engine::GameObject* object = names.Below(*panelSellCard, i);
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (image) image->overrideSprite = std::string(sprites[i]) + (static_cast<std::int32_t>(i) == chosen ? "_focus" : "");
  }
}

namespace {
// Cuts UTF-8 text to at most `bytes`, at a character boundary.
void CutAt(std::string& text, std::size_t bytes) {
  // Past this check text[bytes] exists, which the loop reads. The loop steps back while the first
  // byte to be dropped is a UTF-8 continuation byte: with a limit of 64 and a two-byte letter at
  // indexes 63 and 64, the cut moves to 63 and the letter goes whole.
  if (text.size() <= bytes) return;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  text.resize(bytes);
}
const char* const kCarrierSprites[3] = {"IAP/mobi", "IAP/vina", "IAP/viettel"};
const char* const kValueSprites[3] = {"IAP/sell_100k", "IAP/sell_200k", "IAP/sell_500k"};
}  // namespace

void GuiSellCardController::onClickShopCardMobi() {
  if (!TabInFront(kSellTab)) return;
  m_currentChoosingCarrier = carrier_mobi;
  // The 0 is the position in kCarrierImages, not the enum value, which is 1 for carrier_mobi.
  ShowChoice(kCarrierImages, 0, kCarrierSprites);
}

void GuiSellCardController::onClickShopCardVina() {
  if (!TabInFront(kSellTab)) return;
  m_currentChoosingCarrier = carrier_vina;
  ShowChoice(kCarrierImages, 1, kCarrierSprites);
}

void GuiSellCardController::onClickShopCardViettel() {
  if (!TabInFront(kSellTab)) return;
  m_currentChoosingCarrier = carrier_viettel;
  ShowChoice(kCarrierImages, 2, kCarrierSprites);
}

void GuiSellCardController::onClickShopCardItem100k() {
  if (!TabInFront(kSellTab)) return;
  m_currentChoosingMoney = money_100k;
  // Again a position, here in kValueImages. The handlers offer 100k, 200k and 500k only, though
  // CardAmountText also knows the smaller values.
  ShowChoice(kValueImages, 0, kValueSprites);
}

void GuiSellCardController::onClickShopCardItem200k() {
  if (!TabInFront(kSellTab)) return;
  m_currentChoosingMoney = money_200k;
  ShowChoice(kValueImages, 1, kValueSprites);
}

void GuiSellCardController::onClickShopCardItem500k() {
  if (!TabInFront(kSellTab)) return;
  m_currentChoosingMoney = money_500k;
  ShowChoice(kValueImages, 2, kValueSprites);
}

void GuiSellCardController::onClickShopCodeOK() {
  if (!TabInFront(kSellTab)) return;
  onReceiveCardInfo(m_currentChoosingCarrier, m_currentChoosingMoney);
}

void GuiSellCardController::onReceiveCardInfo(ChoosingCarrier typeCard, ChoosingMoney money) {
  // Checked again because this method is public and can be called without going through
  // onClickShopCodeOK.
  if (!TabInFront(kSellTab)) return;
  DataService* client = DataService::getScript(engine());
  if (!client) {
    engine::Log::Warning("the scene has no request client; the card exchange is not sent");
    return;
  }
  engine::Json data;
  data.Set("UserName", Constant::m_UserName);
  data.Set("DeviceID", DeviceIdentity::UniqueIdentifier());
  data.Set("SessionID", std::to_string(SessionStore::LoginID()));
  data.Set("ScoreCurrent", std::to_string(PlayerController::getPlayerScore()));
  data.Set("CardType", CardTypeText(typeCard));
  data.Set("CardAmount", CardAmountText(money));
  const std::string body = RequestEnvelope::Build(RequestEnvelope::JsonString("TYPE_USER_GET_CARD"), data);
  // A false result returns before the message, so the in-progress text appears only when PostKept
  // reported success.
  if (!client->PostKept(DataService::m_RequestReceiveCard, RequestEnvelope::RequestURL(DataService::m_RequestReceiveCard),
                        {{RequestEnvelope::kFormField, body}}, true)) {
    return;
  }
  GuiController::showMessage(GuiController::m_MessageTransferCoin, true, kExchangeInProgressText);
}

void GuiSellCardController::SaveCardInfo(const std::string& cardName, const std::string& cardNumber,
                                         const std::string& cardSerial, const std::string& amount) {
  CardHistory::Append(cardName, cardNumber, cardSerial, amount);
}

std::string GuiSellCardController::GetCardInfoFromSave() { return CardHistory::Text(); }

void GuiSellCardController::onClickRefreshCardInfo() {
  if (!TabInFront(kHistoryTab)) return;
  // Load sets a damaged record aside, so what is listed is always a readable one.
  parseCardInfo(CardHistory::Load().Dump());
}

// Empties the container of all its children, not just the rows in pdList. The children are copied
// into a local vector first, so destroying them cannot upset the loop, and each is switched off so
// that it stops showing whenever the destruction takes effect.
void GuiSellCardController::ClearList() {
  pdList.clear();
  if (!PD_ListContainer) return;
  const std::vector<engine::GameObject*> rows = PD_ListContainer->children();
  for (engine::GameObject* row : rows) {
    row->SetActive(false);
    engine().Destroy(*row);
  }
}

// Replaces the shown list with the cards of the given record text. A record whose "cardInfo" is
// not an array counts as having no cards.
void GuiSellCardController::parseCardInfo(const std::string& cardInfo) {
  engine::Json record = CardHistory::Parse(cardInfo);
  const engine::Json cards = record.Get("cardInfo");
  const std::size_t n = cards.isArray() ? cards.size() : 0;
  if (Constant::isEnableLog) engine::Log::Diagnostic("parseCardInfo: " + std::to_string(n));
  // Has to come before the return for n == 0, or deleting the last card would leave its row on
  // screen.
  ClearList();
  if (n == 0 || !PD_ListContainer) return;
  // A row enters pdList only once its component is found; a wrong one is destroyed, so the
  // container keeps no stray object. The template for this list must carry PDItem2, while
  // parseTopInfo needs PDItem2_topinfo from the same field.
  auto makeRow = [this]() -> Pendra::PDItem2* {
    engine::GameObject* row = engine().Instantiate(pdItemPrefab, PD_ListContainer.get());
    auto* item = row ? row->GetComponent<Pendra::PDItem2>() : nullptr;
    if (!item) {
      engine::Log::Warning("the card history's row template is not a history row");
      if (row) engine().Destroy(*row);
      return nullptr;
    }
    pdList.push_back(row->ref());
    return item;
  };
  Pendra::PDItem2* header = makeRow();
  if (!header) return;
  header->SetCardData("Loai the", "Ma the", "So serial", "Menh gia");
  if (engine::GameObject* del = kHeaderDelete.Below(header->gameObject())) del->SetActive(false);
  // The header is no card: it has nothing to sync either.
  if (engine::Button* sync = header->btnSync.get()) sync->gameObject().SetActive(false);
  for (std::size_t i = 0; i < n; ++i) {
    Pendra::PDItem2* row = makeRow();
    // Rows already made stay in the list when a later one fails.
    if (!row) return;
    const engine::Json card = cards.At(i);
    // Numbers start at 1: the card at index 0 is shown as 1, and its row is pdList[1] because the
    // header takes pdList[0].
    row->SetCardData(static_cast<std::int32_t>(i + 1), card.GetJsonText("cardName"), card.GetJsonText("cardNumber"),
                     card.GetJsonText("cardSerial"), card.GetJsonText("cardAmount"));
  }
}

void GuiSellCardController::DelCardInfo(std::int32_t i) {
  // A negative index is outside the array: the record is stored again unchanged.
  CardHistory::Remove(i >= 0 ? static_cast<std::size_t>(i) : static_cast<std::size_t>(-1));
  // Rebuilding the list renumbers it: with the second of three cards gone, the former third is
  // shown as 2. The refresh checks the tab, so when history is not in front the record changes but
  // the rows are not redrawn.
  onClickRefreshCardInfo();
}

// Shared by the week and month buttons, which differ only in the request number and the method
// name.
void GuiSellCardController::SendTopList(std::int32_t requestID, const char* method) {
  DataService* client = DataService::getScript(engine());
  if (!client) {
    engine::Log::Warning("the scene has no request client; the top list is not asked for");
    return;
  }
  engine::Json data;
  data.Set("UserName", Constant::m_UserName);
  data.Set("DeviceID", DeviceIdentity::UniqueIdentifier());
  data.Set("SessionID", std::to_string(SessionStore::LoginID()));
  client->POST(RequestEnvelope::RequestURL(requestID),
               {{RequestEnvelope::kFormField, RequestEnvelope::Build(RequestEnvelope::JsonString(method), data)}});
}

void GuiSellCardController::onClickTopWeek() {
  if (!TabInFront(kTopTab)) return;
  SendTopList(DataService::m_RequestTopWeek, "TYPE_USER_CARD_TOP_WEEK");
}

void GuiSellCardController::onClickTopMonth() {
  if (!TabInFront(kTopTab)) return;
  SendTopList(DataService::m_RequestTopMonth, "TYPE_USER_CARD_TOP_MONTH");
}

void GuiSellCardController::parseTopInfo(std::int32_t tuanorthang, const std::string& info) {
  ServerReply::Diagnostic("info: " + info);
  // Text that does not parse is treated as Null, so it ends as an empty list and not as an error.
  const engine::Json parsed = engine::Json::Parse(info).value_or(engine::Json::Null());
  const engine::Json records = parsed.Get("records");
  const std::size_t n = records.isArray() ? records.size() : 0;
  if (Constant::isEnableLog) engine::Log::Diagnostic("parseTopInfo: " + std::to_string(n));
  // Set before the row count is tested, so the title changes even for an empty list. 0 means the
  // week and any other value the month.
  if (textTitleDoiThe) textTitleDoiThe->text = tuanorthang == 0 ? kWeekTitle : kMonthTitle;
  ClearList();
  if (n < 1 || !PD_ListContainer) return;
  auto makeRow = [this]() -> Pendra::PDItem2_topinfo* {
    engine::GameObject* row = engine().Instantiate(pdItemPrefab, PD_ListContainer.get());
    auto* item = row ? row->GetComponent<Pendra::PDItem2_topinfo>() : nullptr;
    if (!item) {
      engine::Log::Warning("the top list's row template is not a top-list row");
      if (row) engine().Destroy(*row);
      return nullptr;
    }
    pdList.push_back(row->ref());
    return item;
  };
  Pendra::PDItem2_topinfo* header = makeRow();
  if (!header) return;
  header->SetTopInfo("Tên", "Tổng thẻ");
  // A list of a reasonable length: the rows are drawn, so a huge reply is cut.
  constexpr std::size_t kMaxRows = 100;
  // The limit counts records, not the header: 250 records give 100 rows, and pdList then holds
  // 101.
  for (std::size_t i = 0; i < n && i < kMaxRows; ++i) {
    Pendra::PDItem2_topinfo* row = makeRow();
    if (!row) return;
    const engine::Json record = records.At(i);
    std::string name = record.GetJsonText("UserName");
    std::string value = record.GetJsonText("CardAmount");
    // The limits are bytes, not letters. A Vietnamese letter can take three bytes, so a name made
    // of such letters is cut to 21 of them.
    CutAt(name, 64);
    CutAt(value, 32);
    row->SetTopInfo(name, value);
  }
}
