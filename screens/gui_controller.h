#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector.h"

namespace engine {
class WiredName;
class HttpRequest;
class AudioSource;
class Engine;
class GameObject;
class Settings;
}  // namespace engine

class RequestClient;

// The interface controller of both scenes: the component of "GuiMM" in the main menu and of
// "GuiGP" in the play scene. It finds its panels by name when it is created (a name the scene lacks
// leaves its member empty, and every operation skips an empty member), shows the one message panel
// and acts on its close and OK buttons by message type, runs the options, the backgrounds, the
// seat score texts, the cannon buttons and the menu slider, and holds the request side: the login,
// guest-login and new-account handlers, the score submission, the network probe and the tracking
// requests, sent through the play scene's request client "DataService" (in the main menu, which
// has none, through "MMDataService"). `me` is the instance created last and reads as empty once it
// is gone, so the statics do nothing between scenes. Main thread only.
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

  // Takes guestPassword and probeURL from the settings; a missing one warns (naming the key, never a value) and reads "".
  static void LoadSettings(const engine::Settings& settings);

  // Number of selectable play-field backgrounds.
  static constexpr std::int32_t m_numberBackground = 13;
  // The names of the digit slots, units first.
  static constexpr std::array<const char*, 7> NumberName{"donvi",     "chuc",      "tram", "nghin",
                                                          "chucnghin", "tramnghin", "trieu"};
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
  // The message panel or notice shown last (type, text, spinner), for the run's summary line; -1
  // and "" before any.
  struct LastMessage {
    std::int32_t type = -1;
    std::string text;
    bool loading = false;
  };

  // The controller's process-wide values, with their start values as member initialisers: a fresh
  // Statics is a process that has just started, and the test world's reset assigns one. Each is
  // reached by its own name below (GuiController::me).
  struct Statics {
    // The live instance: the controller on "GuiMM" or "GuiGP" created last; empty once it is gone.
    engine::Ref<GuiController> me;
    // The type of the last message shown; survives scene changes.
    std::int32_t m_MessageCurrent = 0;
    // Settings read at start-up: the guest accounts' password ("guestPassword") and the network
    // probe's address ("probeURL").
    std::string guestPassword;
    std::string probeURL;
    // Score submissions sent since the process started.
    std::int64_t submissionsSent = 0;
    // The score submission and the network probe last sent. An unforced submission waits while
    // one is in flight, and a probe is never sent while the last one is in flight, so a server
    // that stalls holds at most one of each open (a forced submission, as the play ends, still
    // goes).
    std::shared_ptr<engine::HttpRequest> m_submissionInFlight;
    std::shared_ptr<engine::HttpRequest> m_probeInFlight;
    // The play-field background shown (1 to 13; kept across scenes).
    std::int32_t m_currenBackground = m_numberBackground;
    ChoosingMoney m_currentChoosingMoney = static_cast<ChoosingMoney>(0);
    ChoosingCarrier m_currentChoosingCarrier = carrier_invalid;
    // Addresses read from the settings: the application's store page ("storeURL"), the social
    // app's profile link ("socialAppURL") and the social web page ("socialWebURL").
    std::string storeURL;
    std::string facebookAppURL;
    std::string facebookURL;
    // The message shown last and those shown since the start (lastMessage, messagesShown).
    LastMessage last_message;
    std::deque<LastMessage> messages_shown;
  };

 private:
  static Statics statics_;

 public:
  static inline engine::Ref<GuiController>& me = statics_.me;
  static inline std::int32_t& m_MessageCurrent = statics_.m_MessageCurrent;
  static inline std::string& guestPassword = statics_.guestPassword;
  static inline std::string& probeURL = statics_.probeURL;
  static inline std::int64_t& submissionsSent = statics_.submissionsSent;
  static inline std::shared_ptr<engine::HttpRequest>& m_submissionInFlight = statics_.m_submissionInFlight;
  static inline std::shared_ptr<engine::HttpRequest>& m_probeInFlight = statics_.m_probeInFlight;
  static inline std::int32_t& m_currenBackground = statics_.m_currenBackground;
  static inline ChoosingMoney& m_currentChoosingMoney = statics_.m_currentChoosingMoney;
  static inline ChoosingCarrier& m_currentChoosingCarrier = statics_.m_currentChoosingCarrier;
  static inline std::string& storeURL = statics_.storeURL;
  static inline std::string& facebookAppURL = statics_.facebookAppURL;
  static inline std::string& facebookURL = statics_.facebookURL;

  static const LastMessage& lastMessage() { return last_message_; }
  // The messages and notices shown since the process started (or the last reset), oldest first; at
  // most kShownKept, the oldest dropped first.
  static constexpr std::size_t kShownKept = 64;
  static const std::deque<LastMessage>& messagesShown() { return messages_shown_; }
  static void ForgetMessagesShown() { messages_shown_.clear(); }
  // The menu's notice panel reports what it shows here too.
  static void RecordMessage(std::int32_t type, const std::string& text, bool loading = false);

  // Panels and objects found by name at creation (empty when the scene lacks them).
  engine::Ref<engine::GameObject> guiFishType;       // "PanelFishType"
  engine::Ref<engine::GameObject> guiOption;         // "PanelOption"
  engine::Ref<engine::GameObject> guiLuckyWheel;     // "PanelLuckyWheel"
  engine::Ref<engine::GameObject> guiShop;           // never found; nothing uses it
  engine::Ref<engine::GameObject> guiLogin;          // "PanelLogin"
  engine::Ref<engine::GameObject> guiMessage;        // "PanelThongBao"
  engine::Ref<engine::GameObject> guiLoading;        // "loading"
  engine::Ref<engine::GameObject> guiCreateAccount;  // "PanelCreateAccount"
  engine::Ref<engine::GameObject> guiTransfer;       // "PanelTransfer"
  engine::Ref<engine::GameObject> guiChangePass;     // "PanelChangePass"
  engine::Ref<engine::GameObject> guiEventInfo;      // "EventInfoNotification"
  engine::Ref<engine::GameObject> playerCtrl;        // "cannonUser"
  engine::Ref<engine::GameObject> guiSlotGame;       // "PanelSlotGame"
  engine::Ref<engine::GameObject> guiMiniGameChanLe; // never found; nothing uses it
  // 1 while a draggable popup is pressed or dragged; the user cannon holds its fire then.
  std::int32_t isTouchMiniGame = 0;
  engine::Ref<engine::GameObject> guiShopCard;       // "PanelTotalTab"
  engine::Ref<engine::GameObject> guiShopSMS;        // "PanelShopSMS"
  engine::Ref<engine::GameObject> guiShopCode;       // "PanelShopCode"
  engine::Ref<engine::GameObject> backgroundEffect;  // "backgroundEffect"
  // The caustics frames and the full-power edge frames (sprite paths).
  std::array<std::string, 16> sprtEffect;
  std::array<std::string, 5> sprtEffectPowerMode;
  std::int32_t frameIndex = 0;
  float fps = 5.0f;
  // The click of the cannon buttons (set by the scene; may be empty).
  engine::Ref<engine::AudioSource> m_audio;
  // The interface transform of the last interface pass: a scale to the 960 x 560 reference screen.
  engine::Vector3 guiScale{1.0f, 1.0f, 1.0f};

  static constexpr const char* kMenuObject = "GuiMM";
  static constexpr const char* kPlayObject = "GuiGP";

  // Reads the configuration, then, on "GuiMM" or "GuiGP" only: becomes `me`, finds the panels,
  // starts the background animation (NextFrame every 1 / fps s), closes every panel, on "GuiMM"
  // shows the login page and prefills "inputUserLogin" with the remembered name (31 characters or
  // fewer), shows the background, the user's score on the user's seat, and in "MainMenu" moves the
  // buttons of the other build off screen.
  void Awake() override;
  // Clears `me` when it is this instance.
  void OnDestroy() override;
  // The interface pass: AutoResize(960, 560).
  void OnGUI() override;
  // guiScale = (screen width / screenWidth, screen height / screenHeight, 1); a reference size
  // that is not positive gives (1, 1, 1).
  void AutoResize(float screenWidth, float screenHeight);
  // On "GuiGP" only: the next caustics frame, or edge frame while a seat is in full-power mode.
  void NextFrame();
  // Reads the configuration text into Constant (ServerConfig::Load).
  void InitString();

  // showMessage(type, showLoading, mess, false).
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess);
  // m_MessageCurrent = type, then the message panel shows the text; a diagnostic line gives only
  // the type and the close-button flag (a message may hold a card's PIN).
  static void showMessage(std::int32_t type, bool showLoading, const std::string& mess, bool isShowCloseBtn);
  // Hides every panel of `me` that is not empty; m_MessageCurrent keeps its value.
  static void closeAllGui();
  // In the scene "game" only: the animator bool "isHidden" of "MenuSlider" becomes true.
  void closeSlider();
  // The score text of seat pos ("DownLeft" 0, "DownRight" 1, "TopLeft" 2, "TopRight" 3 and any
  // other number) in the active scene of `me`; a missing block is skipped.
  static void ScoreUpdateOnGui(std::int32_t pos, std::int32_t value);
  // The same for a seat block given directly: the text of "gunBar/txtScore" shows the value.
  static void ScoreUpdateOnGui(engine::GameObject& blockUI, std::int32_t value);
  // Digit sprites in the slots "gunBar/player_score/<NumberName[i]>" (no caller): 0 leaves them,
  // a negative number hides every slot, more than 7 digits shows the lowest 7.
  void UpdateScoreSprite(engine::GameObject& blockUI, std::int32_t m_num);
  // True while an option, lucky-wheel, fish-type, card-shop, SMS, card-code or message panel is
  // active by its own flag, or, on "GuiMM" only, the login page.
  bool isGuiOnScreen() const;
  bool isTouchOnGui() const { return false; }
  // The colour of the image of "background" (the fader's background fades).
  static void SetBackgroundBlack(engine::Color aColor);

  // ---- Buttons bound in the scenes ----
  // The message panel: hide it and act on the type current when pressed (see the .cpp table).
  void onClickMessageClose();
  void onClickMessageOK();
  // Only hides the message panel.
  void onClickMainMenuClose();
  void onClickOptionOpen();
  void onClickOptionClose();
  // Store "sound" / "music" = 2 when the toggle on gameObj is on, else 1 (an object without a
  // toggle reads as off); after "music" the music stops or starts again.
  void onClickOptionSound(engine::GameObject& gameObj);
  void onClickOptionMusic(engine::GameObject& gameObj);
  // The next background (+1, 1 after 13), the previous (-1, 13 below 1), or the next number with
  // "Background/" + backgroundname shown.
  void onClickOptionLeft();
  void onClickOptionRight();
  void onClickOptionLeft(const std::string& backgroundname);
  void onClickFishTypeOpen();
  void onClickFishTypeClose();
  void onClickStatictisOpen();
  void onClickStatictisClose() {}
  void onClickLuckyWheelOpen();
  void onClickLuckyWheelClose();
  void HideCannon();
  void ShowCannon();
  // The user cannon's gun type -1 / +1, with the click unless "sound" is 1.
  void onClickCannonDown();
  void onClickCannonUp();
  // Toggles "isHidden" of "MenuSlider".
  void onClickGameIGM();
  void onClickGameExit();
  // A forced submission, "MainMenu" through the fader (0, 0, black), the chat disconnected.
  void onClickHome();
  void onClickCloseGui();
  void onClickMainMenuGotoFacebook();
  void onClickCheat() {}
  void onCheckLogin() {}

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

  // ---- Password change and point transfer ----
  // All panels close, the password page opens, the slider closes.
  void onClickChangePassOpen();
  // From "inputOldPass" (the current password), "inputNewPass" and "inputConfirmPass": a new
  // password of 4 characters or more, equal to its confirmation, and a current password, or a
  // type-0 message; then request 105 and "Waiting...". The three fields are emptied once sent.
  void onClickChangePass();
  // All panels close; a guest ("demo") is told the feature is not there, anyone else gets the
  // transfer page; the slider closes.
  void onClickShopTranserOpen();
  // The transfer of "inputCoin" points to "inputToUser" (both read as typed; the target in lower
  // case) from the logged-in account: the checks in order, each refusal a type-0 message; a
  // reserved target closes the panels and sends nothing; otherwise the amount and its 5 % fee
  // leave the balance at once, request 106 goes out (its refusal gives them back) and the type-7
  // message holds submissions until the reply.
  void onClickTransferCoin();

  // ---- The card shop's buy tab (scratch-card top-up) ----
  void onClickShopCardOpen();
  void onClickShopCardItem();
  void onClickShopCodeOpen();
  void onClickShopCardItem10k();
  void onClickShopCardItem20k();
  void onClickShopCardItem50k();
  void onClickShopCardItem100k();
  void onClickShopCardItem200k();
  void onClickShopCardItem500k();
  void onClickShopCardMobi();
  void onClickShopCardVina();
  void onClickShopCardViettel();
  // onCardCharge with the chosen carrier while "PanelBuyTab" is the front tab (sibling index 4).
  void onClickShopCodeOK();
  void onClickTestIAP();
  void onClickShopCodeBack();
  void onClickShopCodeClose();
  void onClickShopCardClose();
  void onClickShopSMSOpen();
  void onClickShopSMSClose();
  void onClickShopCardKiemTra() {}
  // The top-up (request 110) with the card of "InputMaThe" (PIN) and "InputSerie" (serial): a GET
  // to the second card service with Constant::isZKServer, else a form POST to the payment gateway;
  // then the type-7 message until the reply. No carrier, or a PIN or serial under 5 characters:
  // a message and nothing sent. The two fields are emptied once sent.
  static void onCardCharge(ChoosingCarrier typeCard);

  // The score submission (request 103). Never while message type 7 is current; a positive balance
  // clears the submission lock, a locked one sends nothing, a balance below 1 locks and forces one
  // last submission; unforced, only when more than Constant::TimeSubmitSave seconds have passed
  // since the last one.
  void submitCurrentScore(bool forceSave, std::int32_t ScoreAdded);
  // While a transfer is on its way or its outcome is unknown, a due submission is held back (true):
  // an unknown outcome is first settled by the server's balance, learnt through a login of the
  // session's account (request 102, waited for past scene changes); the reply sends the held
  // submission. False when the submission may go now.
  bool HoldForTransfers(std::int64_t now);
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
  // The controller reaches the chat panel through ChatPort and the lucky wheel through MiniGamePort.
  // A fresh Statics (the test world's reset).
  static void ResetForTests();

 private:
  // The scene's request client, found by name when a request is sent: "DataService", or in a
  // scene without one (the main menu) "MMDataService"; nullptr without either.
  RequestClient* dataService() const;
  // Posts an envelope to a request id through the scene's client; false without one.
  bool Post(std::int32_t requestID, const std::string& body);
  std::shared_ptr<engine::HttpRequest> PostRequest(std::int32_t requestID, const std::string& body);
  void PostLogin(const std::string& body);
  std::string InputText(const engine::WiredName& field) const;
  void FindPanels();
  void ChooseMoney(ChoosingMoney money);
  void ChooseCarrier(ChoosingCarrier carrier);
  void SetInputText(const engine::WiredName& field, const std::string& text);
  void ShowBackground(const std::string& path);
  void LeaveToMainMenu();
  engine::Routine OpenFacebookPage();
  static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

  static inline LastMessage& last_message_ = statics_.last_message;
  static inline std::deque<LastMessage>& messages_shown_ = statics_.messages_shown;
};
