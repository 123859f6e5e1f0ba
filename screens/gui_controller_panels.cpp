// The on-screen side of GuiController: panels, the message panel and its buttons, options,
// backgrounds, seat scores, cannon buttons, the menu slider and the social page.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "engine/toggle.h"
#include "engine/wired_name.h"
#include "engine/wired_names.h"
#include "screens/auto_fade.h"
#include "net/account_replies.h"
#include "net/account_text.h"
#include "net/server_reply.h"
#include "play/chat_port.h"
#include "play/game_update.h"
#include "play/pending_wins.h"
#include "play/player_controller.h"
#include "play/player_text_score_controller.h"
#include "play/prefab_manager.h"
#include "play/seat_block.h"
#include "screens/gui_controller.h"
#include "screens/mini_game_port.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

namespace {

constexpr std::size_t kMaxRememberedName = 31;

// The objects the controller finds by name in the scene it runs in. Most live in the play scene;
// the login page in the main menu; the message panel and the play field in both.
const engine::WiredName kFishTypePage{{"game"}, "PanelFishType"};
const engine::WiredName kFishTypeImage{{"game"}, {"PanelFishType"}, "Image"};
const engine::WiredName kOptionPage{{"game"}, "PanelOption"};
const engine::WiredName kLuckyWheelPage{{"game"}, "PanelLuckyWheel"};
const engine::WiredName kUserCannon{{"game"}, "cannonUser"};
const engine::WiredName kShopCardPage{{"game"}, "PanelTotalTab"};
const engine::WiredName kShopSmsPage{{"game"}, "PanelShopSMS"};
const engine::WiredName kShopCodePage{{"game"}, "PanelShopCode"};
const engine::WiredName kEventInfoPage{{"game"}, "EventInfoNotification"};
const engine::WiredName kSlotGamePage{{"game"}, "PanelSlotGame"};
const engine::WiredName kBackgroundEffect{{"game"}, "backgroundEffect"};
const engine::WiredName kLoginPage{{"MainMenu"}, "PanelLogin"};
const engine::WiredName kMessagePanel{{"game", "MainMenu"}, "PanelThongBao"};
const engine::WiredName kLoading{{"game"}, "loading"};
const engine::WiredName kMessageText{{"game", "MainMenu"}, {"PanelThongBao"}, "Panel/Text"};
const engine::WiredName kMessageClose{{"game", "MainMenu"}, {"PanelThongBao"}, "Panel/btnClose"};
// No shipped scene has this page yet (the main menu's new-account page is the menu controller's
// own), so no scene is named as its holder.
const engine::WiredName kCreateAccountPage{{}, "PanelCreateAccount"};
const engine::WiredName kTransferPage{{"game"}, "PanelTransfer"};
const engine::WiredName kChangePassPage{{"game"}, "PanelChangePass"};
const engine::WiredName kUserLoginField{{"MainMenu"}, "inputUserLogin"};
const engine::WiredName kSupportHidden[] = {
    {{"MainMenu"}, "gotoFacebook"}, {{"MainMenu"}, "btnGuest"}, {{"MainMenu"}, "btnCreateNew"}};
const engine::WiredName kGuestSubButton{{"MainMenu"}, "btnGuestSub"};
const engine::WiredName kMenuSlider{{"game"}, "MenuSlider"};
const engine::WiredName kSoundToggle{{"game"}, "cbSound"};
const engine::WiredName kMusicToggle{{"game"}, "cbMusic"};
const engine::WiredName kBackground{{"game", "MainMenu"}, "background"};
const engine::WiredName kBackgroundSmall{{"game"}, "ImageBGSmall"};
const engine::WiredName kWheelScore{{"game"}, "CurrentScore"};
const engine::WiredName kWheelSpins{{"game"}, "CurrentSpin"};
const engine::WiredName kWheel{{"game"}, "luckywheel"};
const engine::WiredName kWheelPointer{{"game"}, "anchorLuckWheel"};
const engine::WiredName kCannons[] = {
    {{"game"}, "cannonUser"}, {{"game"}, "cannonAI_1"}, {{"game"}, "cannonAI_2"}, {{"game"}, "cannonAI_3"}};
// The statistics page's counters, one per entry of the fish-type score table. Made before main:
// the table is a constant, initialised before any code of the program runs.
std::vector<std::string> StatisticsTexts() {
  std::vector<std::string> names;
  for (std::int32_t score : Constant::fishTypeScore) names.push_back("txt" + std::to_string(score) + "x");
  return names;
}
const engine::WiredNames kStatisticsTexts{{"game"}, {}, StatisticsTexts()};

// The next background number with the wrap 13 -> 1 and 1 -> 13.
std::int32_t Wrap(std::int32_t number) {
  // The handlers step by one before calling: 13 + 1 = 14 gives 1, and 1 - 1 = 0 gives 13.
  if (number > GuiController::m_numberBackground) return 1;
  if (number < 1) return GuiController::m_numberBackground;
  return number;
}

// Only a stored 1 means off; any other value counts as on, which matches how onClickOptionOpen
// sets the toggles.
bool SoundOff() { return StorageLocal::getInt(StorageLocal::sound) == 1; }

// The widgets the controller writes into: interface texts (or world texts), input fields and
// toggles; an object without one is skipped.
namespace gui_widgets {

// An object that carries both kinds of text gets both written.
void SetText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* ui = object->GetComponent<engine::Text>()) ui->text = text;
  if (auto* mesh = object->GetComponent<engine::TextMesh>()) mesh->text = text;
}

void SetFontSize(engine::GameObject* object, int size) {
  if (!object) return;
  if (auto* ui = object->GetComponent<engine::Text>()) ui->fontSize = size;
  if (auto* mesh = object->GetComponent<engine::TextMesh>()) mesh->fontSize = size;
}

void SetInputText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* field = object->GetComponent<engine::InputField>()) field->SetText(text);
}

// A missing object or field reads the same as a blank one, so callers cannot tell the two apart.
std::string InputText(engine::GameObject* object) {
  if (!object) return {};
  auto* field = object->GetComponent<engine::InputField>();
  return field ? field->text() : std::string();
}

// Sets a toggle without running its handlers: opening the options must not write preferences.
void SetToggle(engine::GameObject* object, bool on) {
  if (!object) return;
  if (auto* toggle = object->GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(on);
}

bool ToggleIsOn(const engine::GameObject& object) {
  auto* toggle = object.GetComponent<engine::Toggle>();
  return toggle && toggle->isOn();
}

}  // namespace gui_widgets

}  // namespace

// Keeps two records: the history of recent messages, and the single last message for the summary
// line.
void GuiController::RecordMessage(std::int32_t type, const std::string& text, bool loading) {
  // Dropping before adding holds the limit: with 64 entries stored, the oldest goes and the new
  // one brings the count back to 64.
  if (messages_shown_.size() >= kShownKept) messages_shown_.pop_front();
  // This entry keeps the text uncut; only last_message_ is shortened below.
  messages_shown_.push_back(LastMessage{type, text, loading});
  // The run's summary is printed: a card's PIN and serial, shown on the panel, stay out of it.
  const std::size_t secrets = text.find(AccountReplies::kCardSecretsMarker);
  // With the marker at position 40, the first 40 bytes are kept, followed by a line break and an
  // ellipsis. Text without the marker is stored whole.
  last_message_ = LastMessage{type, secrets == std::string::npos ? text : text.substr(0, secrets) + "\n…", loading};
}

// The emptiness test sits here so that handlers can name panels the current scene does not have.
void GuiController::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// ---- Creation ----

void GuiController::Awake() {
  InitString();
  const std::string& name = gameObject().name();
  if (name != kMenuObject && name != kPlayObject) return;
  if (Constant::isEnableLog) engine::Log::Diagnostic("GuiController starts on " + name);
  me = ref<GuiController>();
  FindPanels();
  isTouchMiniGame = 0;
  for (std::size_t i = 0; i < sprtEffect.size(); ++i) {
    sprtEffect[i] = "Background/BackgroundEffect/CausticsRender_0" + std::to_string(i + 1);
  }
  sprtEffectPowerMode = {"Background/EgdeBlue", "Background/EgdeDeepBlue", "Background/EgdeGreen",
                         "Background/EgdePink", "Background/EgdeYellow"};
  frameIndex = 0;
  InvokeRepeating("NextFrame", 0.0f, 1.0f / fps, [this] { NextFrame(); });
  closeAllGui();
  if (name == kMenuObject) {
    SetActive(guiLogin, true);
    // A missing entry reads as "", which fills nothing in.
    const std::string remembered = Util::GetStringFromStorage(Constant::STORE_LAST_LOGIN_SUCCESS);
    // Characters, not bytes: a Vietnamese name of 31 letters is longer than 31 bytes.
    if (!remembered.empty() && AccountText::Length(remembered) <= kMaxRememberedName) {
      gui_widgets::SetInputText(kUserLoginField.In(scene()), remembered);
    }
  }
  ShowBackground("Background/GuiGP" + std::to_string(m_currenBackground));
  // In the play scene the seat is drawn when the play starts, after this: the play's start shows
  // the balance on it. Written here, it would land on the previous visit's seat.
  if (name != kPlayObject) ScoreUpdateOnGui(PlayerController::m_posShooter, PlayerController::getPlayerScore());
  if (scene().name() == "MainMenu") {
    const engine::Vector3 offScreen{-500.0f, -500.0f, 0.0f};
    if (Constant::isSupBuilding) {
      for (const engine::WiredName& button : kSupportHidden) {
        if (engine::GameObject* object = button.In(scene())) object->SetPosition(offScreen);
      }
    } else if (engine::GameObject* object = kGuestSubButton.In(scene())) {
      object->SetPosition(offScreen);
    }
  }
}

void GuiController::FindPanels() {
  engine::Scene& s = scene();
  guiFishType = kFishTypePage.RefIn(s);
  if (guiFishType) {
    const char* picture = Constant::m_TypeFishData == 1 ? "FishType/NewGuiTypeFish2" : "FishType/OldGuiTypeFish";
    if (engine::GameObject* image = kFishTypeImage.Below(*guiFishType)) {
      if (auto* img = image->GetComponent<engine::Image>()) img->overrideSprite = picture;
    }
  }
  guiOption = kOptionPage.RefIn(s);
  guiLuckyWheel = kLuckyWheelPage.RefIn(s);
  playerCtrl = kUserCannon.RefIn(s);
  guiShopCard = kShopCardPage.RefIn(s);
  guiShopSMS = kShopSmsPage.RefIn(s);
  guiShopCode = kShopCodePage.RefIn(s);
  guiEventInfo = kEventInfoPage.RefIn(s);
  guiSlotGame = kSlotGamePage.RefIn(s);
  backgroundEffect = kBackgroundEffect.RefIn(s);
  guiLogin = kLoginPage.RefIn(s);
  guiMessage = kMessagePanel.RefIn(s);
  guiLoading = kLoading.RefIn(s);
  guiCreateAccount = kCreateAccountPage.RefIn(s);
  guiTransfer = kTransferPage.RefIn(s);
  guiChangePass = kChangePassPage.RefIn(s);
}

void GuiController::OnDestroy() {
  // A newer controller may already have taken `me` by the time this one is destroyed; clearing it
  // without the comparison would cut the new scene off from its controller.
  if (me.get() == this) me.reset();
}

void GuiController::OnGUI() { AutoResize(960.0f, 560.0f); }

void GuiController::AutoResize(float screenWidth, float screenHeight) {
  const engine::Camera& camera = engine().camera();
  // The camera never reports a size below 1 pixel; a reference size that is not positive keeps
  // the identity scale instead of dividing by it.
  if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f)) {
    // The test above is written as a negated "greater than", so a reference size that is not a
    // number ends up here too.
    guiScale = {1.0f, 1.0f, 1.0f};
    return;
  }
  // A 1920 x 1120 screen against the 960 x 560 reference gives (2, 2, 1). Width and height scale
  // separately, so the proportions can change.
  guiScale = {static_cast<float>(camera.ScreenWidth()) / screenWidth,
              static_cast<float>(camera.ScreenHeight()) / screenHeight, 1.0f};
}

void GuiController::NextFrame() {
  if (gameObject().name() != kPlayObject) return;
  const bool fullPower = GameUpdate::Instance().isFullPowerMode();
  // The two counts are the sizes of sprtEffectPowerMode and sprtEffect; the index must stay below
  // the one in use.
  const std::int32_t count = fullPower ? 5 : 16;
  // Both animations share one index, and the remainder brings it into range when the mode changes:
  // at caustics frame 12, entering full power gives 13 % 5 = 3.
  frameIndex = (frameIndex + 1) % count;
  // The remainder of a negative number is negative in C++. An index set to -7 becomes -6 and then,
  // with 16 frames, 10.
  if (frameIndex < 0) frameIndex += count;
  if (!backgroundEffect) return;
  if (auto* image = backgroundEffect->GetComponent<engine::Image>()) {
    image->sprite = fullPower ? sprtEffectPowerMode[static_cast<std::size_t>(frameIndex)]
                              : sprtEffect[static_cast<std::size_t>(frameIndex)];
  }
}

// ---- The message panel ----

void GuiController::showMessage(std::int32_t type, bool showLoading, const std::string& mess) {
  showMessage(type, showLoading, mess, false);
}

void GuiController::showMessage(std::int32_t type, bool showLoading, const std::string& mess, bool isShowCloseBtn) {
  m_MessageCurrent = type;
  RecordMessage(type, mess, showLoading);
  if (me) {
    // The menu scene may lack the spinner or the panel; each missing piece is skipped.
    SetActive(me->guiMessage, true);
    SetActive(me->guiLoading, showLoading);
    if (me->guiMessage) {
      gui_widgets::SetText(kMessageText.Below(*me->guiMessage), mess);
      if (engine::GameObject* close = kMessageClose.Below(*me->guiMessage)) close->SetActive(isShowCloseBtn);
    }
  }
  if (Constant::isEnableLog) {
    engine::Log::Diagnostic("showMessage type: " + std::to_string(type) +
                            "   isShowCloseBtn:" + ServerReply::FlagText(isShowCloseBtn));
  }
}

void GuiController::closeAllGui() {
  if (me) {
    // The spinner, the event notice and the slot game are not in this list and keep their state.
    for (const engine::Ref<engine::GameObject>* panel :
         {&me->guiLuckyWheel, &me->guiOption, &me->guiFishType, &me->guiShopCard, &me->guiShopSMS, &me->guiShopCode,
          &me->guiLogin, &me->guiMessage, &me->guiCreateAccount, &me->guiTransfer, &me->guiChangePass}) {
      SetActive(*panel, false);
    }
  }
}

void GuiController::LeaveToMainMenu() { AutoFade::LoadLevel(engine(), "MainMenu", 0.0f, 0.0f, engine::Color::Black()); }

// The buttons act on the type current when pressed:
//   0 and 7: hide (the type stays, so a 7 keeps holding back score submissions);
//   1, 2, 6: hide and "MainMenu" through the fader;
//   8: hide and open the store page;
//   9: close cancels (type 0); OK submits with force, leaves through the fader, disconnects chat;
//   any other: hide.
void GuiController::onClickMessageClose() {
  // The type is read before anything else happens, so the choice below rests on the message the
  // player pressed.
  const std::int32_t type = m_MessageCurrent;
  SetActive(guiMessage, false);
  switch (type) {
    case m_MessageLostConnect:
    case m_MessageAccountBusy:
    case m_MessageStopServer:
      LeaveToMainMenu();
      break;
    case m_MessageNeedNewVersion:
      engine().device().OpenURL(storeURL);
      break;
    case m_MessageReturnToMM:
      // Cancelling drops the type, so the question about leaving does not stay current after its
      // panel is gone.
      m_MessageCurrent = m_MessageUnkow;
      break;
    default:
      break;
  }
}

void GuiController::onClickMessageOK() {
  const std::int32_t type = m_MessageCurrent;
  // OK and close differ only for type 9, where close cancels; the other types share one path.
  if (type != m_MessageReturnToMM) {
    onClickMessageClose();
    return;
  }
  SetActive(guiMessage, false);
  // Pending wins are added first so that the submitted balance includes them. The submission goes
  // out before the scene change because it uses the request client of the current scene.
  PendingWins::CreditAll(engine());
  submitCurrentScore(true, 0);
  LeaveToMainMenu();
  engine::Ports::Get<ChatPort>().disconnectChat();
}

// Leaves m_MessageCurrent alone and takes no action on it, unlike onClickMessageClose.
void GuiController::onClickMainMenuClose() { SetActive(guiMessage, false); }

// Stops at the first open panel. The slot game counts here although closeAllGui does not hide it,
// so the answer can still be true right after closing everything.
bool GuiController::isGuiOnScreen() const {
  for (const engine::Ref<engine::GameObject>* panel :
       {&guiOption, &guiLuckyWheel, &guiFishType, &guiShopCard, &guiShopSMS, &guiShopCode, &guiMessage, &guiSlotGame}) {
    if (*panel && (*panel)->activeSelf()) return true;
  }
  return gameObject().name() == kMenuObject && guiLogin && guiLogin->activeSelf();
}

// ---- Slider, options, pages ----

void GuiController::closeSlider() {
  if (scene().name() != "game") return;
  if (engine::GameObject* slider = kMenuSlider.In(scene())) {
    if (auto* animator = slider->GetComponent<engine::Animator>()) animator->SetBool("isHidden", true);
  }
}

void GuiController::onClickGameIGM() {
  if (engine::GameObject* slider = kMenuSlider.In(scene())) {
    if (auto* animator = slider->GetComponent<engine::Animator>()) {
      animator->SetBool("isHidden", !animator->GetBool("isHidden"));
    }
  }
}

void GuiController::onClickCloseGui() {
  closeAllGui();
  closeSlider();
}

void GuiController::onClickOptionOpen() {
  SetActive(guiOption, true);
  gui_widgets::SetToggle(kSoundToggle.In(scene()), StorageLocal::getInt(StorageLocal::sound) != 1);
  gui_widgets::SetToggle(kMusicToggle.In(scene()), StorageLocal::getInt(StorageLocal::music) != 1);
  closeSlider();
}

void GuiController::onClickOptionClose() { SetActive(guiOption, false); }

void GuiController::onClickOptionSound(engine::GameObject& gameObj) {
  // An object without a toggle reads as off and therefore stores 1.
  StorageLocal::setInt(StorageLocal::sound, gui_widgets::ToggleIsOn(gameObj) ? 2 : 1);
}

void GuiController::onClickOptionMusic(engine::GameObject& gameObj) {
  StorageLocal::setInt(StorageLocal::music, gui_widgets::ToggleIsOn(gameObj) ? 2 : 1);
  // changeMusic takes no argument, so the new preference has to be stored before the call.
  GameUpdate::Instance().changeMusic();
}

void GuiController::ShowBackground(const std::string& path) {
  // A path that names no sprite clears the picture, as a failed load would.
  const std::string sprite = engine().resources().HasSprite(path) ? path : std::string();
  for (const engine::WiredName* name : {&kBackground, &kBackgroundSmall}) {
    if (engine::GameObject* object = name->In(scene())) {
      // The play field is a world sprite in the play scene and an interface image elsewhere.
      if (auto* image = object->GetComponent<engine::Image>()) image->overrideSprite = sprite;
      if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
    }
  }
}

void GuiController::onClickOptionLeft() {
  // "Left" counts upwards: from 13 the sum is 14, which wraps to 1.
  m_currenBackground = Wrap(m_currenBackground + 1);
  ShowBackground("Background/GuiGP" + std::to_string(m_currenBackground));
}

void GuiController::onClickOptionRight() {
  // "Right" counts downwards: from 1 the result is 0, which wraps to 13.
  m_currenBackground = Wrap(m_currenBackground - 1);
  ShowBackground("Background/GuiGP" + std::to_string(m_currenBackground));
  if (Constant::isEnableLog) engine::Log::Diagnostic("background " + std::to_string(m_currenBackground));
}

void GuiController::onClickOptionLeft(const std::string& backgroundname) {
  // The number moves on although the picture is chosen by name, and it is the number that Awake
  // uses when the next scene opens.
  m_currenBackground = Wrap(m_currenBackground + 1);
  ShowBackground("Background/" + backgroundname);
}

void GuiController::SetBackgroundBlack(engine::Color aColor) {
  if (!me) return;
  if (engine::GameObject* object = kBackground.In(me->scene())) {
    if (auto* image = object->GetComponent<engine::Image>()) image->color = aColor;
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>()) renderer->color = aColor;
  }
}

void GuiController::onClickFishTypeOpen() {
  SetActive(guiFishType, true);
  closeSlider();
}

void GuiController::onClickFishTypeClose() { SetActive(guiFishType, false); }

void GuiController::onClickStatictisOpen() {
  // The flat range table read with a per-type index: the game's own page, harmless while every
  // counter is 0. The font grows by 20 with each whole 960 pixels of the screen's width, and stays
  // at 20 on a narrower screen, where a size of 0 could not be read.
  const int fontSize = 20 * std::max(1, engine().camera().ScreenWidth() / 960);
  for (std::size_t k = 0; k < Constant::fishShootedScore.size() && k < Constant::fishTypeScore.size(); ++k) {
    // A counter is found by its score: the table read now may differ from the one at start.
    const std::string name = "txt" + std::to_string(Constant::fishTypeScore[k]) + "x";
    engine::GameObject* object = k < kStatisticsTexts.size() && kStatisticsTexts.path(k) == name
                                     ? kStatisticsTexts.In(scene(), k)
                                     : scene().FindIncludingInactive(name);
    gui_widgets::SetText(object, std::to_string(Constant::fishShootedScore[k]));
    gui_widgets::SetFontSize(object, fontSize);
  }
  closeSlider();
}

void GuiController::onClickLuckyWheelOpen() {
  SetActive(guiLuckyWheel, true);
  closeSlider();
  gui_widgets::SetText(kWheelScore.In(scene()),
                       "Số điểm hiện tại: " + std::to_string(PlayerController::getPlayerScore()));
  gui_widgets::SetText(kWheelSpins.In(scene()), "Lượt quay: " + std::to_string(PlayerController::getPlayerSpin()));
  for (const engine::WiredName* name : {&kWheel, &kWheelPointer}) {
    if (engine::GameObject* object = name->In(scene())) {
      if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(true);
    }
  }
  if (engine::GameObject* wheel = kWheel.In(scene()); wheel) {
    engine::Ports::Get<MiniGamePort>().setupLuckyWheel(*wheel);
  }
  HideCannon();
}

void GuiController::onClickLuckyWheelClose() {
  for (const engine::WiredName* name : {&kWheel, &kWheelPointer}) {
    if (engine::GameObject* object = name->In(scene())) {
      if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
    }
  }
  SetActive(guiLuckyWheel, false);
  ShowCannon();
}

namespace {

void SetCannonOrder(engine::Scene& scene, int order) {
  for (const engine::WiredName& name : kCannons) {
    if (engine::GameObject* object = name.In(scene)) {
      if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = order;
    }
  }
}

}  // namespace

void GuiController::HideCannon() { SetCannonOrder(scene(), 1); }
void GuiController::ShowCannon() { SetCannonOrder(scene(), 2); }

// ---- Seat scores ----

void GuiController::ScoreUpdateOnGui(std::int32_t pos, std::int32_t value) {
  if (me) {
    if (engine::GameObject* object = SeatBlock::Of(pos).In(me->scene())) ScoreUpdateOnGui(*object, value);
  }
}

void GuiController::ScoreUpdateOnGui(engine::GameObject& blockUI, std::int32_t value) {
  engine::GameObject* label = SeatBlock::kScoreLabel.Below(blockUI);
  if (auto* grows = label ? label->GetComponent<PlayerTextScoreController>() : nullptr) {
    grows->setScore(value);
    return;
  }
  gui_widgets::SetText(label, std::to_string(value));
}

// Takes the digits from the right, one for each slot. For 305 the first three slots show 5, 0 and
// 3, and the remaining four are hidden because nothing is left. The inner 0 is drawn, since 30
// still remains at that point.
void GuiController::UpdateScoreSprite(engine::GameObject& blockUI, std::int32_t m_num) {
  // Without this return a zero would hide all the slots, because the remainder would be 0 from the
  // start.
  if (m_num == 0) return;
  engine::GameObject* slots = blockUI.Find("gunBar/player_score");
  if (!slots) return;
  const std::vector<std::string>& digits = PrefabManager::Instance().ScoreNumSprite;
  std::int64_t rest = m_num;
  // The slot count sets the limit: 12345678 shows as 2345678, its leading digit never reached.
  for (std::size_t i = 0; i < NumberName.size(); ++i) {
    engine::GameObject* slot = slots->Find(NumberName[i]);
    auto* sprite = slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) {
      // A missing slot still uses up its digit, so the later slots keep their decimal places.
      rest /= 10;
      continue;
    }
    if (m_num < 0 || rest == 0) {
      sprite->SetEnabled(false);
      continue;
    }
    const auto digit = static_cast<std::size_t>(rest % 10);
    // A digit beyond the loaded sprites leaves the slot's previous picture in place.
    if (digit < digits.size()) sprite->sprite = digits[digit];
    sprite->SetEnabled(true);
    rest /= 10;
  }
}

// ---- Cannon buttons, home, exit, social page ----

void GuiController::onClickCannonDown() {
  // The click below does not depend on this test, so the button sounds even when the scene has no
  // user cannon.
  if (playerCtrl) {
    if (auto* cannon = playerCtrl->GetComponent<PlayerController>()) cannon->ChangeGunType(-1);
  }
  // The preference is read on each press, so a change in the options takes effect with the next
  // click.
  if (!SoundOff() && m_audio) m_audio->Play();
}

void GuiController::onClickCannonUp() {
  if (playerCtrl) {
    if (auto* cannon = playerCtrl->GetComponent<PlayerController>()) cannon->ChangeGunType(1);
  }
  if (!SoundOff() && m_audio) m_audio->Play();
}

void GuiController::onClickHome() {
  // Credits the wins first so that the submission below carries the full balance, as in
  // onClickMessageOK.
  PendingWins::CreditAll(engine());
  // Even this forced submission is held back while message type 7 is current.
  submitCurrentScore(true, 0);
  LeaveToMainMenu();
  engine::Ports::Get<ChatPort>().disconnectChat();
}

// Credits and submits nothing here, unlike the home button.
void GuiController::onClickGameExit() { engine().RequestQuit(); }

// Runs as a routine so that waiting for the answer does not block the frame.
void GuiController::onClickMainMenuGotoFacebook() { StartRoutine(OpenFacebookPage()); }

engine::Routine GuiController::OpenFacebookPage() {
  std::shared_ptr<engine::HttpRequest> request = engine().http().Get(facebookAppURL);
  // The capture by value holds a share of the request while the routine is suspended. A null
  // request counts as done, so the wait cannot hang on it.
  engine::WaitUntil done{[request] { return !request || request->isDone(); }};
  co_await done;
  // A request that failed or was never made opens the web page instead; after an answer nothing
  // further is opened.
  if (!request || request->hasError()) {
    engine().device().OpenURL(facebookURL);
  } else if (Constant::isEnableLog) {
    engine::Log::Diagnostic("the social app link answered");
  }
}

std::string GuiController::InputText(const engine::WiredName& field) const {
  return gui_widgets::InputText(field.In(scene()));
}
