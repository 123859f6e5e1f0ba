#include "content/game_screens.h"

#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "content/account_screens.h"
#include "content/button_looks.h"
#include "content/slot_panel.h"
#include "content/chat_panel.h"
#include "content/play_scene_parts.h"
#include "content/play_screen_layout.h"
#include "content/trade_market.h"
#include "content/ui_kit.h"
#include "engine/animation_event_handlers.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "engine/sprite_on_element.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "engine/text.h"
#include "screens/auto_blink_text.h"
#include "screens/button_all_screen_controller.h"
#include "screens/button_controller.h"
#include "screens/drag_controller.h"
#include "screens/gui_controller.h"
#include "screens/notification_effect_controller.h"
#include "screens/panel_confirm_quit_controller.h"
#include "screens/scrollable_text.h"
#include "screens/system_message_text_ctrl.h"
#include "state/constant.h"

namespace content {

void RegisterBackgroundSprites(engine::Resources& resources) {
  for (int n = 1; n <= 13; ++n) resources.RegisterSprite("Background/GuiGP" + std::to_string(n));
  for (const char* name :
       {"GuiOctobus", "GuiGPMoney", "EgdeBlue", "EgdeDeepBlue", "EgdeGreen", "EgdePink", "EgdeYellow"}) {
    resources.RegisterSprite(std::string("Background/") + name);
  }
  for (int n = 1; n <= 16; ++n) {
    // The zero is a fixed part of the name and not padding: 9 gives "CausticsRender_09" and 16
    // gives "CausticsRender_016".
    resources.RegisterSprite("Background/BackgroundEffect/CausticsRender_0" + std::to_string(n));
  }
  resources.RegisterSprite("FishType/NewGuiTypeFish2");
  resources.RegisterSprite("FishType/OldGuiTypeFish");
}

namespace {

using Handler = void (GuiController::*)();
using Gui = engine::Ref<GuiController>;


engine::GameObject& BuildMessagePanel(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& message = kit.Element("PanelThongBao", canvas, 0.0f, 0.0f, 960.0f, 560.0f);
  message.SetActive(false);
  // A dimmed full-screen backdrop: the message stops clicks to the panels below it.
  message.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
  engine::GameObject& panel = kit.Image("Panel", &message, 0.0f, 0.0f, 480.0f, 260.0f, "Gui/PanelThongBao");
  // The text has the panel above the OK button and beside the close button; a longer message is
  // cut short there.
  auto& text = *kit.Label("Text", &panel, 0.0f, 32.5f, 390.0f, 20).GetComponent<engine::Text>();
  text.verticalOverflow = engine::Text::VerticalOverflow::Truncate;
  text.truncateHeight = 165.0f;
  kit.Button("btnClose", &panel, 220.0f, 110.0f, 48.0f, 48.0f, "onClickMessageClose",
             UiKit::Call(gui, &GuiController::onClickMessageClose));
  kit.Button("btnOK", &panel, 0.0f, -90.0f, 140.0f, 50.0f, "onClickMessageOK",
             UiKit::Call(gui, &GuiController::onClickMessageOK));
  kit.Picture("loading", &message, 0.0f, -30.0f, 64.0f, 64.0f);
  return message;
}

engine::GameObject& BuildOptionPanel(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& option = kit.Panel("PanelOption", canvas, 520.0f, 360.0f);
  kit.Label("txtSound", &option, -120.0f, 90.0f, 160.0f, 20, "Âm thanh");
  kit.Toggle("cbSound", &option, 80.0f, 90.0f, 48.0f, 48.0f, "onClickOptionSound",
             UiKit::Call(gui, &GuiController::onClickOptionSound));
  kit.Label("txtMusic", &option, -120.0f, 30.0f, 160.0f, 20, "Nhạc nền");
  kit.Toggle("cbMusic", &option, 80.0f, 30.0f, 48.0f, 48.0f, "onClickOptionMusic",
             UiKit::Call(gui, &GuiController::onClickOptionMusic));
  kit.Image("ImageBGSmall", &option, 0.0f, -70.0f, 192.0f, 112.0f);
  kit.Button("btnOptionLeft", &option, -140.0f, -70.0f, 48.0f, 48.0f, "onClickOptionLeft",
             UiKit::Call(gui, static_cast<Handler>(&GuiController::onClickOptionLeft)));
  kit.Button("btnOptionRight", &option, 140.0f, -70.0f, 48.0f, 48.0f, "onClickOptionRight",
             UiKit::Call(gui, &GuiController::onClickOptionRight));
  kit.Button("btnOptionClose", &option, 240.0f, 160.0f, 48.0f, 48.0f, "onClickOptionClose",
             UiKit::Call(gui, &GuiController::onClickOptionClose));
  return option;
}

// The fish-type page and the statistics page, in that order.
std::pair<engine::GameObject*, engine::GameObject*> BuildStatisticsAndFishType(UiKit& kit, engine::GameObject* canvas,
                                                                              const Gui& gui, engine::GameObject& menu) {
  engine::GameObject& fishType = kit.Panel("PanelFishType", canvas, 860.0f, 500.0f);
  kit.Image("Image", &fishType, 0.0f, 0.0f, 820.0f, 440.0f);
  // Over the page's picture, each fish type's figure (of the art set the picture is for) with the
  // score range it pays, in rows of six.
  const bool second = Constant::m_TypeFishData == 1;
  engine::GameObject& types = kit.Element("FishTypes", &fishType, 0.0f, -10.0f, 820.0f, 420.0f);
  for (std::size_t k = 0; 2 * k + 1 < Constant::fishTypeScore.size(); ++k) {
    std::string sprite;
    if (k <= 15) {
      sprite = std::string(second ? "fish/qeto_fish" : "fish/old_fish") + std::to_string(k);
    } else {
      static constexpr const char* kLater[] = {"", "fishGold", "fishThanTai", "kilan", "qeto_fish16", "qeto_fish16"};
      sprite = k == 16 ? std::string(second ? "fish/qeto_fish16_1" : "fish/old_fish16")
                       : std::string("fish/") + kLater[std::min<std::size_t>(k - 16, 5)];
    }
    const float x = -340.0f + 136.0f * static_cast<float>(k % 6);
    const float y = 165.0f - 105.0f * static_cast<float>(k / 6);
    const std::string cell = "FishType" + std::to_string(k);
    engine::GameObject& slot = kit.Element(cell.c_str(), &types, x, y, 128.0f, 100.0f);
    // The figure is the sea's own sprite of the fish, drawn on its place in the page.
    engine::GameObject& place = kit.Element("Figure", &slot, 0.0f, 14.0f, 96.0f, 60.0f);
    engine::GameObject& figure = kit.scene().CreateObject(cell + "Figure");
    auto& look = figure.AddComponent<engine::SpriteRenderer>();
    look.sprite = sprite;
    look.interfaceElement = place.ref();
    auto& on = figure.AddComponent<engine::SpriteOnElement>();
    on.element = place.ref();
    on.size = {96.0f, 60.0f};
    on.Place();
    const std::int32_t low = Constant::fishTypeScore[2 * k], high = Constant::fishTypeScore[2 * k + 1];
    kit.Label("Score", &slot, 0.0f, -34.0f, 128.0f, 16,
              low == high ? "x" + std::to_string(low) : "x" + std::to_string(low) + " - x" + std::to_string(high));
  }
  kit.Button("btnFishTypeClose", &fishType, 410.0f, 230.0f, 48.0f, 48.0f, "onClickFishTypeClose",
             UiKit::Call(gui, &GuiController::onClickFishTypeClose));
  // The statistics texts: one per distinct value of the range table,
  // in two columns of nine.
  engine::GameObject& statistics = kit.Panel("PanelStatictis", canvas, 520.0f, 420.0f);
  std::set<std::int32_t> shown;
  for (std::int32_t score : Constant::fishTypeScore) {
    const std::string name = "txt" + std::to_string(score) + "x";
    if (!shown.insert(score).second) continue;
    const int row = static_cast<int>(shown.size() - 1);
    const float x = row < 9 ? -130.0f : 130.0f;
    const float y = 150.0f - 38.0f * static_cast<float>(row % 9);
    kit.Label(("x" + std::to_string(score)).c_str(), &statistics, x - 55.0f, y, 100.0f, 20, "x" + std::to_string(score));
    kit.Label(name.c_str(), &statistics, x + 55.0f, y, 110.0f, 20, "0");
  }
  // onClickStatictisClose does nothing, so the scene itself hides the page as well.
  engine::GameObject& close =
      kit.Button("btnStatictisClose", &statistics, 250.0f, 200.0f, 48.0f, 48.0f, "onClickStatictisClose",
                 UiKit::Call(gui, &GuiController::onClickStatictisClose));
  engine::Ref<engine::GameObject> page = statistics.ref();
  close.GetComponent<engine::Button>()->AddHandler("closeStatictisPage", [page] {
    if (page) page->SetActive(false);
  });
  // onClickStatictisOpen fills the page's texts and closes the menu; the scene shows the page.
  for (engine::GameObject* button : menu.children()) {
    if (button->name() != "btnStatictisOpen") continue;
    button->GetComponent<engine::Button>()->AddHandler("openStatictisPage", [page] {
      if (page) page->SetActive(true);
    });
  }
  return {&fishType, &statistics};
}

engine::GameObject& BuildLuckyWheelPanel(UiKit& kit, engine::GameObject* canvas, const Gui& gui,
                                         PlayScreensParts& parts) {
  engine::GameObject& wheel = kit.Panel("PanelLuckyWheel", canvas, 700.0f, 520.0f);
  parts.luckyWheelPanel = wheel.ref();
  parts.luckyWheelScore = kit.Label("CurrentScore", &wheel, -180.0f, 226.0f, 300.0f, 20).ref();
  parts.luckyWheelSpins = kit.Label("CurrentSpin", &wheel, 180.0f, 226.0f, 200.0f, 20).ref();
  parts.luckyWheelClose = kit.Button("btnLuckyWheelClose", &wheel, 330.0f, 240.0f, 48.0f, 48.0f,
                                     "onClickLuckyWheelClose", UiKit::Call(gui, &GuiController::onClickLuckyWheelClose))
                              .ref();
  return wheel;
}

// The in-game menu and its opener, in that order.
std::pair<engine::GameObject*, engine::GameObject*> BuildMenuSlider(UiKit& kit, engine::GameObject* canvas,
                                                                   const Gui& gui) {
  // The in-game menu along the right edge, under its opener; it starts hidden and slides in on
  // the opener. Its animator's bool "isHidden" picks the state, and each state's end slides the
  // menu there.
  using namespace play_layout;
  constexpr engine::Vector2 kShown{kColumnX, kMenuY};
  static constexpr engine::Vector2 kHidden{kColumnAwayX, kMenuY};
  engine::GameObject& slider = kit.Element("MenuSlider", canvas, kHidden.x, kHidden.y, kColumnWidth, kMenuHeight);
  auto& mover = slider.AddComponent<engine::PanelMover>();
  mover.SetStartPoint(kHidden);
  mover.SetEndPoint(kShown);
  mover.SetAutoAnimate(false);
  mover.duration = 0.25f;
  auto& animator = slider.AddComponent<engine::Animator>();
  animator.AddClip({"hidden", 0.01f, false, {}, "slideOut"});
  animator.AddClip({"shown", 0.01f, false, {}, "slideIn"});
  using Transition = engine::Animator::Transition;
  animator.AddTransition({"hidden", "shown", Transition::Condition::BoolIs, "isHidden", 0, false});
  animator.AddTransition({"shown", "hidden", Transition::Condition::BoolIs, "isHidden", 0, true});
  animator.SetBool("isHidden", true);
  auto& slides = slider.AddComponent<engine::AnimationEventHandlers>();
  const engine::Ref<engine::PanelMover> move = mover.ref<engine::PanelMover>();
  slides.handlers.Add("slideIn", [move] {
    if (move) move->MoveIn();
  });
  slides.handlers.Add("slideOut", [move] {
    // Already away (the scene's start): nothing moves.
    if (move && (move->position().x != kHidden.x || move->position().y != kHidden.y)) move->MoveOut();
  });
  struct Entry {
    const char* name;
    const char* handler;
    Handler fn;
  };
  const Entry entries[] = {
      {"btnOptionOpen", "onClickOptionOpen", &GuiController::onClickOptionOpen},
      {"btnFishTypeOpen", "onClickFishTypeOpen", &GuiController::onClickFishTypeOpen},
      {"btnStatictisOpen", "onClickStatictisOpen", &GuiController::onClickStatictisOpen},
      {"btnLuckyWheelOpen", "onClickLuckyWheelOpen", &GuiController::onClickLuckyWheelOpen},
      {"btnHome", "onClickHome", &GuiController::onClickHome},
      {"btnGameExit", "onClickGameExit", &GuiController::onClickGameExit},
  };
  float y = kMenuFirstY;
  for (const Entry& entry : entries) {
    kit.Button(entry.name, &slider, 0.0f, y, kColumnButton, kColumnButton, entry.handler, UiKit::Call(gui, entry.fn));
    y -= kColumnStep;
  }
  engine::GameObject& opener = kit.Button("btnGameIGM", canvas, kMenuOpenerX, kTopRowY, kCornerButton, kCornerButton,
                                          "onClickGameIGM", UiKit::Call(gui, &GuiController::onClickGameIGM));
  return {&slider, &opener};
}

// A sliding element: placed at `shown` or `hidden` now, moving between the two (in = to `shown`).
engine::PanelMover& Slider(engine::GameObject& object, engine::Vector2 hidden, engine::Vector2 shown, bool startShown) {
  auto& mover = object.AddComponent<engine::PanelMover>();
  mover.SetAutoAnimate(false);
  mover.SetStartPoint(hidden);
  mover.SetEndPoint(shown);
  // Puts the object at its place at once, without a slide. The object must already have a
  // RectTransform, since the result of the lookup is used untested.
  object.GetComponent<engine::RectTransform>()->anchoredPosition = startShown ? shown : hidden;
  return mover;
}

// The right-hand bar: its toggle in C stays in the bottom-right corner, on A (the closed bar's
// backing); B (the open bar with its buttons) slides in from the right edge above the toggle.
// The right-hand bar and its toggle, in that order.
std::pair<engine::GameObject*, engine::GameObject*> BuildRightBar(UiKit& kit, engine::GameObject* canvas) {
  using namespace play_layout;
  engine::GameObject& bar = kit.Element("RightBar", canvas, 0.0f, 0.0f, 960.0f, 560.0f);
  auto& controller = bar.AddComponent<ButtonController>();
  const engine::Ref<ButtonController> c = controller.ref<ButtonController>();
  engine::GameObject& a = kit.Picture("RightBar_A", &bar, kColumnX, kBarToggleY, kBarBacking, kBarBacking);
  engine::GameObject& b = kit.Picture("RightBar_B", &bar, kColumnAwayX, kBarY, kColumnWidth, kBarHeight);
  engine::GameObject& cPart = kit.Element("RightBar_C", &bar, kColumnX, kBarToggleY, kColumnButton, kColumnButton);
  const engine::Vector2 toggle{kColumnX, kBarToggleY};
  controller.m_RightBar_A =
      Slider(a, {kColumnAwayX, kBarToggleY}, toggle, true).ref<engine::PanelMover>();
  controller.m_RightBar_B = Slider(b, {kColumnAwayX, kBarY}, {kColumnX, kBarY}, false).ref<engine::PanelMover>();
  controller.m_RightBar_C = Slider(cPart, toggle, toggle, true).ref<engine::PanelMover>();
  engine::GameObject& toggleObject =
      kit.Button("btnRightBar", &cPart, 0.0f, 0.0f, kColumnButton, kColumnButton, "OnButton_RightBar",
                 UiKit::Call(c, &ButtonController::OnButton_RightBar));
  controller.toggleButton = toggleObject.GetComponent<engine::Button>()->ref<engine::Button>();
  struct Entry {
    const char* name;
    const char* handler;
    void (ButtonController::*fn)();
  };
  const Entry entries[] = {
      {"btnBarCard", "onClickCard", &ButtonController::onClickCard},
      {"btnBarLuckyWheel", "onClickLuckyWheel", &ButtonController::onClickLuckyWheel},
      {"btnBarHome", "onClickHome", &ButtonController::onClickHome},
      {"btnBarIGM", "onClickIGM", &ButtonController::onClickIGM},
      {"btnBarHelp", "onClickHelp", &ButtonController::onClickHelp},
      {"btnBarTransfer", "onClickTransfer", &ButtonController::onClickTransfer},
  };
  float y = kBarFirstY;
  for (const Entry& e : entries) {
    kit.Button(e.name, &b, 0.0f, y, kColumnButton, kColumnButton, e.handler, UiKit::Call(c, e.fn));
    y -= kColumnStep;
  }
  return {&bar, &toggleObject};
}

// The in-game menu and the right-hand bar share the right edge, so each closes the other as it
// opens: the menu's opener closes an open bar, and a toggle that opens the bar sends the menu away.
void TakeTurnsOnTheRightEdge(engine::GameObject* bar, engine::GameObject* opener, engine::GameObject* toggle,
                             const Gui& gui) {
  ButtonController* controller = bar ? bar->GetComponent<ButtonController>() : nullptr;
  if (!controller || !opener || !toggle) return;
  const engine::Ref<ButtonController> c = controller->ref<ButtonController>();
  opener->GetComponent<engine::Button>()->AddHandler("CloseBar", [c] {
    // Only an open bar: closing a closed one would slide the open bar out from its place.
    if (c && c->m_RightBar_IsOn) c->CloseBar();
  });
  toggle->GetComponent<engine::Button>()->AddHandler("closeSlider", [c, gui] {
    if (c && c->m_RightBar_IsOn && gui) gui->closeSlider();
  });
}

// The dice game's popup frame: it slides in from the middle, its bar drags it about the screen
// and its close button slides it out. The game inside it comes with the mini-games.
// The frame's holder and the frame, in that order.
std::pair<engine::GameObject*, engine::GameObject*> BuildMiniGamePopup(UiKit& kit, engine::GameObject* canvas,
                                                                      PlayScreensParts& parts) {
  engine::GameObject& holder = kit.Element("PopupHolder", canvas, 0.0f, 0.0f, 960.0f, 560.0f);
  auto& controller = holder.AddComponent<PanelConfirmQuitController>();
  const engine::Ref<PanelConfirmQuitController> c = controller.ref<PanelConfirmQuitController>();
  engine::GameObject& popup =
      kit.Picture(PanelConfirmQuitController::kMiniGamePopup, &holder, 0.0f, 0.0f, 520.0f, 340.0f);
  controller.m_panelConfirmQuitGame = Slider(popup, {0.0f, 0.0f}, {0.0f, 0.0f}, true).ref<engine::PanelMover>();
  kit.Picture("DragBar", &popup, 0.0f, 150.0f, 520.0f, 40.0f).AddComponent<DragController>();
  parts.miniGamePopupClose = kit.Button("btnPopupClose", &popup, 240.0f, 150.0f, 40.0f, 40.0f, "CloseBar",
                                        UiKit::Call(c, &PanelConfirmQuitController::CloseBar))
                                 .ref();
  parts.miniGamePopup = popup.ref();
  return {&holder, &popup};
}

}  // namespace

PlayScreensParts BuildGameScreens(engine::Scene& scene, const PlayFieldParts& field) {
  RegisterBackgroundSprites(scene.engine().resources());
  const Gui& gui = field.gui;
  PlayScreensParts parts;

  engine::GameObject& canvas = scene.CreateObject("CanvasGP");
  canvas.AddComponent<engine::Canvas>();
  parts.canvas = canvas.ref();
  // The caustics frames bring their own transparency; without art the image is a plain
  // rectangle, so it stays clear rather than veil the sea.
  UiKit kit(scene);
  auto& effect = *kit.Image("backgroundEffect", &canvas, 0.0f, 0.0f, 960.0f, 560.0f).GetComponent<engine::Image>();
  effect.raycastTarget = false;
  const auto [slider, menuOpener] = BuildMenuSlider(kit, &canvas, gui);
  engine::GameObject& option = BuildOptionPanel(kit, &canvas, gui);
  const auto [fishType, statistics] = BuildStatisticsAndFishType(kit, &canvas, gui, *slider);
  engine::GameObject& luckyWheel = BuildLuckyWheelPanel(kit, &canvas, gui, parts);
  const AccountPanels account = BuildAccountPanels(kit, &canvas, gui, *slider);
  engine::GameObject& slotPanel = kit.Panel("PanelSlotGame", &canvas, 760.0f, 480.0f);
  parts.slotPanel = slotPanel.ref();
  engine::GameObject& eventInfo = kit.Element("EventInfoNotification", &canvas, 0.0f, 250.0f, 600.0f, 40.0f);
  eventInfo.SetActive(false);
  engine::GameObject& ticker = kit.Label("ScrollObject", &eventInfo, 0.0f, 0.0f, 600.0f, 18);
  ticker.AddComponent<ScrollableText>();
  ticker.AddComponent<AutoBlinkText>().m_autoBlinkText = ticker.GetComponent<engine::Text>()->ref<engine::Text>();
  const auto [rightBar, rightBarToggle] = BuildRightBar(kit, &canvas);
  TakeTurnsOnTheRightEdge(rightBar, menuOpener, rightBarToggle, gui);
  const auto [popupHolder, miniGamePopup] = BuildMiniGamePopup(kit, &canvas, parts);
  // The notice line that the dice game restarts at each bet, in its popup's top bar, left of the
  // close button; it runs once per start.
  engine::GameObject& notice = kit.Label("SystemMessageText", miniGamePopup, -130.0f, 150.0f, 220.0f, 16);
  auto& noticeEffect = notice.AddComponent<NotificationEffectController>();
  noticeEffect.m_effect = NotificationEffect::LeftRight;
  noticeEffect.DeltaRange = {200.0f, 0.0f, 0.0f};
  noticeEffect.MoveSpeed = 4.0f;
  notice.AddComponent<SystemMessageTextCtrl>();
  auto& screens = canvas.AddComponent<ButtonAllScreenController>();
  screens.PopupMiniGameTaiXiu = miniGamePopup->ref();
  screens.PopupSlotGame = slotPanel.ref();
  BuildChatPanel(kit, &canvas);
  engine::GameObject& tradeMarket = BuildTradeMarket(kit, &canvas);
  {
    // The slot panel's opener on the play screen, beside the in-game menu's button.
    const engine::Ref<engine::GameObject> panel = slotPanel.ref();
    kit.Button("btnSlotGame", &canvas, play_layout::kSlotOpenerX, play_layout::kTopRowY,
                               play_layout::kCornerButton, play_layout::kCornerButton, "onClickSlotGameOpen", [panel] {
      if (panel) panel->SetActive(true);
    });
    BuildSlotPanel(slotPanel);
  }
  engine::GameObject& message = BuildMessagePanel(kit, &canvas, gui);
  // Bottom first, in the order of kPlayPopups.
  for (engine::GameObject* popup : {popupHolder, &tradeMarket, &option, fishType, statistics, &luckyWheel,
                                    account.totalTab, account.shopCode, account.shopSms, account.transfer,
                                    account.changePass, &slotPanel, &message}) {
    parts.popups.push_back(popup->ref());
  }

  // The seat blocks: their score texts, and the user's cannon buttons bound by name (the play
  // state hides the buttons of the other seats).
  for (const SeatParts& seatParts : field.seats) {
    engine::GameObject* seat = seatParts.block.get();
    if (!seat) continue;
    if (engine::GameObject* text = seatParts.scoreLabel.get(); text && !text->GetComponent<engine::TextMesh>()) {
      // The balance on a plaque beside the cannon, on the side of the player's name, towards the
      // middle of the screen.
      const engine::Vector3 at = seat->position();
      text->SetLocalPosition({at.x < 0.0f ? play_layout::kSeatPlaqueX : -play_layout::kSeatPlaqueX,
                              at.y < 0.0f ? play_layout::kSeatPlaqueY : -play_layout::kSeatPlaqueY, 0.0f});
      auto& score = text->AddComponent<engine::TextMesh>();
      score.fontSize = 16;
      score.sortingOrder = 62;
      engine::GameObject& plaque = scene.CreateObject("plaque", text);
      auto& plate = plaque.AddComponent<engine::SpriteRenderer>();
      plate.sprite = "gui/seatPlaque";
      plate.size = {play_layout::kSeatPlaqueWidth, play_layout::kSeatPlaqueHeight};
      plate.sortingOrder = 58;
    }
    for (auto [part, handler, fn] :
         {std::tuple<const engine::Ref<engine::GameObject>*, const char*, Handler>{
              &seatParts.cannonUp, "onClickCannonUp", &GuiController::onClickCannonUp},
          std::tuple<const engine::Ref<engine::GameObject>*, const char*, Handler>{
              &seatParts.cannonDown, "onClickCannonDown", &GuiController::onClickCannonDown}}) {
      engine::GameObject* button = part->get();
      if (!button || button->GetComponent<engine::Button>()) continue;
      // A button in the play field: its rectangle, in world units, is what a pointer hits.
      button->AddComponent<engine::RectTransform>(play_layout::kSeatButton, play_layout::kSeatButton);
      button->AddComponent<engine::Image>().sprite = std::string("Gui/") + button->name();
      button->AddComponent<engine::Button>().AddHandler(handler, UiKit::Call(gui, fn));
      ButtonLooks::Dress(*button);
    }
  }
  return parts;
}

void StackPlayPopups(const PlayScreensParts& screens) {
  engine::GameObject* canvas = screens.canvas.get();
  if (!canvas) return;
  for (const engine::Ref<engine::GameObject>& ref : screens.popups) {
    engine::GameObject* popup = ref.get();
    if (popup && popup->parent() == canvas) popup->SetSiblingIndex(static_cast<int>(canvas->children().size()));
  }
}

}  // namespace content
