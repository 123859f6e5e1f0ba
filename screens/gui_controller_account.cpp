// The account side of GuiController: the password change, the point transfer and the card shop's
// top-up page.
#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/wired_name.h"
#include "net/account_request.h"
#include "net/account_text.h"
#include "net/card_charge.h"
#include "net/data_service.h"
#include "net/pending_transfers.h"
#include "net/request_envelope.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// Turns the typed fields and buttons of the password, transfer and card pages into checked
// requests. Each of the three sending handlers reads its fields, stops at the first failed check,
// sends through the scene's request client and then puts up a waiting message. A transfer also
// lowers the balance at once and registers its request with PendingTransfers, so that a refusal
// can give the points back. The card amount and carrier buttons store their choice in static
// members, which the top-up combines with the typed PIN and serial. Transfer and top-up both end
// in message type 7, so no score submission goes out while their reply is pending.
constexpr const char* kChangePassCheckText =
    "Xin vui lòng kiểm tra lại các thông tin:\n- Mật khẩu phải nhiều hơn 3 ký tự.\n- Xác nhận mật khẩu giống với "
    "mật khẩu mới.";
constexpr const char* kNotSupportedText =
    "Phiên bản này chưa hỗ trợ tính năng mua điểm trong game. \nChúng tôi sẽ hoàn thiện tính năng này trong thời "
    "gian tới!";
constexpr const char* kTransferInProgressText = "Đang thực hiện chuyển điểm, xin đừng thoát game!";
constexpr const char* kNoCarrierText = "Bạn chưa chon loại thẻ cào!";
constexpr const char* kCardFormatText = "Thông tin ban nhập không đúng định dạng. [A-Z,#,',\",\\]";
constexpr const char* kCardServiceOffText = "Chức năng nạp thẻ hiện không khả dụng.";
constexpr const char* kTransferNoScoreText = "Chuyển điểm thất bại.\nBạn không có đủ số điểm cần thiết để chuyển.";

// Puts the common heading line above a refusal. kTransferNoScoreText has a heading of its own and
// does not pass through here.
std::string ErrorText(const std::string& rest) { return "Đã có lỗi xảy ra.\n" + rest; }

// The fields and pages of the play scene's account panels.
const engine::WiredName kOldPassField{{"game"}, "inputOldPass"};
const engine::WiredName kNewPassField{{"game"}, "inputNewPass"};
const engine::WiredName kConfirmPassField{{"game"}, "inputConfirmPass"};
const engine::WiredName kToUserField{{"game"}, "inputToUser"};
const engine::WiredName kCoinField{{"game"}, "inputCoin"};
const engine::WiredName kCardPinField{{"game"}, "InputMaThe"};
const engine::WiredName kCardSerialField{{"game"}, "InputSerie"};
const engine::WiredName kBuyTab{{"game"}, "PanelBuyTab"};
const engine::WiredName kCarrierImages[] = {{{"game"}, {"PanelShopCode"}, "ImgShopCard/PanelInside/mobi"},
                                            {{"game"}, {"PanelShopCode"}, "ImgShopCard/PanelInside/vina"},
                                            {{"game"}, {"PanelShopCode"}, "ImgShopCard/PanelInside/viettel"}};

}  // namespace

void GuiController::SetInputText(const engine::WiredName& field, const std::string& text) {
  if (engine::GameObject* object = field.In(scene())) {
    if (auto* input = object->GetComponent<engine::InputField>()) input->SetText(text);
  }
}

// ---- Password change ----

void GuiController::onClickChangePassOpen() {
  // This comes first because it also hides guiChangePass; after SetActive it would close the page
  // just opened.
  closeAllGui();
  SetActive(guiChangePass, true);
  closeSlider();
}

void GuiController::onClickChangePass() {
  const std::string current = InputText(kOldPassField);
  const std::string fresh = InputText(kNewPassField);
  const std::string confirm = InputText(kConfirmPassField);
  if (AccountText::Length(fresh) < 4 || fresh != confirm) {
    showMessage(m_MessageUnkow, false, kChangePassCheckText);
    return;
  }
  // The server is asked to check the current password, not only the session.
  if (current.empty()) {
    showMessage(m_MessageUnkow, false, AccountText::kPasswordEmptyText);
    return;
  }
  const std::string body = AccountRequest::ChangePass(Constant::m_UserName, current, fresh);
  Post(DataService::m_RequestChangePass, body);
  SessionStore::NotePasswordChangeSent(fresh);
  ServerReply::Diagnostic("=====================onClickChangePass:" + body);
  for (const engine::WiredName* field : {&kOldPassField, &kNewPassField, &kConfirmPassField}) SetInputText(*field, "");
  showMessage(m_MessageUnkow, true, AccountText::kWaitingText);
}

// ---- Point transfer ----

void GuiController::onClickShopTranserOpen() {
  // Both branches below open a panel that this call hides, so it has to run before them.
  closeAllGui();
  if (Constant::m_UserType == "demo") {
    showMessage(m_MessageUnkow, false, kNotSupportedText);
  } else {
    SetActive(guiTransfer, true);
  }
  closeSlider();
}

void GuiController::onClickTransferCoin() {
  // The sender is the logged-in account, whose balance pays, not the last remembered login.
  const std::string userName = AccountText::ToLower(Constant::m_UserName);
  const std::string& userType = Constant::m_UserType;
  const std::string toUser = AccountText::ToLower(InputText(kToUserField));
  const std::int64_t amount = engine::Json::ParseInt32(InputText(kCoinField)).value_or(0);
  const std::int64_t score = PlayerController::getPlayerScore();
  const std::int32_t level = Constant::GetCurrentLevel();

  std::string refusal;
  if (score <= Constant::m_TransferTotalScoreNeed) {
    refusal = ErrorText("Bạn phải có hơn " + std::to_string(Constant::m_TransferTotalScoreNeed) +
                        " điểm để có thể chuyển điểm.");
  } else if (score - amount <= Constant::m_TransferKeepRemaing) {
    refusal = ErrorText("Bạn phải giữ lại trong tài khoản ít nhất " + std::to_string(Constant::m_TransferKeepRemaing) +
                        " điểm.");
  } else if (userType == "demo") {
    refusal = ErrorText("Tài khoản dùng thử không thể giao dịch được.");
  } else if (userName == toUser) {
    refusal = ErrorText("Bạn không thể chuyển điểm cho chính bạn.");
  } else if (amount < Constant::m_TransferMinScore || amount <= 0) {
    // Nothing but a positive amount moves: a server minimum of 0 or below lets no negative through.
    refusal = ErrorText("Số điểm tối thiểu chuyển đi là " + std::to_string(Constant::m_TransferMinScore) + " điểm.");
  } else if (level < Constant::m_TransferLevelNeed) {
    refusal = ErrorText("Bạn phải đạt tới Vip " + std::to_string(Constant::m_TransferLevelNeed) +
                        " mới có thể chuyển điểm được.");
  } else if (PendingTransfers::Charge(static_cast<std::int32_t>(amount)) > score) {
    refusal = kTransferNoScoreText;  // the fee on top of the amount would take more than there is
  }
  if (!refusal.empty()) {
    showMessage(m_MessageUnkow, false, refusal);
    return;
  }
  if (!Util::isNameValid(toUser)) {
    closeAllGui();
    return;
  }
  DataService* client = DataService::getScript(engine());
  if (!client) {
    engine::Log::Warning("the scene has no request client; the transfer is not sent");
    return;
  }

  const std::int64_t now = engine().time().FrameClockMs();
  const std::int64_t previous = Constant::m_TransferTimeLast;
  AccountRequest::Transfer transfer;
  transfer.userName = userName;
  transfer.userType = userType;
  transfer.sessionID = SessionStore::LoginID();
  transfer.scoreCurrent = static_cast<std::int32_t>(score);
  transfer.toUser = toUser;
  transfer.coinTransfer = static_cast<std::int32_t>(amount);
  transfer.deltaTime = now - previous;
  transfer.parentName = Constant::m_ParentName;
  const std::string body = AccountRequest::TransferCoin(transfer);
  std::shared_ptr<engine::HttpRequest> request =
      client->PostKept(DataService::m_RequestTransferCoin, RequestEnvelope::RequestURL(DataService::m_RequestTransferCoin),
                       {{RequestEnvelope::kFormField, body}}, true);
  if (!request) return;

  Constant::m_TransferScoreLast = static_cast<std::int32_t>(amount);
  Constant::m_TransferTimeLast =
      static_cast<std::int32_t>(std::min<std::int64_t>(now, std::numeric_limits<std::int32_t>::max()));
  PendingTransfers::Add(request.get(), static_cast<std::int32_t>(amount));
  const auto rest = static_cast<std::int32_t>(score - PendingTransfers::Charge(static_cast<std::int32_t>(amount)));
  Constant::m_PlayerScoreSavePoint = rest;
  Constant::SetScoreUser(rest, ServerReply::kOtherTransfer);
  ServerReply::Diagnostic("=====================onClickTransferCoin:" + body);
  showMessage(m_MessageTransferCoin, true, kTransferInProgressText);
}

// ---- The buy tab: scratch-card top-up ----

void GuiController::onClickShopCardOpen() {
  if (Constant::isSupBuilding) {
    // This build does not open the card shop from here: "friend" and "master" accounts are led to
    // the new-account step, the others to the transfer page.
    if (Constant::m_UserType == "friend" || Constant::m_UserType == "master") {
      onClickMainMenuNewAccount();
    } else {
      onClickShopTranserOpen();
    }
    return;
  }
  closeAllGui();
  SetActive(guiShopCard, true);
  closeSlider();
}

void GuiController::onClickShopCardItem() { onClickShopCodeOpen(); }

// Opens on top of what is already showing, without closeAllGui, so the card shop is still there
// when onClickShopCodeClose hides this page.
void GuiController::onClickShopCodeOpen() {
  SetActive(guiShopCode, true);
  closeSlider();
}

// The amount stays chosen until another amount button is pressed, even if the page is closed in
// between.
void GuiController::ChooseMoney(ChoosingMoney money) {
  m_currentChoosingMoney = money;
  onClickShopCodeOpen();
}

void GuiController::onClickShopCardItem10k() { ChooseMoney(money_10k); }
void GuiController::onClickShopCardItem20k() { ChooseMoney(money_20k); }
void GuiController::onClickShopCardItem50k() { ChooseMoney(money_50k); }
void GuiController::onClickShopCardItem100k() { ChooseMoney(money_100k); }
void GuiController::onClickShopCardItem200k() { ChooseMoney(money_200k); }
void GuiController::onClickShopCardItem500k() { ChooseMoney(money_500k); }

void GuiController::ChooseCarrier(ChoosingCarrier carrier) {
  m_currentChoosingCarrier = carrier;
  if (!guiShopCode) return;
  const std::tuple<const engine::WiredName&, const char*, ChoosingCarrier> images[] = {
      {kCarrierImages[0], "mobi", carrier_mobi},
      {kCarrierImages[1], "vina", carrier_vina},
      {kCarrierImages[2], "viettel", carrier_viettel}};
  for (const auto& [wired, name, which] : images) {
    engine::GameObject* object = wired.Below(*guiShopCode);
    auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    image->overrideSprite = std::string("IAP/") + name + (which == carrier ? "_focus" : "");
  }
}

void GuiController::onClickShopCardMobi() { ChooseCarrier(carrier_mobi); }
void GuiController::onClickShopCardVina() { ChooseCarrier(carrier_vina); }
void GuiController::onClickShopCardViettel() { ChooseCarrier(carrier_viettel); }

void GuiController::onClickShopCodeOK() {
  engine::GameObject* tab = kBuyTab.In(scene());
  if (!tab || tab->siblingIndex() != 4) return;
  onCardCharge(m_currentChoosingCarrier);
}

// Skips the tab check of onClickShopCodeOK; the checks inside onCardCharge still apply.
void GuiController::onClickTestIAP() { onCardCharge(m_currentChoosingCarrier); }

void GuiController::onClickShopCodeBack() {
  // Hides the card shop as well, so the shop has to be shown again after this call.
  closeAllGui();
  SetActive(guiShopCode, false);
  SetActive(guiShopCard, true);
  closeSlider();
}

void GuiController::onClickShopCodeClose() {
  SetActive(guiShopCode, false);
  closeSlider();
}

void GuiController::onClickShopCardClose() {
  SetActive(guiShopCard, false);
  closeSlider();
}

void GuiController::onClickShopSMSOpen() {
  closeAllGui();
  SetActive(guiShopSMS, true);
  closeSlider();
}

void GuiController::onClickShopSMSClose() {
  SetActive(guiShopSMS, false);
  closeSlider();
}

void GuiController::onCardCharge(ChoosingCarrier typeCard) {
  if (!me) return;
  GuiController& gui = *me;
  if (typeCard == carrier_invalid) {
    showMessage(m_MessageUnkow, false, kNoCarrierText);
    return;
  }
  const std::string pin = gui.InputText(kCardPinField);
  const std::string serial = gui.InputText(kCardSerialField);
  if (AccountText::Length(pin) < 5 || AccountText::Length(serial) < 5) {
    showMessage(m_MessageUnkow, false, kCardFormatText);
    return;
  }
  DataService* client = DataService::getScript(gui.engine());
  const bool service = Constant::isZKServer;
  if (!client || (service ? Constant::trivexURL.empty() : CardCharge::gatewayURL.empty())) {
    engine::Log::Warning("the top-up has no request client or no card service address; nothing is sent");
    showMessage(m_MessageUnkow, false, kCardServiceOffText);
    return;
  }
  std::shared_ptr<engine::HttpRequest> request =
      service ? client->GetKept(DataService::m_RequestCardCharge, CardCharge::ServiceURL(typeCard, pin, serial))
              : client->PostKept(DataService::m_RequestCardCharge, CardCharge::GatewayURL(),
                                 CardCharge::GatewayFields(typeCard, pin, serial, m_currentChoosingMoney), false);
  if (!request) return;
  ServerReply::Diagnostic("=====================onCardCharge:");
  gui.SetInputText(kCardPinField, "");
  gui.SetInputText(kCardSerialField, "");
  showMessage(m_MessageTransferCoin, true, kTransferInProgressText);
}
