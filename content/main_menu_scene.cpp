/*
 * Builds the main menu's object tree in one pass: the request client, the sea and fish behind,
 * then one canvas holding the pages, two loose buttons and the panels. The page and panel builders
 * share the menu controller, storing in its fields a Ref to the objects they make and binding
 * their buttons to its methods. Order matters twice: canvas children made later lie over earlier
 * ones, and the interface controller comes last because it looks up what the others created.
 */
#include "content/main_menu_scene.h"

#include <string>

#include "content/game_screens.h"
#include "content/ui_kit.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/color.h"
#include "engine/engine.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "net/mm_data_service.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"
#include "screens/mm_fish_controller.h"

namespace content {
namespace {

using Handler = void (MainMenuController::*)();

// Black at 60 percent opacity for the full-screen covers, so the page stays visible but darkened
// behind a panel.
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kInk{0.1f, 0.1f, 0.2f, 1.0f};

// Where the login page rests, and where it waits above the screen before it slides in.
constexpr engine::Vector2 kLoginHome{0.0f, -10.0f};
// The page is 400 high, so with its centre at 600 its lower edge is at 400, clear of the reference
// screen's top edge at 280 (half of 560). A taller page or a smaller offset must keep that edge
// above 280.
constexpr engine::Vector2 kLoginAway{0.0f, 600.0f};

using Menu = engine::Ref<MainMenuController>;

// A field of the login and new-account pages, across the middle of the page.
engine::GameObject& PageField(UiKit& kit, const char* name, engine::GameObject* page, float y, std::string placeholder,
                              bool password = false) {
  // Room past the longest name, password or number the checks accept (and the remembered name
  // of up to 31 characters), so that their messages still tell a user who typed too much.
  constexpr int kFieldCharacters = 32;
  // At 320 wide and centred, the field ends at x = 160. The cross that Clean puts at 190, 40 wide,
  // starts at 170, so widening the field by more than 20 makes the two overlap.
  return kit.Field(name, page, 0.0f, y, 320.0f, 44.0f, std::move(placeholder), password, kFieldCharacters);
}

// The small cross at the right end of a field that empties it.
void Clean(UiKit& kit, const char* name, engine::GameObject* page, float y, const Menu& menu, const char* handlerName,
           Handler handler) {
  kit.Button(name, page, 190.0f, y, 40.0f, 40.0f, handlerName, UiKit::Call(menu, handler), "x");
}

// Builds this page directly at its resting place and gives it no mover: it is the login page that
// moves, covering this one when it slides in. Rows are 60 apart and fields 44 high, which leaves
// 16 between them.
void BuildNewAccountPage(UiKit& kit, MainMenuController& menu, engine::GameObject& canvas) {
  // The handlers keep this Ref to the controller instead of the plain reference, which is used
  // just while building.
  const Menu self = menu.ref<MainMenuController>();
  engine::GameObject& page = kit.Picture("PanelTaoMoi", &canvas, kLoginHome.x, kLoginHome.y, 520.0f, 400.0f);
  menu.PanelTaoMoi = page.ref();
  kit.Label("Text", &page, 0.0f, 160.0f, 480.0f, 28, "Tạo tài khoản mới");
  PageField(kit, "inputUser", &page, 95.0f, "Tên đăng nhập");
  Clean(kit, "btnUserClean", &page, 95.0f, self, "onTaoMoi_UserClean", &MainMenuController::onTaoMoi_UserClean);
  PageField(kit, "inputPass", &page, 35.0f, "Mật khẩu", true);
  Clean(kit, "btnPassClean", &page, 35.0f, self, "onTaoMoi_PassClean", &MainMenuController::onTaoMoi_PassClean);
  PageField(kit, "inputTel", &page, -25.0f, "Số điện thoại");
  Clean(kit, "btnTelClean", &page, -25.0f, self, "onTaoMoi_DienThoaiClean",
        &MainMenuController::onTaoMoi_DienThoaiClean);
  kit.Button("btnTaoMoiOK", &page, 0.0f, -95.0f, 200.0f, 54.0f, "onClickMainMenuNewAccountOK",
             UiKit::Call(self, &MainMenuController::onClickMainMenuNewAccountOK), "Đồng ý");
  kit.Button("btnBackToLogin", &page, 0.0f, -160.0f, 200.0f, 44.0f, "onBubble_DangNhap",
             UiKit::Call(self, &MainMenuController::onBubble_DangNhap), "Đăng nhập");
}

// Creates the page off screen and gives it a mover between the two login positions. The label name
// "Text" also occurs on the other page and the panels, so it identifies a label only together with
// its parent.
void BuildLoginPage(UiKit& kit, MainMenuController& menu, engine::GameObject& canvas) {
  const Menu self = menu.ref<MainMenuController>();
  engine::GameObject& page = kit.Picture("PanelLogin", &canvas, kLoginAway.x, kLoginAway.y, 520.0f, 400.0f);
  menu.PanelLogin = page.ref();
  auto& mover = page.AddComponent<engine::PanelMover>();
  // Must equal the position the page was created at, or the page would jump when the slide begins.
  mover.SetStartPoint(kLoginAway);
  mover.SetEndPoint(kLoginHome);
  mover.SetAutoAnimate(false);
  mover.duration = 0.4f;
  // The controller gets the mover itself as well as the page, so it can run the slide without
  // looking the component up.
  menu.m_PanelLoginMover = mover.ref<engine::PanelMover>();
  kit.Label("Text", &page, 0.0f, 160.0f, 480.0f, 28, "Đăng nhập");
  PageField(kit, "inputUserLogin", &page, 90.0f, "Tên đăng nhập");
  Clean(kit, "btnUserLoginClean", &page, 90.0f, self, "onDangNhap_UserClean",
        &MainMenuController::onDangNhap_UserClean);
  PageField(kit, "inputPassLogin", &page, 30.0f, "Mật khẩu", true);
  Clean(kit, "btnPassLoginClean", &page, 30.0f, self, "onDangNhap_PassClean",
        &MainMenuController::onDangNhap_PassClean);
  kit.Button("btnLogin", &page, 0.0f, -45.0f, 220.0f, 56.0f, "onClickMainMenuLogin",
             UiKit::Call(self, &MainMenuController::onClickMainMenuLogin), "Đăng nhập");
  kit.Button("btnCreateNew", &page, -125.0f, -130.0f, 200.0f, 50.0f, "onBubble_TaoMoi",
             UiKit::Call(self, &MainMenuController::onBubble_TaoMoi), "Tạo mới");
  kit.Button("btnGuest", &page, 125.0f, -130.0f, 200.0f, 50.0f, "onBubble_ChoiNgay",
             UiKit::Call(self, &MainMenuController::onBubble_ChoiNgay), "Chơi ngay");
}

// Creates three full-screen covers, each with its own content. Among themselves they stack in
// creation order: the loading cover over the yes/no question, and that over the notice.
void BuildPanels(UiKit& kit, MainMenuController& menu, engine::GameObject& canvas) {
  const Menu self = menu.ref<MainMenuController>();
  engine::GameObject& notice = kit.Cover("PanelThongBao", &canvas, kDim);
  menu.PanelThongBao = notice.ref();
  engine::GameObject& box = kit.Picture("Panel", &notice, 0.0f, 0.0f, 560.0f, 300.0f);
  // The text starts empty, to be filled when a notice is shown. The height of 170 gives room for
  // several lines: centred at 35 it spans -50 to 120, which stays above the button's top edge at
  // -80.
  kit.Label("Text", &box, 0.0f, 35.0f, 500.0f, 22, "", kInk).GetComponent<engine::RectTransform>()->height = 170.0f;
  kit.Button("btnClose", &box, 0.0f, -105.0f, 180.0f, 50.0f, "onPanelThongBao_Close",
             UiKit::Call(self, &MainMenuController::onPanelThongBao_Close), "Đóng");

  engine::GameObject& yesNo = kit.Cover("PanelChonYesNo", &canvas, kDim);
  menu.PanelChonYesNo = yesNo.ref();
  // The frame is a sibling of the text and buttons, not their parent as in the notice, so it has
  // to be created before them to lie underneath.
  kit.Picture("Frame", &yesNo, 0.0f, 0.0f, 520.0f, 260.0f);
  kit.Label("Text", &yesNo, 0.0f, 40.0f, 460.0f, 22, "", kInk);
  kit.Button("btnYes", &yesNo, -100.0f, -70.0f, 160.0f, 50.0f, "onPanelChonYesNo_Yes",
             UiKit::Call(self, &MainMenuController::onPanelChonYesNo_Yes), "Có");
  kit.Button("btnNo", &yesNo, 100.0f, -70.0f, 160.0f, 50.0f, "onPanelChonYesNo_No",
             UiKit::Call(self, &MainMenuController::onPanelChonYesNo_No), "Không");

  engine::GameObject& loading = kit.Cover("PanelLoading", &canvas, kDim);
  menu.PanelLoading = loading.ref();
  kit.Picture("Spinner", &loading, 0.0f, 20.0f, 80.0f, 80.0f);
  kit.Label("Text", &loading, 0.0f, -50.0f, 300.0f, 22, "Waiting...");
}

// The decorative fish swimming behind the pages, each of a fish type whose speed limits it takes.
void BuildMenuFish(engine::Scene& scene) {
  // The type number drives everything else: type 4 gives the object "MenuFish4", the sprite
  // "MenuFish/fish4" and the controller's body type 4. Widths are twice the heights.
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
    animator.AddClip({"swim", 1.0f, true, {}, {}});
    fish.AddComponent<MMFishController>().body.type = f.type;
  }
}

}  // namespace

// Adds the menu controller first because the builders write into it.
void BuildMainMenuScene(engine::Scene& scene) {
  engine::GameObject& controller = scene.CreateObject(MainMenuController::kSceneObject);
  MainMenuController& menu = controller.AddComponent<MainMenuController>();
  scene.CreateObject(MMDataService::kSceneObject).AddComponent<MMDataService>();

  // The sea behind the fish: the interface controller shows the current background on it.
  RegisterBackgroundSprites(scene.engine().resources());
  engine::GameObject& background = scene.CreateObject("background");
  auto& sea = background.AddComponent<engine::SpriteRenderer>();
  const engine::Camera& camera = scene.engine().camera();
  const float unitsPerPixel = static_cast<float>(camera.UnitsPerPixel());
  // Converts the screen's pixels to world units so the sea fills the view: 960 pixels at 0.01
  // units each would give 9.6 units. The size is computed once, while the scene is built.
  sea.size = {static_cast<float>(camera.ScreenWidth()) * unitsPerPixel,
              static_cast<float>(camera.ScreenHeight()) * unitsPerPixel};
  // Far below the fish, which are given no sorting order here.
  sea.sortingOrder = -100;
  BuildMenuFish(scene);
  engine::GameObject& canvas = scene.CreateObject("CanvasMM");
  canvas.AddComponent<engine::Canvas>();
  UiKit kit(scene);
  const Menu self = menu.ref<MainMenuController>();
  BuildNewAccountPage(kit, menu, canvas);
  BuildLoginPage(kit, menu, canvas);
  // Outside the login page: the social link and the other build's guest button (GuiController
  // moves the buttons that the build does not use off screen).
  kit.Button("gotoFacebook", &canvas, 420.0f, -240.0f, 90.0f, 50.0f, "onOpenFacebookPage",
             UiKit::Call(self, &MainMenuController::onOpenFacebookPage), "f");
  kit.Button("btnGuestSub", &canvas, -380.0f, -240.0f, 160.0f, 50.0f, "onBubble_ChoiNgay",
             UiKit::Call(self, &MainMenuController::onBubble_ChoiNgay), "Chơi ngay");
  // Built after the pages and the two loose buttons, so an open panel covers those buttons too.
  BuildPanels(kit, menu, canvas);

  // Last, so that its Awake finds every page and panel of the menu.
  scene.CreateObject(GuiController::kMenuObject).AddComponent<GuiController>();
}

}  // namespace content
