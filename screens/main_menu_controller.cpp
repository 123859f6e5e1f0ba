#include "screens/main_menu_controller.h"

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "net/account_text.h"
#include "net/device_identity.h"
#include "net/mm_data_service.h"
#include "net/request_envelope.h"
#include "net/server_config.h"
#include "net/server_reply.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/util.h"

MainMenuController::Hooks MainMenuController::hooks;

namespace {

engine::Json AccountData(const std::string& name, const std::string& pass, const char* userType) {
  engine::Json data;
  data.Set("UserName", name);
  data.Set("Pass", pass);
  data.Set("UserType", userType);
  data.Set("TypeLogin", "game");
  return data;
}

}  // namespace

void MainMenuController::DefaultLoadScene(engine::Engine& engine, const std::string& scene) {
  engine.LoadScene(scene);
}

void MainMenuController::ResetForTests() { hooks = Hooks{}; }

MainMenuController* MainMenuController::getScript(engine::Engine& engine) {
  engine::GameObject* object = engine.Find(kSceneObject);
  return object ? object->GetComponent<MainMenuController>() : nullptr;
}

void MainMenuController::Start() {
  ServerConfig::Load(engine().resources());
  CloseAllUI();
  engine().device().SetKeepScreenOn(true);
}

void MainMenuController::showMessage(std::int32_t type, bool showLoading, const std::string& mess) {
  showMessage(0, false, mess, false);
}

void MainMenuController::showMessage(std::int32_t type, bool showLoading, const std::string& mess,
                                     bool isShowCloseBtn) {
  ThongBao_Open(mess);
}

void MainMenuController::ThongBao_Open(const std::string& value) {
  CloseAllUI();
  if (hooks.showNotice) hooks.showNotice(value);
}

void MainMenuController::PanelLoading_Open() {
  CloseAllUI();
  if (hooks.showLoading) hooks.showLoading();
}

void MainMenuController::CloseAllUI() {
  if (hooks.closeAllUI) hooks.closeAllUI();
}

MMDataService* MainMenuController::dataService() const { return MMDataService::getScript(engine()); }

std::string MainMenuController::InputText(const char* field) const {
  return hooks.inputText ? hooks.inputText(field) : std::string();
}

void MainMenuController::onClickMainMenuLogin() {
  if (Constant::isDebugMode) {
    Constant::m_UserType = "user";
    Constant::m_UserName = "abc";
    if (hooks.loadScene) hooks.loadScene(engine(), "game");
    return;
  }
  const std::string name = AccountText::ToLower(InputText("inputUserLogin"));
  const std::string pass = InputText("inputPassLogin");
  const std::size_t length = AccountText::Length(name);
  if (length < 4 || length > 14) return ThongBao_Open(AccountText::kNameLengthText);
  if (pass.empty()) return ThongBao_Open(AccountText::kPasswordEmptyText);

  const std::string body = RequestEnvelope::Build(Constant::M1, AccountData(name, pass, "user"));
  PanelLoading_Open();
  MMDataService* client = dataService();
  if (!client) {
    engine::Log::Warning("the main menu has no request client \"MMDataService\"; the login is not sent");
    return;
  }
  client->POST_LOGIN(RequestEnvelope::RequestURL(MMDataService::m_RequestLogin),
                     {{RequestEnvelope::kFormField, body}});
  ServerReply::Diagnostic("MainMenuController::onClickMainMenuLogin:" + body);
}

void MainMenuController::onClickMainMenuNewAccountOK() {
  std::string name = InputText("inputUser");
  const std::string pass = InputText("inputPass");
  const std::string tel = InputText("inputTel");
  std::string parentType;
  std::string parentName;
  if (Constant::m_UserType == "friend" || Constant::m_UserType == "master") {
    parentType = Util::GetStringFromStorage(Constant::STORE_USER_TYPE_SUCCESS);
    parentName = Util::GetStringFromStorage(Constant::STORE_LAST_LOGIN_SUCCESS);
  }
  if (Constant::isSupBuilding && Constant::m_UserType == "friend") name = parentName + "." + name;

  const std::size_t nameLength = AccountText::Length(name);
  const std::size_t minimum = (Constant::isSupBuilding && Constant::m_UserType == "master") ? 1 : 4;
  const std::size_t telLength = AccountText::Length(tel);
  if (AccountText::HasSpecialCharacter(name)) return ThongBao_Open(AccountText::kNameSpecialText);
  if (nameLength < minimum || nameLength > 14) return ThongBao_Open(AccountText::kNameLengthText);
  if (pass.empty()) return ThongBao_Open(AccountText::kPasswordEmptyText);
  if (telLength < 9 || telLength > 14) return ThongBao_Open(AccountText::kTelephoneText + tel);
  if (!Util::isNameValid(name)) return ThongBao_Open(AccountText::kNameExistsText);

  engine::Json data = AccountData(name, pass, "user");
  data.Set("TelNumber", tel);
  data.Set("ParentType", parentType);
  data.Set("ParentName", parentName);
  const std::string body = RequestEnvelope::Build(Constant::M2, data);
  PanelLoading_Open();
  MMDataService* client = dataService();
  if (!client) {
    engine::Log::Warning("the main menu has no request client \"MMDataService\"; the new account is not sent");
    return;
  }
  client->POST(RequestEnvelope::RequestURL(MMDataService::m_RequestCreateAccount),
               {{RequestEnvelope::kFormField, body}});
  ServerReply::Diagnostic("MainMenuController::onClickMainMenuNewAccountOK:" + body);
}

void MainMenuController::onBubble_ChoiNgay() {
  ServerReply::Diagnostic("onChoiNgay");
  engine::Json data = AccountData(DeviceIdentity::UniqueIdentifier(), GuiController::guestPassword, "demo");
  data.Set("TelNumber", AccountText::kGuestTelephone);
  const std::string body = RequestEnvelope::Build(Constant::M1, data);
  PanelLoading_Open();
  MMDataService* client = dataService();
  if (!client) {
    engine::Log::Warning("the main menu has no request client \"MMDataService\"; the guest login is not sent");
    return;
  }
  client->POST_LOGIN(RequestEnvelope::RequestURL(MMDataService::m_RequestLogin),
                     {{RequestEnvelope::kFormField, body}});
  ServerReply::Diagnostic("MainMenuController::onBubble_ChoiNgay:" + body);
}
