#include "content/main_menu_scene.h"

#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/animator.h"
#include "engine/color.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "net/mm_data_service.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"
#include "screens/mm_fish_controller.h"

namespace content {
namespace {

using Handler = void (MainMenuController::*)();

constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kField{1.0f, 1.0f, 1.0f, 0.9f};
constexpr engine::Color kInk{0.1f, 0.1f, 0.2f, 1.0f};

// Where the login page rests, and where it waits above the screen before it slides in.
constexpr engine::Vector2 kLoginHome{0.0f, -10.0f};
constexpr engine::Vector2 kLoginAway{0.0f, 600.0f};

class Builder {
 public:
  Builder(engine::Scene& scene, MainMenuController& menu) : scene_(scene), menu_(menu.ref<MainMenuController>()) {}

  // An element centred at (x, y) from the middle of its parent, in reference units.
  engine::GameObject& Element(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
    engine::GameObject& object = scene_.CreateObject(name, parent);
    auto& rect = object.AddComponent<engine::RectTransform>(w, h);
    rect.anchoredPosition = {x, y};
    return object;
  }
  // An element over the whole of its parent.
  engine::GameObject& Cover(const char* name, engine::GameObject* parent, engine::Color color) {
    engine::GameObject& object = scene_.CreateObject(name, parent);
    object.AddComponent<engine::RectTransform>().Stretch();
    object.AddComponent<engine::Image>().color = color;
    return object;
  }
  engine::GameObject& Picture(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
    engine::GameObject& object = Element(name, parent, x, y, w, h);
    const std::string sprite = std::string("Gui/") + name;
    scene_.engine().resources().RegisterSprite(sprite);
    object.AddComponent<engine::Image>().sprite = sprite;
    return object;
  }
  engine::GameObject& Label(const char* name, engine::GameObject* parent, float x, float y, float w, int fontSize,
                            std::string text, engine::Color color = engine::Color::White()) {
    engine::GameObject& object = Element(name, parent, x, y, w, static_cast<float>(fontSize) * 1.6f);
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    return object;
  }
  engine::GameObject& Field(const char* name, engine::GameObject* parent, float y, std::string placeholder,
                            bool password = false) {
    engine::GameObject& object = Element(name, parent, 0.0f, y, 320.0f, 44.0f);
    object.AddComponent<engine::Image>().color = kField;
    auto& field = object.AddComponent<engine::InputField>();
    field.placeholder = std::move(placeholder);
    if (password) field.contentType = engine::InputField::ContentType::Password;
    return object;
  }
  // A button labelled `text` that calls the controller's handler, bound under the handler's name.
  engine::GameObject& Press(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                            std::string text, const char* handlerName, Handler handler) {
    engine::GameObject& object = Picture(name, parent, x, y, w, h);
    object.AddComponent<engine::Button>().AddHandler(handlerName, [menu = menu_, handler] {
      if (menu) (menu.get()->*handler)();
    });
    Label("Label", &object, 0.0f, 0.0f, w, 20, std::move(text));
    return object;
  }
  // The small cross at the right end of a field that empties it.
  void Clean(const char* name, engine::GameObject* parent, float y, const char* handlerName, Handler handler) {
    Press(name, parent, 190.0f, y, 40.0f, 40.0f, "x", handlerName, handler);
  }

 private:
  engine::Scene& scene_;
  engine::Ref<MainMenuController> menu_;
};

void BuildNewAccountPage(Builder& b, MainMenuController& menu, engine::GameObject& canvas) {
  engine::GameObject& page = b.Picture("PanelTaoMoi", &canvas, kLoginHome.x, kLoginHome.y, 520.0f, 400.0f);
  menu.PanelTaoMoi = page.ref();
  b.Label("Text", &page, 0.0f, 160.0f, 480.0f, 28, "Tạo tài khoản mới");
  b.Field("inputUser", &page, 95.0f, "Tên đăng nhập");
  b.Clean("btnUserClean", &page, 95.0f, "onTaoMoi_UserClean", &MainMenuController::onTaoMoi_UserClean);
  b.Field("inputPass", &page, 35.0f, "Mật khẩu", true);
  b.Clean("btnPassClean", &page, 35.0f, "onTaoMoi_PassClean", &MainMenuController::onTaoMoi_PassClean);
  b.Field("inputTel", &page, -25.0f, "Số điện thoại");
  b.Clean("btnTelClean", &page, -25.0f, "onTaoMoi_DienThoaiClean", &MainMenuController::onTaoMoi_DienThoaiClean);
  b.Press("btnTaoMoiOK", &page, 0.0f, -95.0f, 200.0f, 54.0f, "Đồng ý", "onClickMainMenuNewAccountOK",
          &MainMenuController::onClickMainMenuNewAccountOK);
  b.Press("btnBackToLogin", &page, 0.0f, -160.0f, 200.0f, 44.0f, "Đăng nhập", "onBubble_DangNhap",
          &MainMenuController::onBubble_DangNhap);
}

void BuildLoginPage(Builder& b, MainMenuController& menu, engine::GameObject& canvas) {
  engine::GameObject& page = b.Picture("PanelLogin", &canvas, kLoginAway.x, kLoginAway.y, 520.0f, 400.0f);
  menu.PanelLogin = page.ref();
  auto& mover = page.AddComponent<engine::PanelMover>();
  mover.SetStartPoint(kLoginAway);
  mover.SetEndPoint(kLoginHome);
  mover.SetAutoAnimate(false);
  mover.duration = 0.4f;
  menu.m_PanelLoginMover = mover.ref<engine::PanelMover>();
  b.Label("Text", &page, 0.0f, 160.0f, 480.0f, 28, "Đăng nhập");
  b.Field("inputUserLogin", &page, 90.0f, "Tên đăng nhập");
  b.Clean("btnUserLoginClean", &page, 90.0f, "onDangNhap_UserClean", &MainMenuController::onDangNhap_UserClean);
  b.Field("inputPassLogin", &page, 30.0f, "Mật khẩu", true);
  b.Clean("btnPassLoginClean", &page, 30.0f, "onDangNhap_PassClean", &MainMenuController::onDangNhap_PassClean);
  b.Press("btnLogin", &page, 0.0f, -45.0f, 220.0f, 56.0f, "Đăng nhập", "onClickMainMenuLogin",
          &MainMenuController::onClickMainMenuLogin);
  b.Press("btnCreateNew", &page, -125.0f, -130.0f, 200.0f, 50.0f, "Tạo mới", "onBubble_TaoMoi",
          &MainMenuController::onBubble_TaoMoi);
  b.Press("btnGuest", &page, 125.0f, -130.0f, 200.0f, 50.0f, "Chơi ngay", "onBubble_ChoiNgay",
          &MainMenuController::onBubble_ChoiNgay);
}

void BuildPanels(Builder& b, MainMenuController& menu, engine::GameObject& canvas) {
  engine::GameObject& notice = b.Cover("PanelThongBao", &canvas, kDim);
  menu.PanelThongBao = notice.ref();
  engine::GameObject& box = b.Picture("Panel", &notice, 0.0f, 0.0f, 560.0f, 300.0f);
  b.Label("Text", &box, 0.0f, 35.0f, 500.0f, 22, "", kInk).GetComponent<engine::RectTransform>()->height = 170.0f;
  b.Press("btnClose", &box, 0.0f, -105.0f, 180.0f, 50.0f, "Đóng", "onPanelThongBao_Close",
          &MainMenuController::onPanelThongBao_Close);

  engine::GameObject& yesNo = b.Cover("PanelChonYesNo", &canvas, kDim);
  menu.PanelChonYesNo = yesNo.ref();
  b.Picture("Frame", &yesNo, 0.0f, 0.0f, 520.0f, 260.0f);
  b.Label("Text", &yesNo, 0.0f, 40.0f, 460.0f, 22, "", kInk);
  b.Press("btnYes", &yesNo, -100.0f, -70.0f, 160.0f, 50.0f, "Có", "onPanelChonYesNo_Yes",
          &MainMenuController::onPanelChonYesNo_Yes);
  b.Press("btnNo", &yesNo, 100.0f, -70.0f, 160.0f, 50.0f, "Không", "onPanelChonYesNo_No",
          &MainMenuController::onPanelChonYesNo_No);

  engine::GameObject& loading = b.Cover("PanelLoading", &canvas, kDim);
  menu.PanelLoading = loading.ref();
  b.Picture("Spinner", &loading, 0.0f, 20.0f, 80.0f, 80.0f);
  b.Label("Text", &loading, 0.0f, -50.0f, 300.0f, 22, "Waiting...");
}

// The decorative fish swimming behind the pages, each of a fish type whose speed limits it takes.
void BuildMenuFish(engine::Scene& scene) {
  constexpr struct {
    int type;
    float width, height;
  } kFish[] = {{0, 0.8f, 0.4f}, {2, 1.0f, 0.5f}, {4, 1.2f, 0.6f}, {6, 1.4f, 0.7f}, {9, 1.8f, 0.9f}, {12, 2.2f, 1.1f}};
  for (const auto& f : kFish) {
    const std::string name = "MenuFish" + std::to_string(f.type);
    engine::GameObject& fish = scene.CreateObject(name);
    auto& sprite = fish.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = "MenuFish/fish" + std::to_string(f.type);
    scene.engine().resources().RegisterSprite(sprite.sprite);
    sprite.size = {f.width, f.height};
    auto& animator = fish.AddComponent<engine::Animator>();
    animator.AddClip({"swim", 1.0f, true, {}});
    fish.AddComponent<MMFishController>().type = f.type;
  }
}

}  // namespace

void BuildMainMenuScene(engine::Scene& scene) {
  engine::GameObject& controller = scene.CreateObject(MainMenuController::kSceneObject);
  MainMenuController& menu = controller.AddComponent<MainMenuController>();
  scene.CreateObject(MMDataService::kSceneObject).AddComponent<MMDataService>();

  BuildMenuFish(scene);
  engine::GameObject& canvas = scene.CreateObject("CanvasMM");
  canvas.AddComponent<engine::Canvas>();
  Builder b(scene, menu);
  BuildNewAccountPage(b, menu, canvas);
  BuildLoginPage(b, menu, canvas);
  // Outside the login page: the social link and the other build's guest button (GuiController
  // moves the buttons that the build does not use off screen).
  b.Press("gotoFacebook", &canvas, 420.0f, -240.0f, 90.0f, 50.0f, "f", "onOpenFacebookPage",
          &MainMenuController::onOpenFacebookPage);
  b.Press("btnGuestSub", &canvas, -380.0f, -240.0f, 160.0f, 50.0f, "Chơi ngay", "onBubble_ChoiNgay",
          &MainMenuController::onBubble_ChoiNgay);
  BuildPanels(b, menu, canvas);

  // Last, so that its Awake finds every page and panel of the menu.
  scene.CreateObject(GuiController::kMenuObject).AddComponent<GuiController>();
}

}  // namespace content
