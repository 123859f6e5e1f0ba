#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

class RequestClient;

// The interface controller of both scenes: the component of "GuiMM" in the main menu and of
// "GuiGP" in the play scene. This holds the request side of it: the configuration reading, the
// live instance `me`, the message panel's current type and showMessage, the login, guest-login and
// new-account handlers, the score submission, the network probe and the tracking requests, all sent
// through the play scene's request client "DataService" (in the main menu, which has none, through
// "MMDataService"). What the panels do on screen is reached through `hooks`. Main thread only.
class GuiController : public engine::Component {
 public:
  // Message types of the message panel.
  static constexpr std::int32_t m_MessageUnkow = 0;
  static constexpr std::int32_t m_MessageLostConnect = 1;
  static constexpr std::int32_t m_MessageAccountBusy = 2;
  static constexpr std::int32_t m_MessageStopServer = 6;
  static constexpr std::int32_t m_MessageTransferCoin = 7;
  static constexpr std::int32_t m_MessageNeedNewVersion = 8;
  static constexpr std::int32_t m_MessageReturnToMM = 9;

  // The live instance: the controller on "GuiMM" or "GuiGP" created last; empty once it is gone.
  static engine::Ref<GuiController> me;
  // The type of the last message shown; survives scene changes.
  static std::int32_t m_MessageCurrent;

  // Settings read at start-up: the guest accounts' password ("guestPassword") and the network
  // probe's address ("probeURL").
  static std::string guestPassword;
  static std::string probeURL;
  // Takes both from the settings; a missing one warns (naming the key, never a value) and reads "".
  static void LoadSettings(const engine::Settings& settings);

  // Score submissions sent since the process started.
  static std::int64_t submissionsSent;

  // What the screens do on screen. Empty hooks are skipped (inputText reads ""); loadScene
  // defaults to the engine's own scene load.
  struct Hooks {
    // The message panel: text, spinner, close button (showMessage has set m_MessageCurrent).
    std::function<void(std::int32_t type, bool showLoading, const std::string& text, bool closeButton)> showMessage;
    // The text of an input field by its object name ("inputUserLogin", "inputPass", ...).
    std::function<std::string(const std::string& field)> inputText;
    std::function<void()> closeAllGui;             // hides every panel
    std::function<void()> showLoginPanel;          // guiLogin active
    std::function<void()> showCreateAccountPanel;  // guiCreateAccount active
    std::function<void(std::int32_t seat, std::int32_t score)> scoreUpdateOnGui;  // a seat's score text
    std::function<void(engine::Engine&, const std::string& scene)> loadScene =
        [](engine::Engine& engine, const std::string& scene) { DefaultLoadScene(engine, scene); };
  };
  static Hooks hooks;

  static constexpr const char* kMenuObject = "GuiMM";
  static constexpr const char* kPlayObject = "GuiGP";

  // Reads the configuration, then, on "GuiMM" or "GuiGP" only, becomes `me`, closes every panel,
  // shows the login panel on "GuiMM" and shows the user's score on the user's seat.
  void Awake() override;
  // Reads the configuration text into Constant (ServerConfig::Load).
  void InitString();

  // showMessage(type, showLoading, mess, false).
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess);
  // m_MessageCurrent = type, then the message panel shows the text; a diagnostic line gives only
  // the type and the close-button flag (a message may hold a card's PIN).
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess, bool isShowCloseBtn);
  static void closeAllGui();
  static void ScoreUpdateOnGui(std::int32_t pos, std::int32_t value);

  // Login: in debug mode the scene "game" at once; else the lower-cased "inputUserLogin" and the
  // "inputPassLogin" as typed go to request 102 (replacing a pending login), and "Waiting...".
  void onClickMainMenuLogin();
  // Guest login: the device's identifier and the guest password to request 102, and "Waiting...".
  void onClickMainMenuGuest();
  // In "MainMenu" with Constant::isSupBuilding the guest login; else all panels close and the
  // new-account panel opens.
  void onClickMainMenuNewAccount();
  // All panels close; in "MainMenu" the login panel opens.
  void onClickMainMenuNewAccountClose();
  void onClickMainMenuNew() {}
  // New account from "inputUser", "inputPass" and "inputTel": the checks in order (special
  // characters, name length, password length, telephone length, reserved name), the first failure
  // as a type-0 message; otherwise the page closes, request 101 goes out and "Waiting...".
  void onClickMainMenuNewAccountOK();

  // The score submission (request 103). Never while message type 7 is current; a positive balance
  // clears the submission lock, a locked one sends nothing, a balance below 1 locks and forces one
  // last submission; unforced, only when more than Constant::TimeSubmitSave seconds have passed
  // since the last one.
  void submitCurrentScore(bool forceSave, std::int32_t ScoreAdded);
  // The network probe (request 104, a GET of probeURL + "?RequestID=104"): unforced, only when
  // more than Constant::TimeCheckNetwork seconds have passed since the last one; never sent in
  // debug mode, though the probe clock moves on.
  void CheckNetwork(bool forceCheck);
  // The tracking requests 111 (a top-up), 112 (a level-up) and 113 (the spin count); their replies
  // are not handled.
  void onTrackingCardCharge(const std::string& CardType, std::int32_t CardAmount, const std::string& ErrorCode,
                            const std::string& LogInfo, std::int32_t gotScore);
  void onTrackingLevelUp(std::int32_t ScoreBonus, std::int32_t LevelCurrent);
  void onSubmitSpinCount(std::int32_t SpinCount);
  // Without effect; nothing calls them.
  void CheckAuthorization(bool forceCheck) {}
  void UpdateRatio(bool forceUpdate) {}

  static void DefaultLoadScene(engine::Engine& engine, const std::string& scene);
  // The statics and hooks back to their start values (tests).
  static void ResetForTests();

 private:
  // The scene's request client, found by name when a request is sent: "DataService", or in a
  // scene without one (the main menu) "MMDataService"; nullptr without either.
  RequestClient* dataService() const;
  // Posts an envelope to a request id through the scene's client; false without one.
  bool Post(std::int32_t requestID, const std::string& body);
  void PostLogin(const std::string& body);
  std::string InputText(const char* field) const;
};
