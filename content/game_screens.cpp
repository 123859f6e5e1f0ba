#include "content/game_screens.h"

#include <string>
#include <tuple>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "engine/toggle.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

namespace content {
namespace {

engine::GameObject& Element(engine::Scene& scene, const char* name, engine::GameObject* parent, float x, float y,
                            float w, float h) {
  engine::GameObject& object = scene.CreateObject(name, parent);
  object.AddComponent<engine::RectTransform>(w, h).anchoredPosition = {x, y};
  return object;
}

engine::GameObject& Picture(engine::Scene& scene, const char* name, engine::GameObject* parent, float x, float y,
                            float w, float h, std::string sprite = "") {
  engine::GameObject& object = Element(scene, name, parent, x, y, w, h);
  object.AddComponent<engine::Image>().sprite = std::move(sprite);
  return object;
}

engine::GameObject& Label(engine::Scene& scene, const char* name, engine::GameObject* parent, float x, float y,
                          float w, int fontSize, std::string text = "") {
  engine::GameObject& object = Element(scene, name, parent, x, y, w, static_cast<float>(fontSize) * 1.4f);
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  return object;
}

using Handler = void (GuiController::*)();

// A button bound to a handler of the controller under the handler's own name.
engine::GameObject& ButtonOf(engine::Scene& scene, const char* name, engine::GameObject* parent, float x, float y,
                             float w, float h, engine::Ref<GuiController> gui, const char* handler, Handler fn) {
  engine::GameObject& object = Picture(scene, name, parent, x, y, w, h, std::string("Gui/") + name);
  object.AddComponent<engine::Button>().AddHandler(handler, [gui, fn] {
    if (gui) (gui.get()->*fn)();
  });
  return object;
}

// A panel: a framed picture in the middle of the screen, hidden until its handler opens it.
engine::GameObject& Panel(engine::Scene& scene, const char* name, engine::GameObject* canvas, float w, float h) {
  engine::GameObject& panel = Picture(scene, name, canvas, 0.0f, 0.0f, w, h, std::string("Gui/") + name);
  panel.SetActive(false);
  return panel;
}

void RegisterBackgroundSprites(engine::Resources& resources) {
  for (int n = 1; n <= 13; ++n) resources.RegisterSprite("Background/GuiGP" + std::to_string(n));
  for (const char* name : {"GuiOctobus", "GuiGPMoney", "EgdeBlue", "EgdeDeepBlue", "EgdeGreen", "EgdePink",
                           "EgdeYellow"}) {
    resources.RegisterSprite(std::string("Background/") + name);
  }
  for (int n = 1; n <= 16; ++n) {
    resources.RegisterSprite("Background/BackgroundEffect/CausticsRender_0" + std::to_string(n));
  }
  resources.RegisterSprite("FishType/NewGuiTypeFish2");
  resources.RegisterSprite("FishType/OldGuiTypeFish");
}

using Gui = engine::Ref<GuiController>;

void BuildMessagePanel(engine::Scene& scene, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& message = Element(scene, "PanelThongBao", canvas, 0.0f, 0.0f, 960.0f, 560.0f);
  message.SetActive(false);
  // A dimmed full-screen backdrop: the message stops clicks to the panels below it.
  message.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
  engine::GameObject& panel = Picture(scene, "Panel", &message, 0.0f, 0.0f, 480.0f, 260.0f, "Gui/PanelThongBao");
  Label(scene, "Text", &panel, 0.0f, 30.0f, 420.0f, 20);
  ButtonOf(scene, "btnClose", &panel, 220.0f, 110.0f, 48.0f, 48.0f, gui, "onClickMessageClose",
           &GuiController::onClickMessageClose);
  ButtonOf(scene, "btnOK", &panel, 0.0f, -90.0f, 140.0f, 50.0f, gui, "onClickMessageOK",
           &GuiController::onClickMessageOK);
  Picture(scene, "loading", &message, 0.0f, -30.0f, 64.0f, 64.0f, "Gui/loading");
}

engine::GameObject& OptionToggle(engine::Scene& scene, const char* name, engine::GameObject* parent, float y,
                                 const Gui& gui, const char* handler, void (GuiController::*fn)(engine::GameObject&)) {
  engine::GameObject& object = Picture(scene, name, parent, 80.0f, y, 48.0f, 48.0f, "Gui/toggle");
  engine::Ref<engine::GameObject> self = object.ref();
  object.AddComponent<engine::Toggle>().onValueChanged.Add(handler, [gui, self, fn](bool) {
    if (gui && self) (gui.get()->*fn)(*self);
  });
  return object;
}

void BuildOptionPanel(engine::Scene& scene, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& option = Panel(scene, "PanelOption", canvas, 520.0f, 360.0f);
  Label(scene, "txtSound", &option, -120.0f, 90.0f, 160.0f, 20, "Âm thanh");
  OptionToggle(scene, "cbSound", &option, 90.0f, gui, "onClickOptionSound", &GuiController::onClickOptionSound);
  Label(scene, "txtMusic", &option, -120.0f, 30.0f, 160.0f, 20, "Nhạc nền");
  OptionToggle(scene, "cbMusic", &option, 30.0f, gui, "onClickOptionMusic", &GuiController::onClickOptionMusic);
  Picture(scene, "ImageBGSmall", &option, 0.0f, -70.0f, 192.0f, 112.0f);
  ButtonOf(scene, "btnOptionLeft", &option, -140.0f, -70.0f, 48.0f, 48.0f, gui, "onClickOptionLeft",
           static_cast<Handler>(&GuiController::onClickOptionLeft));
  ButtonOf(scene, "btnOptionRight", &option, 140.0f, -70.0f, 48.0f, 48.0f, gui, "onClickOptionRight",
           &GuiController::onClickOptionRight);
  ButtonOf(scene, "btnOptionClose", &option, 240.0f, 160.0f, 48.0f, 48.0f, gui, "onClickOptionClose",
           &GuiController::onClickOptionClose);
}

void BuildStatisticsAndFishType(engine::Scene& scene, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& fishType = Panel(scene, "PanelFishType", canvas, 860.0f, 500.0f);
  Picture(scene, "Image", &fishType, 0.0f, 0.0f, 820.0f, 440.0f);
  ButtonOf(scene, "btnFishTypeClose", &fishType, 410.0f, 230.0f, 48.0f, 48.0f, gui, "onClickFishTypeClose",
           &GuiController::onClickFishTypeClose);
  // The statistics texts: one per distinct value of the range table, in a column.
  engine::GameObject& statistics = Panel(scene, "PanelStatictis", canvas, 400.0f, 480.0f);
  float y = 200.0f;
  for (std::int32_t score : Constant::fishTypeScore) {
    const std::string name = "txt" + std::to_string(score) + "x";
    if (scene.FindIncludingInactive(name)) continue;
    Label(scene, ("x" + std::to_string(score)).c_str(), &statistics, -60.0f, y, 100.0f, 20, "x" + std::to_string(score));
    Label(scene, name.c_str(), &statistics, 60.0f, y, 160.0f, 20, "0");
    y -= 36.0f;
  }
  // onClickStatictisClose does nothing, so the scene itself hides the page as well.
  engine::GameObject& close =
      ButtonOf(scene, "btnStatictisClose", &statistics, 190.0f, 230.0f, 48.0f, 48.0f, gui, "onClickStatictisClose",
               &GuiController::onClickStatictisClose);
  engine::Ref<engine::GameObject> page = statistics.ref();
  close.GetComponent<engine::Button>()->AddHandler("closeStatictisPage", [page] {
    if (page) page->SetActive(false);
  });
}

void BuildLuckyWheelPanel(engine::Scene& scene, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& wheel = Panel(scene, "PanelLuckyWheel", canvas, 700.0f, 520.0f);
  Label(scene, "CurrentScore", &wheel, -200.0f, 200.0f, 300.0f, 20);
  Label(scene, "CurrentSpin", &wheel, 200.0f, 200.0f, 200.0f, 20);
  ButtonOf(scene, "btnLuckyWheelClose", &wheel, 330.0f, 240.0f, 48.0f, 48.0f, gui, "onClickLuckyWheelClose",
           &GuiController::onClickLuckyWheelClose);
}

void BuildMenuSlider(engine::Scene& scene, engine::GameObject* canvas, const Gui& gui) {
  // The in-game menu along the right edge; it starts hidden and slides in on the menu button.
  engine::GameObject& slider = Element(scene, "MenuSlider", canvas, 440.0f, 0.0f, 80.0f, 400.0f);
  slider.AddComponent<engine::Animator>().SetBool("isHidden", true);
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
  float y = 150.0f;
  for (const Entry& entry : entries) {
    ButtonOf(scene, entry.name, &slider, 0.0f, y, 64.0f, 56.0f, gui, entry.handler, entry.fn);
    y -= 60.0f;
  }
  ButtonOf(scene, "btnGameIGM", canvas, 440.0f, 240.0f, 56.0f, 56.0f, gui, "onClickGameIGM",
           &GuiController::onClickGameIGM);
}

}  // namespace

void BuildGameScreens(engine::Scene& scene) {
  RegisterBackgroundSprites(scene.engine().resources());
  engine::GameObject* guiObject = scene.FindIncludingInactive(GuiController::kPlayObject);
  GuiController* controller = guiObject ? guiObject->GetComponent<GuiController>() : nullptr;
  const Gui gui = controller ? controller->ref<GuiController>() : Gui();

  engine::GameObject& canvas = scene.CreateObject("CanvasGP");
  canvas.AddComponent<engine::Canvas>();
  // The caustics frames bring their own transparency; without art the image is a plain
  // rectangle, so it stays clear rather than veil the sea.
  auto& effect = *Picture(scene, "backgroundEffect", &canvas, 0.0f, 0.0f, 960.0f, 560.0f).GetComponent<engine::Image>();
  effect.raycastTarget = false;
  effect.color = engine::Color::Clear();
  BuildMenuSlider(scene, &canvas, gui);
  BuildOptionPanel(scene, &canvas, gui);
  BuildStatisticsAndFishType(scene, &canvas, gui);
  BuildLuckyWheelPanel(scene, &canvas, gui);
  for (const char* name : {"PanelTotalTab", "PanelShopSMS", "PanelShopCode", "PanelTransfer", "PanelChangePass",
                           "PanelSlotGame"}) {
    Panel(scene, name, &canvas, 760.0f, 480.0f);
  }
  engine::GameObject& eventInfo = Element(scene, "EventInfoNotification", &canvas, 0.0f, 250.0f, 600.0f, 40.0f);
  eventInfo.SetActive(false);
  Label(scene, "ScrollObject", &eventInfo, 0.0f, 0.0f, 600.0f, 18);
  BuildMessagePanel(scene, &canvas, gui);

  // The seat blocks: their score texts, and the user's cannon buttons bound by name (the play
  // state hides the buttons of the other seats).
  for (const char* block : {"DownLeft", "DownRight", "TopLeft", "TopRight"}) {
    engine::GameObject* seat = scene.FindIncludingInactive(block);
    if (!seat) continue;
    if (engine::GameObject* text = seat->Find("gunBar/txtScore"); text && !text->GetComponent<engine::TextMesh>()) {
      text->AddComponent<engine::TextMesh>().fontSize = 16;
    }
    for (auto [path, handler, fn] : {std::tuple<const char*, const char*, Handler>{"gunBar/btnCannonUp", "onClickCannonUp",
                                                                                    &GuiController::onClickCannonUp},
                                     std::tuple<const char*, const char*, Handler>{
                                         "gunBar/btnCannonDown", "onClickCannonDown", &GuiController::onClickCannonDown}}) {
      engine::GameObject* button = seat->Find(path);
      if (!button || button->GetComponent<engine::Button>()) continue;
      button->AddComponent<engine::Button>().AddHandler(handler, [gui, fn] {
        if (gui) (gui.get()->*fn)();
      });
    }
  }
}

}  // namespace content
