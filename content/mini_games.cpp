#include "content/mini_games.h"

#include <string>
#include <vector>

#include "content/button_looks.h"
#include "content/game_scene.h"
#include "content/play_scene_parts.h"
#include "content/sprite_builder.h"
#include "content/ui_kit.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "engine/image.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/sprite_on_element.h"
#include "engine/sprite_renderer.h"
#include "minigames/button_minigame_controller.h"
#include "minigames/card_controller.h"
#include "minigames/dices_controller.h"
#include "minigames/lucky_money_controller.h"
#include "minigames/lucky_wheel_controller.h"
#include "minigames/mini_game_popup_controller.h"
#include "minigames/mini_game_ui_controller.h"
#include "minigames/spin_stick_controller.h"
#include "screens/gui_controller.h"

namespace content {
namespace {

// Registered below as the builder of the template "Prefabs/luckyMoney", so it has to make a
// complete envelope from nothing but the scene and return its root object.
engine::GameObject& BuildLuckyMoney(engine::Scene& scene) {
  engine::GameObject& envelope = scene.CreateObject("luckyMoney");
  AddSprite(envelope, "effect/luckyMoney", {1.2f, 1.4f}, 19);
  engine::GameObject& value = scene.CreateObject("value", &envelope);
  // The envelope is 1.4 high, so its lower edge is at -0.7; the text's origin at -0.9 puts the
  // value just under it. As a child it moves with the envelope.
  value.SetLocalPosition({0.0f, -0.9f, 0.0f});
  auto& text = value.AddComponent<engine::TextMesh>();
  text.fontSize = 16;
  envelope.AddComponent<LuckyMoneyController>().value = value.ref();
  return envelope;
}

// Turns the result of a lookup into a reference. A null object and an object without the component
// both give an empty reference, so the result of Find can be passed in unchecked.
template <class T>
engine::Ref<T> RefOf(engine::GameObject* object) {
  T* component = object ? object->GetComponent<T>() : nullptr;
  // The word template is required here because the type of component depends on T; without it the
  // < would be read as a comparison.
  return component ? component->template ref<T>() : engine::Ref<T>();
}

// The wheel on its panel, in reference units from the panel's middle: its centre and radius, and
// the pointer above its top. A z angle of 0 puts the first sector (0 to 15 degrees) at the top,
// under the pointer's tip.
constexpr engine::Vector2 kWheelCentre{0.0f, -22.0f};
constexpr float kWheelRadius = 165.0f;
constexpr engine::Vector2 kPointerSize{30.0f, 38.0f};
// How far the pointer's tip reaches into the wheel.
constexpr float kPointerReach = 12.0f;

void BuildLuckyWheel(UiKit& kit, const PlayFieldParts& field, const PlayScreensParts& screens) {
  engine::GameObject* wheelObject = field.wheel.get();
  engine::GameObject* panel = screens.luckyWheelPanel.get();
  if (!wheelObject || !panel) return;
  auto& wheel = wheelObject->AddComponent<LuckyWheelController>();
  const engine::Ref<LuckyWheelController> w = wheel.ref<LuckyWheelController>();
  engine::GameObject& spin = kit.Button("btnSpinWheel", panel, 0.0f, -222.0f, 160.0f, 52.0f, "OnClickSpin",
                                        UiKit::Call(w, &LuckyWheelController::OnClickSpin), "Quay");
  engine::GameObject& blink = kit.Label("CurrentBonusBlink", panel, 0.0f, 190.0f, 560.0f, 20);
  blink.AddComponent<engine::Animator>().AddClip({"textBlinking", 1.0f, false, {}, ""});
  wheel.btnSpinWheel = RefOf<engine::Button>(&spin);
  wheel.btnClose = RefOf<engine::Button>(screens.luckyWheelClose.get());
  wheel.CurrentBonusBlink = RefOf<engine::Text>(&blink);
  wheel.CurrentBonusBlinkAnimator = RefOf<engine::Animator>(&blink);
  wheel.CurrentSpin = RefOf<engine::Text>(screens.luckyWheelSpins.get());
  wheel.CurrentScore = RefOf<engine::Text>(screens.luckyWheelScore.get());

  // The wheel and its pointer stay objects of the play field (the wheel's turn runs while the
  // panel is away), drawn with the panel: over it and under what is drawn after it, and only
  // while it shows. They are placed from the panel's rectangle on the screen, so that they stand
  // on it in a window of any shape.
  const auto onPanel = [panel](engine::GameObject& object, engine::Vector2 offset, engine::Vector2 size, int order) {
    auto& place = object.AddComponent<engine::SpriteOnElement>();
    place.element = panel->ref();
    place.offset = offset;
    place.size = size;
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
      sprite->sortingOrder = order;
      sprite->interfaceElement = panel->ref();
    }
    place.Place();
  };
  onPanel(*wheelObject, kWheelCentre, {2.0f * kWheelRadius, 2.0f * kWheelRadius}, 0);
  if (engine::GameObject* pointer = field.wheelPointer.get()) {
    onPanel(*pointer, {kWheelCentre.x, kWheelCentre.y + kWheelRadius - kPointerReach + 0.5f * kPointerSize.y},
            kPointerSize, 1);
  }
}

// What each sector of the wheel reads, from its prize: the points, or the extra spins, or a lost
// spin.
std::vector<std::string> WheelLabels() {
  std::vector<std::string> labels;
  for (int sector = 0; sector < 24; ++sector) {
    // 24 sectors of 15 degrees make the full turn. Sampling at the middle, 7.5 for sector 0 and
    // 352.5 for sector 23, keeps clear of the borders. Asking the controller's own prize function
    // keeps the drawn labels in step with the prizes.
    const std::int32_t prize = LuckyWheelController::ScoreOfAngle(15.0f * static_cast<float>(sector) + 7.5f);
    // The named constants are marker values within the same integer range as the points, so they
    // must be caught before the default case prints the number as it is.
    switch (prize) {
      case LuckyWheelController::kOneSpin: labels.push_back("+1\nlượt"); break;
      case LuckyWheelController::kTwoSpins: labels.push_back("+2\nlượt"); break;
      case LuckyWheelController::kThreeSpins: labels.push_back("+3\nlượt"); break;
      case LuckyWheelController::kNothing: labels.push_back("Mất\nlượt"); break;
      default: labels.push_back(std::to_string(prize)); break;
    }
  }
  return labels;
}

// The dice game's turn: the seconds of bets before each throw.
constexpr std::int32_t kRollsSecond = 20;
// The values that the dice game's value buttons offer.
constexpr std::int32_t kBetValues[] = {100, 500, 1000, 5000, 10000};

// Gives an object a mover whose start and end are both its present position, so running it moves
// nothing until other points are set. The object must already have its RectTransform and its final
// place.
engine::Ref<engine::PanelMover> StillMover(engine::GameObject& object) {
  auto& mover = object.AddComponent<engine::PanelMover>();
  mover.SetAutoAnimate(false);
  const engine::Vector2 at = object.GetComponent<engine::RectTransform>()->anchoredPosition;
  mover.SetStartPoint(at);
  mover.SetEndPoint(at);
  mover.duration = 0.2f;
  return mover.ref<engine::PanelMover>();
}

// Where the bowl and its dice stand in the popup, in its units: between the two sides' buttons,
// where the turn's clock is written while no throw plays.
constexpr engine::Vector2 kBowlAt{0.0f, 60.0f};
constexpr engine::Vector2 kBowlSize{180.0f, 76.0f};
constexpr float kDieSize = 40.0f;
constexpr float kDiePitch = 50.0f;

// Keeps a sprite of the play field on the popup, drawn with it (over it, in `order` among the
// sprites on it) and only while it shows.
void OnPopup(engine::GameObject& object, engine::GameObject& popup, engine::Vector2 offset, engine::Vector2 size,
             int order) {
  auto& place = object.AddComponent<engine::SpriteOnElement>();
  place.element = popup.ref();
  place.offset = offset;
  place.size = size;
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
    sprite->sortingOrder = order;
    sprite->interfaceElement = popup.ref();
  }
  place.Place();
}

// The bowl and its three dice, play-field sprites drawn on the popup while a throw plays there.
void BuildDice(engine::Scene& scene, engine::GameObject& popup) {
  engine::GameObject& dice = scene.CreateObject("Dices");
  AddSprite(dice, "minigameTaiXiu/diceBowl", {4.2f, 1.8f}, 0).SetEnabled(false);
  OnPopup(dice, popup, kBowlAt, kBowlSize, 0);
  for (int i = 1; i <= 3; ++i) {
    engine::GameObject& die = scene.CreateObject(("Dices_" + std::to_string(i)).c_str(), &dice);
    AddSprite(die, "minigameTaiXiu/xx01-1", {1.0f, 1.0f}, 1).SetEnabled(false);
    OnPopup(die, popup, {kBowlAt.x + static_cast<float>(i - 2) * kDiePitch, kBowlAt.y}, {kDieSize, kDieSize}, 1);
  }
  dice.AddComponent<engine::Animator>().AddClip({std::string(DicesController::kRollState), 2.0f, false,
                                                 {{1.5f, std::string(DicesController::kResultEvent)}},
                                                 std::string(DicesController::kFinishEvent)});
  dice.AddComponent<DicesController>();
}

// The dice game inside the popup frame "PopupMiniGameTaiXiu" of the play screen; returns its game.
MiniGamePopupController* BuildDicePopup(UiKit& kit, engine::Scene& scene, const PlayScreensParts& screens,
                                        engine::GameObject* smallTimer) {
  engine::GameObject* popup = screens.miniGamePopup.get();
  if (!popup) return nullptr;
  BuildDice(scene, *popup);
  auto& game = popup->AddComponent<MiniGamePopupController>();
  auto& show = popup->AddComponent<MiniGameUIController>();
  const engine::Ref<MiniGamePopupController> g = game.ref<MiniGamePopupController>();
  game.PopupMiniGameTaiXiu = popup->ref();
  game.DefaultRollsSecond = kRollsSecond;
  game.defaultImage = "Gui/Btn_Bet";
  game.highlightImage = "Gui/Btn_BetChosen";
  if (smallTimer) game.cooldowmTime_Minimized = smallTimer->ref();
  if (auto* mover = popup->GetComponent<engine::PanelMover>()) show.m_MiniGameUI = mover->ref<engine::PanelMover>();

  engine::GameObject& background = kit.Element("Minigame_background", popup, 0.0f, 0.0f, 520.0f, 340.0f);
  kit.Label("Cooldown", &background, 0.0f, 60.0f, 120.0f, 22);
  struct Side {
    const char* button;
    const char* choosing;
    const char* current;
    const char* currentText;
    float x;
    const char* handler;
    void (MiniGamePopupController::*fn)();
    const char* label;
  };
  const Side sides[] = {
      {"Btn_BetLeft", "Txt_ChoosingBetLeft", "Curr_LeftValue", "txt_Curr_LeftValue", -170.0f, "onLeftButtonClick",
       &MiniGamePopupController::onLeftButtonClick, "Xỉu"},
      {"Btn_BetRight", "Txt_ChoosingBetRight", "Curr_RightValue", "txt_Curr_RightValue", 170.0f, "onRightButtonClick",
       &MiniGamePopupController::onRightButtonClick, "Tài"},
  };
  for (const Side& side : sides) {
    engine::GameObject& button =
        kit.Button(side.button, popup, side.x, 60.0f, 150.0f, 76.0f, side.handler, UiKit::Call(g, side.fn));
    button.GetComponent<engine::Image>()->sprite = game.defaultImage;
    kit.Label("Name", &button, 0.0f, 14.0f, 140.0f, 22, side.label);
    kit.Label(side.choosing, &button, 0.0f, -18.0f, 140.0f, 16, "0");
    engine::GameObject& current = kit.Element(side.current, popup, side.x, -4.0f, 150.0f, 30.0f);
    kit.Label(side.currentText, &current, 0.0f, 0.0f, 150.0f, 18, "0");
  }
  // The last throw's sum under the bowl, and its side, which drops out of the bowl under it.
  game.m_RollSum = kit.Label("RollSum", popup, 0.0f, 8.0f, 180.0f, 18).GetComponent<engine::Text>()->ref<engine::Text>();
  for (const bool taiSide : {true, false}) {
    engine::GameObject& effect = kit.Image(taiSide ? "gfxTai" : "gfxXiu", popup, 0.0f, -22.0f, 96.0f, 28.0f,
                                           taiSide ? "minigameTaiXiu/gfxTai" : "minigameTaiXiu/gfxXiu");
    effect.GetComponent<engine::Image>()->raycastTarget = false;
    engine::Ref<engine::PanelMover> mover = StillMover(effect);
    mover->SetStartPoint(kBowlAt);
    (taiSide ? show.m_gfxTai : show.m_gfxXiu) = mover;
    effect.SetActive(false);
  }

  engine::GameObject& list = kit.Element("BetList", popup, 0.0f, -70.0f, 500.0f, 80.0f);
  for (int k = 1; k <= 4; ++k) {
    const float y = 30.0f - static_cast<float>(k - 1) * 18.0f;
    const std::string n = std::to_string(k);
    kit.Label(("Text_Xiu_Name_" + n).c_str(), &list, -200.0f, y, 110.0f, 12);
    kit.Label(("Text_Xiu_Score_" + n).c_str(), &list, -100.0f, y, 80.0f, 12);
    kit.Label(("Text_Tai_Name_" + n).c_str(), &list, 100.0f, y, 110.0f, 12);
    kit.Label(("Text_Tai_Score_" + n).c_str(), &list, 200.0f, y, 80.0f, 12);
  }

  engine::GameObject& history = kit.Element("HistoryPanel", popup, 0.0f, 118.0f, 476.0f, 24.0f);
  for (int k = 0; k <= 16; ++k) {
    engine::GameObject& icon = kit.Image(("btn_" + std::to_string(k)).c_str(), &history,
                                         -224.0f + static_cast<float>(k) * 28.0f, 0.0f, 24.0f, 24.0f);
    if (k == 16) show.m_History_btn16 = StillMover(icon);
  }

  engine::GameObject& choose = kit.Picture("ChooseBetValue", popup, 0.0f, -128.0f, 500.0f, 64.0f);
  float x = -210.0f;
  for (const std::int32_t value : kBetValues) {
    const std::string name = "btnBetValue_" + std::to_string(value);
    kit.Button(name.c_str(), &choose, x, 0.0f, 76.0f, 44.0f, "OnChooseValue",
               [g, value] {
                 if (g) g->OnChooseValue(value);
               },
               std::to_string(value));
    x += 84.0f;
  }
  kit.Button("Btn_Accept", &choose, x, 0.0f, 64.0f, 44.0f, "onAcceptClick",
             UiKit::Call(g, &MiniGamePopupController::onAcceptClick), "Đặt");
  kit.Button("Btn_Close", &choose, 240.0f, 30.0f, 28.0f, 28.0f, "onCloseChooseValueClick",
             UiKit::Call(g, &MiniGamePopupController::onCloseChooseValueClick));

  // The frame's close button slides the popup out: the dice game's open flag follows it.
  if (engine::GameObject* close = screens.miniGamePopupClose.get()) {
    const engine::Ref<MiniGameUIController> s = show.ref<MiniGameUIController>();
    close->GetComponent<engine::Button>()->AddHandler("closeMiniGamePopup", UiKit::Call(s, &MiniGameUIController::CloseBar));
  }
  return &game;
}

// The mini-game launcher at the left edge: a button to drag about, and its bar of mini-games.
void BuildLauncher(UiKit& kit, const PlayFieldParts& field, const PlayScreensParts& screens, engine::GameObject* canvas,
                   engine::GameObject*& smallTimer) {
  engine::GameObject& launcher = kit.Element("MiniGameLauncher", canvas, -420.0f, 150.0f, 72.0f, 72.0f);
  engine::GameObject& button = kit.Picture("btnMiniGame", &launcher, 0.0f, 0.0f, 72.0f, 72.0f);
  auto& controller = button.AddComponent<ButtonMinigameController>();
  const engine::Ref<ButtonMinigameController> c = controller.ref<ButtonMinigameController>();
  button.AddComponent<engine::Button>().AddHandler("OnButton_Bar", UiKit::Call(c, &ButtonMinigameController::OnButton_Bar));
  ButtonLooks::Dress(button);
  smallTimer = &kit.Label("cooldowmTime_Minimized", &button, 0.0f, -26.0f, 70.0f, 14);
  constexpr engine::Vector2 kAway{-2000.0f, 0.0f};
  auto& buttonMover = button.AddComponent<engine::PanelMover>();
  buttonMover.SetAutoAnimate(false);
  buttonMover.SetStartPoint(kAway);
  buttonMover.SetEndPoint({0.0f, 0.0f});
  buttonMover.duration = 0.2f;
  engine::GameObject& bar = kit.Picture("MiniGameBar", &launcher, kAway.x, kAway.y, 300.0f, 72.0f);
  auto& barMover = bar.AddComponent<engine::PanelMover>();
  barMover.SetAutoAnimate(false);
  barMover.SetStartPoint(kAway);
  barMover.SetEndPoint({114.0f, 0.0f});
  barMover.duration = 0.2f;
  controller.m_Canvas = canvas->ref();
  controller.m_ButtonMinigame = buttonMover.ref<engine::PanelMover>();
  controller.m_BarMenu = barMover.ref<engine::PanelMover>();

  engine::GameObject* popup = screens.miniGamePopup.get();
  auto* show = popup ? popup->GetComponent<MiniGameUIController>() : nullptr;
  const engine::Ref<MiniGameUIController> s = show ? show->ref<MiniGameUIController>() : engine::Ref<MiniGameUIController>();
  kit.Button("btnBarTaiXiu", &bar, -110.0f, 0.0f, 60.0f, 60.0f, "OnButton_Bar",
             UiKit::Call(s, &MiniGameUIController::OnButton_Bar), "Tài Xỉu");
  const engine::Ref<GuiController>& gr = field.gui;
  kit.Button("btnBarLuckyWheelGame", &bar, -40.0f, 0.0f, 60.0f, 60.0f, "onClickLuckyWheelOpen",
             UiKit::Call(gr, &GuiController::onClickLuckyWheelOpen));
  // The decorations: the spinning cards and the lever.
  engine::GameObject& cards = kit.Element("SpinningCards", &bar, 45.0f, 0.0f, 100.0f, 40.0f);
  const char* names[] = {"mot", "hai", "ba", "bon", "nam"};
  for (int i = 0; i < 5; ++i) kit.Image(names[i], &cards, -40.0f + static_cast<float>(i) * 20.0f, 0.0f, 18.0f, 28.0f);
  cards.AddComponent<CardController>();
  engine::GameObject& stick = kit.Picture("SpinStick", &bar, 108.0f, 0.0f, 20.0f, 60.0f);
  stick.AddComponent<engine::Animator>();
  const engine::Ref<SpinStickController> lever = stick.AddComponent<SpinStickController>().ref<SpinStickController>();
  stick.AddComponent<engine::Button>().AddHandler("onStickDown", UiKit::Call(lever, &SpinStickController::onStickDown));
  ButtonLooks::Dress(stick);
  kit.Button("btnBarClose", &bar, 138.0f, 0.0f, 24.0f, 60.0f, "OnButton_Bar",
             UiKit::Call(c, &ButtonMinigameController::OnButton_Bar));
}

// A die's face of `pips` (1 to 6): a white square with rounded corners and its black pips.
engine::SpriteFigure DieFace(int pips) {
  using Shape = engine::FigurePart::Shape;
  const engine::Color face{0.97f, 0.97f, 0.94f, 1.0f};
  const engine::Color ink{0.08f, 0.08f, 0.1f, 1.0f};
  engine::SpriteFigure figure;
  figure.kind = engine::SpriteFigure::Kind::Drawing;
  constexpr float kCorner = 0.12f;
  constexpr float kEdge = 0.5f;
  figure.parts.push_back({Shape::Quad, {{-kEdge + kCorner, -kEdge}, {kEdge - kCorner, -kEdge}, {kEdge - kCorner, kEdge}, {-kEdge + kCorner, kEdge}}, 0.0f, face});
  figure.parts.push_back({Shape::Quad, {{-kEdge, -kEdge + kCorner}, {kEdge, -kEdge + kCorner}, {kEdge, kEdge - kCorner}, {-kEdge, kEdge - kCorner}}, 0.0f, face});
  for (const float x : {-kEdge + kCorner, kEdge - kCorner}) {
    for (const float y : {-kEdge + kCorner, kEdge - kCorner}) {
      figure.parts.push_back({Shape::Ellipse, {{x, y}, {kCorner, kCorner}}, 0.0f, face});
    }
  }
  // The pips on a 3 x 3 grid, as a die shows them.
  constexpr float d = 0.26f;
  std::vector<engine::Vector2> at;
  if (pips % 2 == 1) at.push_back({0.0f, 0.0f});
  const auto pair = [&at](engine::Vector2 a, engine::Vector2 b) {
    at.push_back(a);
    at.push_back(b);
  };
  if (pips >= 2) pair({-d, d}, {d, -d});
  if (pips >= 4) pair({d, d}, {-d, -d});
  if (pips == 6) pair({-d, 0.0f}, {d, 0.0f});
  for (const engine::Vector2 p : at) figure.parts.push_back({Shape::Ellipse, {p, {0.09f, 0.09f}}, 0.0f, ink});
  return figure;
}

// The bowl the dice are thrown in: a dark wooden dish with a lighter rim.
engine::SpriteFigure DiceBowl() {
  using Shape = engine::FigurePart::Shape;
  engine::SpriteFigure figure;
  figure.kind = engine::SpriteFigure::Kind::Drawing;
  figure.parts.push_back({Shape::Ellipse, {{0.0f, 0.0f}, {0.5f, 0.5f}}, 0.0f, {0.28f, 0.15f, 0.09f, 1.0f}});
  figure.parts.push_back({Shape::Ring, {{0.0f, 0.0f}, {0.5f, 0.5f}}, 0.1f, {0.62f, 0.4f, 0.2f, 1.0f}});
  return figure;
}

}  // namespace

void RegisterMiniGameTemplates(engine::Engine& engine) {
  engine::Resources& resources = engine.resources();
  resources.RegisterTemplate("Prefabs/luckyMoney", BuildLuckyMoney);
  resources.RegisterSprite("effect/luckyMoney");
  for (int i = 1; i <= 6; ++i) {
    resources.RegisterSprite("minigameTaiXiu/xx0" + std::to_string(i) + "-1");
    resources.RegisterSprite("minigameTaiXiu/coin" + std::to_string(i) + "-1");
  }
  // The dice: white faces with their pips, in a dark bowl; the history's marks (Xỉu light, Tài
  // red) and the result's badges.
  for (int i = 1; i <= 6; ++i) resources.RegisterFigure("minigameTaiXiu/xx0" + std::to_string(i) + "-1", DieFace(i));
  resources.RegisterFigure("minigameTaiXiu/diceBowl", DiceBowl());
  resources.RegisterFigure("minigameTaiXiu/btn_xiu-1", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"X"}, {0.95f, 0.95f, 0.95f, 1.0f}));
  resources.RegisterFigure("minigameTaiXiu/btn_tai-1", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"T"}, {0.82f, 0.16f, 0.16f, 1.0f}));
  resources.RegisterFigure("minigameTaiXiu/gfxXiu", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"XỈU"}, {0.95f, 0.95f, 0.95f, 1.0f}));
  resources.RegisterFigure("minigameTaiXiu/gfxTai", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"TÀI"}, {0.82f, 0.16f, 0.16f, 1.0f}));
  for (const char* sprite : {"minigameTaiXiu/btn_xiu-1", "minigameTaiXiu/btn_tai-1", "minigameTaiXiu/diceBowl",
                             "minigameTaiXiu/gfxXiu", "minigameTaiXiu/gfxTai",
                             "minigame/SpinningCardThanTai", "minigame/SpinningCardTienVang",
                             "minigame/SpinningCardTienDo", "minigame/SpinningCardConMuc", "minigame/SpinningCardCaNoc"}) {
    resources.RegisterSprite(sprite);
  }
  for (int d = 0; d <= 9; ++d) resources.RegisterSprite("num/num_" + std::to_string(d));
  resources.RegisterFigure("luckywheel/luckywheel", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::SectorWheel, WheelLabels()));
  resources.RegisterFigure("luckywheel/anchorLuckWheel", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Pointer));
  // The spinning cards' faces: the wealth god, the gold and the red coin, the squid, the
  // pufferfish.
  struct Card {
    const char* sprite;
    const char* mark;
    engine::Color color;
  };
  for (const Card& card : {Card{"minigame/SpinningCardThanTai", "♛", {0.86f, 0.2f, 0.2f, 1.0f}},
                           Card{"minigame/SpinningCardTienVang", "₫", {1.0f, 0.8f, 0.22f, 1.0f}},
                           Card{"minigame/SpinningCardTienDo", "₫", {0.95f, 0.5f, 0.55f, 1.0f}},
                           Card{"minigame/SpinningCardConMuc", "♠", {0.6f, 0.42f, 0.92f, 1.0f}},
                           Card{"minigame/SpinningCardCaNoc", "♣", {0.3f, 0.78f, 0.7f, 1.0f}}}) {
    resources.RegisterFigure(card.sprite, engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {card.mark}, card.color));
  }
}

void BuildMiniGames(engine::Scene& scene, const PlayFieldParts& field, const PlayScreensParts& screens) {
  UiKit kit(scene);
  BuildLuckyWheel(kit, field, screens);
  engine::GameObject* canvas = screens.canvas.get();
  if (!canvas) return;
  engine::GameObject* smallTimer = nullptr;
  // The popup's controllers exist before the launcher binds its dice button to them.
  MiniGamePopupController* game = BuildDicePopup(kit, scene, screens, nullptr);
  BuildLauncher(kit, field, screens, canvas, smallTimer);
  if (game && smallTimer) game->cooldowmTime_Minimized = smallTimer->ref();
}

}  // namespace content
