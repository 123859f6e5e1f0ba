/*
 * Runs the main menu: button handlers check what was typed, build a request body, raise the
 * loading panel and hand the body to the request client. A failed check ends in ThongBao_Open
 * instead, and nothing is sent. The panel statics work through m_Instance, which Awake sets and
 * OnDestroy clears, so other code can show a notice without holding the controller. The notice,
 * yes/no and loading panels exclude each other because each opener calls CloseAllUI before showing
 * its own. The login page is separate: it slides over the new-account page, and m_PanelLogin_IsOn
 * records which way it last went.
 */
#include "screens/main_menu_controller.h"

#include "engine/engine.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/panel_mover.h"
#include "engine/scale_tween.h"
#include "engine/text.h"
#include "net/account_request.h"
#include "net/account_text.h"
#include "net/device_identity.h"
#include "net/mm_data_service.h"
#include "net/request_envelope.h"
#include "net/server_config.h"
#include "engine/wired_name.h"
#include "net/server_reply.h"
#include "net/session_store.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/util.h"

std::int32_t MainMenuController::s_typeYesNo = MainMenuController::YESNO_NONE;
engine::Ref<MainMenuController> MainMenuController::m_Instance;

namespace {

const engine::WiredName kController{{"MainMenu"}, MainMenuController::kSceneObject};
const engine::WiredName kNoticeBox{{"MainMenu"}, {"PanelThongBao"}, "Panel"};
const engine::WiredName kNoticeText{{"MainMenu"}, {"PanelThongBao"}, "Panel/Text"};
const engine::WiredName kYesNoText{{"MainMenu"}, {"PanelChonYesNo"}, "Text"};
const engine::WiredName kUserLoginField{{"MainMenu"}, "inputUserLogin"};
const engine::WiredName kPassLoginField{{"MainMenu"}, "inputPassLogin"};
const engine::WiredName kNewUserField{{"MainMenu"}, "inputUser"};
const engine::WiredName kNewPassField{{"MainMenu"}, "inputPass"};
const engine::WiredName kNewTelField{{"MainMenu"}, "inputTel"};

// Gives nullptr both when the object is missing and when it has no InputField. InputText turns
// that into an empty string, so a menu without its login field ends in the name-length notice and
// not in a crash.
engine::InputField* FieldOf(engine::Scene& scene, const engine::WiredName& name) {
  engine::GameObject* object = name.In(scene);
  return object ? object->GetComponent<engine::InputField>() : nullptr;
}

}  // namespace

void MainMenuController::DefaultLoadScene(engine::Engine& engine, const std::string& scene) {
  engine.LoadScene(scene);
}

// Only the pending question is put back here; m_Instance is emptied by the OnDestroy of the
// controller it points to.
void MainMenuController::ResetForTests() {
  s_typeYesNo = YESNO_NONE;
}

// Looks the controller up through the scene object and not through m_Instance, so it depends on
// the object being found and on the component being on it.
MainMenuController* MainMenuController::getScript(engine::Engine& engine) {
  engine::GameObject* object = kController.Active(engine);
  return object ? object->GetComponent<MainMenuController>() : nullptr;
}

void MainMenuController::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The instance has to be set here, before Start, because Start calls CloseAllUI and that does
// nothing without one. The notice's scale is read now because each later pop changes it; reading
// it in the middle of a pop would make the panel end smaller.
void MainMenuController::Awake() {
  m_Instance = ref<MainMenuController>();
  if (PanelThongBao) {
    if (engine::GameObject* panel = kNoticeBox.Below(*PanelThongBao)) notice_scale_ = panel->localScale();
  }
}

void MainMenuController::OnDestroy() {
  // When a newer menu has already taken m_Instance, the older one going away must not clear it.
  if (m_Instance.get() == this) m_Instance.reset();
}

void MainMenuController::Start() {
  ServerConfig::Load(engine().resources());
  CloseAllUI();
  engine().device().SetKeepScreenOn(true);
  SlideLogin(true);
}

void MainMenuController::showMessage(std::int32_t type, bool showLoading, const std::string& mess) {
  showMessage(0, false, mess, false);
}

void MainMenuController::showMessage(std::int32_t type, bool showLoading, const std::string& mess,
                                     bool isShowCloseBtn) {
  ThongBao_Open(mess);
}

// The message is recorded before the instance is looked up, so it is kept even when there is no
// menu to show it.
void MainMenuController::ThongBao_Open(const std::string& value) {
  GuiController::RecordMessage(0, value);
  MainMenuController* self = m_Instance.get();
  engine::GameObject* panel = self && self->PanelThongBao ? kNoticeBox.Below(*self->PanelThongBao) : nullptr;
  if (panel) {
    if (engine::GameObject* text = kNoticeText.Below(*self->PanelThongBao)) {
      if (auto* label = text->GetComponent<engine::Text>()) label->text = value;
    }
  }
  // This also hides the notice panel itself, which is why the panel is shown again as the last
  // step. Swapping the two would leave nothing on screen.
  CloseAllUI();
  if (panel) {
    // The pop grows back to the scale kept at creation, so a notice over a notice still ends there.
    const engine::Vector3 home = self->notice_scale_;
    // The tween is added with the first notice and reused by later ones. A home scale of (1, 1, 1)
    // starts the pop at (0.5, 0.5, 1); z is not animated.
    auto* tween = panel->GetComponent<engine::ScaleTween>();
    if (!tween) tween = &panel->AddComponent<engine::ScaleTween>();
    tween->Play({home.x * 0.5f, home.y * 0.5f, home.z}, home, kNoticePopSeconds);
  }
  if (self) SetActive(self->PanelThongBao, true);
}

void MainMenuController::onPanelThongBao_Close() { SetActive(PanelThongBao, false); }

void MainMenuController::PanelLoading_Open() {
  CloseAllUI();
  if (MainMenuController* self = m_Instance.get()) SetActive(self->PanelLoading, true);
}

void MainMenuController::CloseAllUI() {
  if (MainMenuController* self = m_Instance.get()) {
    SetActive(self->PanelThongBao, false);
    SetActive(self->PanelChonYesNo, false);
    SetActive(self->PanelLoading, false);
  }
}

void MainMenuController::ChonYesNo_Open(const std::string& value, std::int32_t type) {
  if (PanelChonYesNo) {
    if (engine::GameObject* text = kYesNoText.Below(*PanelChonYesNo)) {
      if (auto* label = text->GetComponent<engine::Text>()) label->text = value;
    }
  }
  // Closing comes first because it hides the yes/no panel too.
  CloseAllUI();
  SetActive(PanelChonYesNo, true);
  s_typeYesNo = type;
}

// The answer depends on the type stored by ChonYesNo_Open, which is not reset afterwards. With
// YESNO_NONE the button does nothing and the panel stays open.
void MainMenuController::onPanelChonYesNo_Yes() {
  if (s_typeYesNo == YESNO_EXITGAME) {
    SetActive(PanelChonYesNo, false);
    engine().RequestQuit();
  } else if (s_typeYesNo == YESNO_LOGOUT) {
    CloseAllUI();
  }
}

void MainMenuController::onPanelChonYesNo_No() {
  CloseAllUI();
  // CloseAllUI acts on m_Instance, so this controller's own panel is hidden separately in case it
  // is not the live one.
  SetActive(PanelChonYesNo, false);
}

// The flag changes when the slide begins, not when it ends, so a second tap on the same button
// during the slide is ignored by the bubble handlers. Without a mover the page is simply shown or
// hidden.
void MainMenuController::SlideLogin(bool in) {
  m_PanelLogin_IsOn = in;
  if (!m_PanelLoginMover) {
    SetActive(PanelLogin, in);
    return;
  }
  // The page must be active for the way out as well, since the mover sits on it and a hidden page
  // would not be seen sliding.
  SetActive(PanelLogin, true);
  in ? m_PanelLoginMover->MoveIn() : m_PanelLoginMover->MoveOut();
}

void MainMenuController::onBubble_DangNhap() {
  if (!m_PanelLogin_IsOn) SlideLogin(true);
}

void MainMenuController::onBubble_TaoMoi() {
  if (m_PanelLogin_IsOn) SlideLogin(false);
}

void MainMenuController::ClearInput(const engine::WiredName& field) {
  if (engine::InputField* input = FieldOf(scene(), field)) input->SetText("");
}

void MainMenuController::onDangNhap_UserClean() { ClearInput(kUserLoginField); }
void MainMenuController::onDangNhap_PassClean() { ClearInput(kPassLoginField); }
void MainMenuController::onTaoMoi_UserClean() { ClearInput(kNewUserField); }
void MainMenuController::onTaoMoi_PassClean() { ClearInput(kNewPassField); }
void MainMenuController::onTaoMoi_DienThoaiClean() { ClearInput(kNewTelField); }

void MainMenuController::onOpenFacebookPage() {
  if (GuiController::facebookURL.empty()) {
    engine::Log::Warning("the settings hold no \"socialWebURL\"; the social page is not opened");
    return;
  }
  engine().device().OpenURL(GuiController::facebookURL);
}

// Compares the screen's width with that of a 1280 x 720 layout at the same height. 1920 x 1080
// gives 1920 / (1080 / 720 x 1280) = 1, and 2400 x 1080 gives 1.25.
float MainMenuController::getScaleX() const {
  // The camera keeps its screen size at 1 pixel or more, so this never divides by zero.
  const float width = static_cast<float>(engine().camera().ScreenWidth());
  const float height = static_cast<float>(engine().camera().ScreenHeight());
  return width / (height / 720.0f * 1280.0f);
}

void MainMenuController::OnPointerDown(const engine::PointerEvent&) {
  if (Constant::isEnableLog) engine::Log::Diagnostic("MainMenuController: pointer down");
}

void MainMenuController::OnPointerUp(const engine::PointerEvent&) {
  if (Constant::isEnableLog) engine::Log::Diagnostic("MainMenuController: pointer up");
}

MMDataService* MainMenuController::dataService() const { return MMDataService::getScript(engine()); }

std::string MainMenuController::InputText(const engine::WiredName& field) const {
  engine::InputField* input = FieldOf(scene(), field);
  return input ? input->text() : std::string();
}
void MainMenuController::onClickMainMenuLogin() {
  if (Constant::isDebugMode) {
    Constant::m_UserType = "user";
    Constant::m_UserName = "abc";
    DefaultLoadScene(engine(), "game");
    return;
  }
  // The name is lower-cased before it is measured and sent, so its case does not matter at login;
  // the password goes as typed.
  const std::string name = AccountText::ToLower(InputText(kUserLoginField));
  const std::string pass = InputText(kPassLoginField);
  const std::size_t length = AccountText::Length(name);
  if (length < 4 || length > 14) return ThongBao_Open(AccountText::kNameLengthText);
  if (pass.empty()) return ThongBao_Open(AccountText::kPasswordEmptyText);

  const std::string body = AccountRequest::Login(name, pass);
  // Raised only after both checks have passed, because a notice and the loading panel close each
  // other.
  PanelLoading_Open();
  MMDataService* client = dataService();
  if (!client) {
    engine::Log::Warning("the main menu has no request client \"MMDataService\"; the login is not sent");
    return;
  }
  client->POST_LOGIN(RequestEnvelope::RequestURL(MMDataService::m_RequestLogin),
                     {{RequestEnvelope::kFormField, body}});
  // The pair is noted only when the request has been handed to the client; a failed check or a
  // missing client leaves the store as it was.
  SessionStore::NoteLoginSent(name, pass);
  ServerReply::Diagnostic("MainMenuController::onClickMainMenuLogin:" + body);
}

void MainMenuController::onClickMainMenuNewAccountOK() {
  std::string name = InputText(kNewUserField);
  const std::string pass = InputText(kNewPassField);
  const std::string tel = InputText(kNewTelField);
  const AccountRequest::Parent parent = AccountRequest::NewAccountParent(Constant::m_UserType);
  // The parent's name is added before the checks, so it counts towards the length limits and is
  // part of what is sent. With the parent "abcd", typing "bob" gives "abcd.bob", whose 8
  // characters pass the minimum of 4.
  if (Constant::isSupBuilding && Constant::m_UserType == "friend") name = parent.name + "." + name;

  const std::size_t nameLength = AccountText::Length(name);
  // A "master" with isSupBuilding set may use a single character; everyone else needs four. The
  // upper limit of 14 is the same for both.
  const std::size_t minimum = (Constant::isSupBuilding && Constant::m_UserType == "master") ? 1 : 4;
  const std::size_t telLength = AccountText::Length(tel);
  // The first failed check decides the notice, so the order of these lines is the order in which a
  // user meets the problems. The telephone notice repeats the number as typed.
  if (AccountText::HasSpecialCharacter(name)) return ThongBao_Open(AccountText::kNameSpecialText);
  if (nameLength < minimum || nameLength > 14) return ThongBao_Open(AccountText::kNameLengthText);
  if (pass.empty()) return ThongBao_Open(AccountText::kPasswordEmptyText);
  if (telLength < 9 || telLength > 14) return ThongBao_Open(AccountText::kTelephoneText + tel);
  if (!Util::isNameValid(name)) return ThongBao_Open(AccountText::kNameExistsText);

  const std::string body = AccountRequest::NewAccount(name, pass, tel, parent);
  PanelLoading_Open();
  MMDataService* client = dataService();
  if (!client) {
    engine::Log::Warning("the main menu has no request client \"MMDataService\"; the new account is not sent");
    return;
  }
  client->POST(RequestEnvelope::RequestURL(MMDataService::m_RequestCreateAccount),
               {{RequestEnvelope::kFormField, body}});
  SessionStore::NoteLoginSent(name, pass);
  ServerReply::Diagnostic("MainMenuController::onClickMainMenuNewAccountOK:" + body);
}

// The device identifier takes the place of a typed name, so the same identifier is sent again
// whenever it stays the same. Unlike the two form handlers, this one does not call NoteLoginSent.
void MainMenuController::onBubble_ChoiNgay() {
  ServerReply::Diagnostic("onChoiNgay");
  const std::string body = AccountRequest::GuestLogin(DeviceIdentity::UniqueIdentifier(), GuiController::guestPassword);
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
