#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class Engine;
class GameObject;
class PanelMover;
class WiredName;
}  // namespace engine

class MMDataService;

// The main menu's controller, the component of the scene object "MainMenuController": the login
// page, the new-account page under it, the guest button, the notice panel, the yes/no panel and the
// loading panel, with the input checks of the login and new-account forms; the requests go through
// the menu's request client "MMDataService". The panels are set by the scene builder; an empty one
// is skipped. The statics act on the live instance (`m_Instance`) and do nothing without one.
// Main thread only.
class MainMenuController : public engine::Component {
 public:
  static constexpr const char* kSceneObject = "MainMenuController";

  // What the yes/no panel asks.
  enum TYPE_YESNO : std::int32_t { YESNO_NONE = 0, YESNO_EXITGAME = 1, YESNO_LOGOUT = 2 };

  // The pages and panels, set by the scene builder.
  engine::Ref<engine::GameObject> PanelLogin;      // the login page
  engine::Ref<engine::GameObject> PanelTaoMoi;     // the new-account page, under the login page
  engine::Ref<engine::GameObject> PanelThongBao;   // the notice panel: child "Panel" with child "Text"
  engine::Ref<engine::GameObject> PanelChonYesNo;  // the yes/no panel: child "Text"
  engine::Ref<engine::GameObject> PanelLoading;    // the loading panel
  // The login page's slide animation (on PanelLogin), set by the scene builder.
  engine::Ref<engine::PanelMover> m_PanelLoginMover;
  // The login page has slid in.
  bool m_PanelLogin_IsOn = false;
  // What the yes/no panel asks (a TYPE_YESNO value).
  static std::int32_t s_typeYesNo;

  // The live controller: the one created last; empty once it is gone.
  static engine::Ref<MainMenuController> m_Instance;

  // The time the notice's "Panel" takes to grow from half its scale to its own.
  static constexpr float kNoticePopSeconds = 0.6f;

  // The component of the scene object "MainMenuController"; nullptr when there is none.
  static MainMenuController* getScript(engine::Engine& engine);

  // Becomes m_Instance and keeps the notice's own scale (the pop grows back to it).
  void Awake() override;
  void OnDestroy() override;
  // Reads the configuration into Constant, closes the panels, keeps the screen awake and slides
  // the login page in.
  void Start() override;

  // showMessage(0, false, mess, false).
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess);
  // ThongBao_Open(mess): the type, spinner and close-button arguments are ignored.
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess, bool isShowCloseBtn);
  // The notice panel shows the text in place of every other panel, its "Panel" popping from half
  // its scale to its own in kNoticePopSeconds; the run's last message becomes (0, value).
  static void ThongBao_Open(const std::string& value);
  // Hides the notice panel.
  void onPanelThongBao_Close();
  // CloseAllUI, then the loading panel.
  static void PanelLoading_Open();
  // Hides the notice, yes/no and loading panels.
  static void CloseAllUI();
  // The yes/no panel asks `value`; s_typeYesNo = type. Nothing in the game opens it.
  void ChonYesNo_Open(const std::string& value, std::int32_t type);
  // YESNO_EXITGAME: the panel hides and the application quits; YESNO_LOGOUT: CloseAllUI; else
  // nothing.
  void onPanelChonYesNo_Yes();
  void onPanelChonYesNo_No();

  // The login page slides in (when it is not in) / out, uncovering the new-account page (when it
  // is in).
  void onBubble_DangNhap();
  void onBubble_TaoMoi();
  // Empty "inputUserLogin" / "inputPassLogin" / "inputUser" / "inputPass" / "inputTel".
  void onDangNhap_UserClean();
  void onDangNhap_PassClean();
  void onTaoMoi_UserClean();
  void onTaoMoi_PassClean();
  void onTaoMoi_DienThoaiClean();

  // Login: in debug mode the user "abc" of type "user" and the scene "game" at once, without a
  // request. Else the lower-cased "inputUserLogin" (4 to 14 characters) and a non-empty
  // "inputPassLogin" go to request 102 (replacing a pending login) behind the loading panel; a
  // failed check is a notice.
  void onClickMainMenuLogin();
  // New account from "inputUser" (as typed), "inputPass" and "inputTel": the checks in order
  // (special characters, name length, empty password, telephone length, reserved name); otherwise
  // request 101 behind the loading panel.
  void onClickMainMenuNewAccountOK();
  // Guest login ("play now"): no input and no check; request 102 behind the loading panel.
  void onBubble_ChoiNgay();
  // Opens the social web page (the "socialWebURL" setting); without an address it warns.
  void onOpenFacebookPage();

  // Without effect.
  void ScalePanel() {}
  // Screen width / (screen height / 720 x 1280); no caller.
  float getScaleX() const;
  engine::Vector3 getScale() const { return {getScaleX(), 1.0f, 1.0f}; }
  // A diagnostic line naming the event, with Constant::isEnableLog.
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

  static void DefaultLoadScene(engine::Engine& engine, const std::string& scene);
  // The statics back to their start values (tests).
  static void ResetForTests();

 private:
  MMDataService* dataService() const;
  std::string InputText(const engine::WiredName& field) const;
  void ClearInput(const engine::WiredName& field);
  void SlideLogin(bool in);
  static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

  engine::Vector3 notice_scale_{1.0f, 1.0f, 1.0f};
};
