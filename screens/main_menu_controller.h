#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"

namespace engine {
class Engine;
}

class MMDataService;

// The main menu's controller, the component of the scene object "MainMenuController". This holds
// the request side of it: the configuration reading at the scene's start, the notice and loading
// panels' operations, and the login, guest and new-account handlers with their input checks, sent
// through the menu's request client "MMDataService". What the panels do on screen is reached
// through `hooks`. Main thread only.
class MainMenuController : public engine::Component {
 public:
  static constexpr const char* kSceneObject = "MainMenuController";

  // What the menu's panels do on screen. Empty hooks are skipped (inputText reads ""); loadScene
  // defaults to the engine's own scene load.
  struct Hooks {
    std::function<void(const std::string& text)> showNotice;  // the notice panel with its text
    std::function<void()> showLoading;                         // the loading panel
    std::function<void()> closeAllUI;                          // notice, yes/no and loading panels hidden
    // The text of an input field by its object name ("inputUserLogin", "inputTel", ...).
    std::function<std::string(const std::string& field)> inputText;
    std::function<void(engine::Engine&, const std::string& scene)> loadScene =
        [](engine::Engine& engine, const std::string& scene) { DefaultLoadScene(engine, scene); };
  };
  static Hooks hooks;

  // The component of the scene object "MainMenuController"; nullptr when there is none.
  static MainMenuController* getScript(engine::Engine& engine);

  // Reads the configuration into Constant, closes the panels and keeps the screen awake.
  void Start() override;

  // showMessage(0, false, mess, false).
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess);
  // ThongBao_Open(mess): the type, spinner and close-button arguments are ignored.
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess, bool isShowCloseBtn);
  // The notice panel shows the text, in place of every other panel.
  static void ThongBao_Open(const std::string& value);
  // CloseAllUI, then the loading panel.
  static void PanelLoading_Open();
  static void CloseAllUI();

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

  static void DefaultLoadScene(engine::Engine& engine, const std::string& scene);
  static void ResetForTests();

 private:
  MMDataService* dataService() const;
  std::string InputText(const char* field) const;
};
