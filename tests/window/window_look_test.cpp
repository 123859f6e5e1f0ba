// What a player sees in the window: the game's own scenes against the loopback server, drawn in a
// real window on a virtual X server and read back as pictures. The main menu with one page, a
// notice with its text inside its panel, the back key's question with both buttons marked, and
// the play scene with readable seat balances, no debug names and a sea that changes with the
// background.

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sdl/sdl_ui_renderer.h"
#include "engine/sdl/sdl_window.h"
#include "minigames/lucky_wheel_controller.h"
#include "engine/sprite_figure.h"
#include "engine/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/ui_polyline.h"
#include "content/drawn_looks.h"
#include "engine/ports.h"
#include "play/background_controller.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/boss_port.h"
#include "play/fish_controller.h"
#include "play/game_update.h"
#include "play/herd_fish_controller.h"
#include "play/lucky_money_port.h"
#include "play/player_controller.h"
#include "play/seat_corner.h"
#include "play/prefab_manager.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/ui_double_game.h"
#include "minigames/slot/uisg_reel.h"
#include "screens/gui_controller.h"
#include "screens/list_view_controller.h"
#include "screens/trade_mark_item_controller.h"
#include "screens/main_menu_controller.h"
#include "tests/minigames/slot_deck.h"
#include "tests/screens/menu_fixture.h"
#include "tests/window/virtual_display.h"

namespace {

using engine::sdl::SdlRenderer;
using engine::sdl::SdlUiRenderer;
using engine::sdl::SdlWindow;

bool Near(SDL_Color a, SDL_Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The window's pixels as they are now, row by row from the top.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<SDL_Color> pixels;
  SDL_Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  // Pixels near `colour` inside the SDL rectangle (clipped to the picture).
  int Count(const SDL_FRect& box, SDL_Color colour, int tolerance) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(height, static_cast<int>(box.y + box.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(width, static_cast<int>(box.x + box.w)); ++x) {
        if (Near(At(x, y), colour, tolerance)) ++n;
      }
    }
    return n;
  }
  // Bright pixels (white or yellow ink) inside the rectangle.
  int Bright(const SDL_FRect& box) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(height, static_cast<int>(box.y + box.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(width, static_cast<int>(box.x + box.w)); ++x) {
        const SDL_Color c = At(x, y);
        if (c.r > 200 && c.g > 200) ++n;
      }
    }
    return n;
  }
  // The colour most pixels of the row have.
  SDL_Color RowColour(int y) const {
    std::vector<std::uint32_t> row;
    for (int x = 0; x < width; ++x) {
      const SDL_Color c = At(x, y);
      row.push_back((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
    }
    std::sort(row.begin(), row.end());
    std::uint32_t best = row.front();
    std::size_t best_run = 0;
    for (std::size_t i = 0; i < row.size();) {
      std::size_t j = i;
      while (j < row.size() && row[j] == row[i]) ++j;
      if (j - i > best_run) {
        best_run = j - i;
        best = row[i];
      }
      i = j;
    }
    return {static_cast<Uint8>(best >> 16), static_cast<Uint8>(best >> 8), static_cast<Uint8>(best), 255};
  }
};

class WindowLook : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    if (windowtest::XvfbMissing()) GTEST_SKIP() << "Xvfb is not installed";
    MenuFixture::SetUp();
    display_ = std::make_unique<windowtest::VirtualDisplay>();
    ASSERT_TRUE(display_->ready()) << "Xvfb did not start";
    engine::sdl::WindowOptions options;
    options.vsync = false;
    options.paceTo60 = false;
    options.audio = false;
    std::string error;
    window_ = SdlWindow::Open(engine, options, &error);
    ASSERT_NE(window_, nullptr) << error;
  }
  void TearDown() override {
    window_.reset();
    display_.reset();
    MenuFixture::TearDown();
  }

  // Frames at about the display's pace: the interface's moves run on the frame clock.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->Frame();
      SDL_Delay(16);
    }
  }
  // With FISHTABLE_WINDOW_SHOTS naming a folder, each picture is also saved there as
  // <test>-<n>.png, to be looked at.
  Shot Take() {
    window_->Redraw();
    if (const char* folder = std::getenv("FISHTABLE_WINDOW_SHOTS"); folder && *folder) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      window_->SaveScreenshot(std::filesystem::path(folder) / (name + "-" + std::to_string(++shots_) + ".png"), nullptr);
    }
    Shot shot;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window_->sdlRenderer(), &w, &h);
    shot.width = w;
    shot.height = h;
    std::vector<Uint8> rgb(static_cast<std::size_t>(w * h * 3));
    EXPECT_EQ(SDL_RenderReadPixels(window_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3), 0);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) shot.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2], 255});
    return shot;
  }
  // An interface object's rectangle in SDL pixels.
  SDL_FRect Box(const std::string& path) {
    engine::GameObject* object = At(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    const engine::Rect r = object->GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x, static_cast<float>(engine.camera().ScreenHeight()) - (r.y + r.height), r.width, r.height};
  }
  // A box of w x h pixels around an object of the play field.
  SDL_FRect Around(const std::string& path, float w, float h) {
    engine::GameObject* object = At(path);
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    const engine::Vector3 p = engine.camera().WorldToScreenPoint(object->position());
    return {p.x - 0.5f * w, static_cast<float>(engine.camera().ScreenHeight()) - p.y - 0.5f * h, w, h};
  }
  void EnterPlayAsGuest() {
    engine::Json reply = nettest::LoginReply();
    reply.Set("UserType", "demo");
    reply.Set("UserName", nettest::kDeviceID);
    reply.Set("Score", "99910");
    Script("102", nettest::Json(reply));
    Script("103", nettest::Json(nettest::AckReply()));
    LoadMenu();
    ASSERT_TRUE(Click("onBubble_ChoiNgay"));
    ASSERT_TRUE(InScene("game")) << "the guest login did not reach the play scene";
    Frames(30);
  }

  std::unique_ptr<windowtest::VirtualDisplay> display_;
  std::unique_ptr<SdlWindow> window_;
  int shots_ = 0;
};

TEST_F(WindowLook, TheMainMenuShowsOnePageWithItsButtonsLabelled) {
  LoadMenu();
  Frames(45);  // the login page has slid in
  const Shot shot = Take();
  // The new-account page lies under the login page: none of it is drawn.
  EXPECT_GE(window_->lastUiStats().covered, 8) << "the page below the login page shows through";
  const SDL_FRect page = Box("PanelLogin");
  // The page is a filled panel, not an outline over the sea.
  EXPECT_GT(shot.Count(page, SdlUiRenderer::kPanelTop, 40), static_cast<int>(page.w * page.h / 4));
  // One title: its row of pale ink is as wide as "Đăng nhập" alone, not two titles overprinted.
  const SDL_FRect title = Box("PanelLogin/Text");
  const int ink = shot.Count(title, SdlUiRenderer::kPaleInk, 40);
  EXPECT_GT(ink, 80);
  EXPECT_LT(ink, 900);
  for (const char* button : {"PanelLogin/btnLogin", "PanelLogin/btnGuest", "PanelLogin/btnCreateNew"}) {
    SCOPED_TRACE(button);
    const SDL_FRect box = Box(button);
    EXPECT_GT(shot.Count(box, SdlUiRenderer::kButtonBottom, 50), static_cast<int>(box.w * box.h / 5)) << "a button";
    EXPECT_GT(shot.Count(box, SdlUiRenderer::kPaleInk, 40), 40) << "its label";
  }
  // A click on the covered page's button lands on the login page above it.
  const SDL_FRect under = Box("PanelTaoMoi/btnTaoMoiOK");
  const engine::Vector2 at{under.x + 0.5f * under.w,
                           static_cast<float>(engine.camera().ScreenHeight()) - (under.y + 0.5f * under.h)};
  engine::GameObject* hit = engine::EventSystem::Raycast(engine, at);
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(engine::EventSystem::HandlerOf(*hit)->name(), "btnTaoMoiOK");
  // The other build's guest button was moved off the screen.
  const SDL_FRect away = Box("btnGuestSub");
  EXPECT_LT(away.x + away.w, 0.0f);
  // Behind the fish lies the sea of the current background, not a flat colour.
  EXPECT_EQ(window_->renderer().lastStats().backgrounds, 1);
  const std::string sea = "Background/GuiGP" + std::to_string(GuiController::m_currenBackground);
  EXPECT_TRUE(Near(shot.RowColour(1), SdlRenderer::SeaGradient(engine.resources(), sea).first, 12));
  EXPECT_FALSE(Near(shot.RowColour(1), shot.RowColour(shot.height - 2), 12)) << "the sea has no gradient";
}

TEST_F(WindowLook, ANoticeIsWrittenInsideItsPanel) {
  LoadMenu();
  Frames(30);
  MainMenuController::ThongBao_Open(
      "Tên đăng nhập chỉ được chứa chữ cái và chữ số, không được có khoảng trắng hay ký tự đặc biệt như @ # $ % & *");
  Frames(20);  // the pop has grown to its size
  const Shot shot = Take();
  const SDL_FRect panel = Box("PanelThongBao/Panel");
  const SDL_FRect text = Box("PanelThongBao/Panel/Text");
  const int inside = shot.Count(panel, SdlUiRenderer::kPaleInk, 30);
  EXPECT_GT(inside, 400) << "the notice's text";
  // Nothing of it outside the panel: the rows of the text, left and right of the panel.
  const SDL_FRect left{0.0f, text.y, panel.x - 1.0f, text.h};
  const SDL_FRect right{panel.x + panel.w + 1.0f, text.y, static_cast<float>(shot.width), text.h};
  EXPECT_EQ(shot.Count(left, SdlUiRenderer::kPaleInk, 30) + shot.Count(right, SdlUiRenderer::kPaleInk, 30), 0);
  const SDL_FRect close = Box("PanelThongBao/Panel/btnClose");
  EXPECT_GT(shot.Count(close, SdlUiRenderer::kPaleInk, 40), 40) << "the close button's label";
}

// A server message of 1000 characters is cut short with "…" inside its panel: nothing of it runs
// over the OK button or out of the panel.
TEST_F(WindowLook, ALongServerMessageStaysInsideItsPanelAboveTheOkButton) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  std::string message;
  while (message.size() < 1000) message += "Bảo trì máy chủ từ 10 giờ đến 11 giờ. ";
  message.resize(1000);
  GuiController::showMessage(0, false, message);
  Frames(20);
  const Shot shot = Take();
  const SDL_FRect panel = Box("PanelThongBao/Panel");
  const SDL_FRect text = Box("PanelThongBao/Panel/Text");
  const SDL_FRect ok = Box("PanelThongBao/Panel/btnOK");
  const SDL_FRect lines{panel.x, panel.y, panel.w, ok.y - 12.0f - panel.y};
  EXPECT_GT(shot.Count(lines, SdlUiRenderer::kPaleInk, 30), 2000) << "the message is written";
  EXPECT_GT(shot.Count(text, SdlUiRenderer::kPaleInk, 30), 200) << "about its rectangle";
  // Just above the OK button, and beside it: no ink.
  const SDL_FRect below{panel.x, ok.y - 12.0f, panel.w, 11.0f};
  EXPECT_EQ(shot.Count(below, SdlUiRenderer::kPaleInk, 30), 0);
  const SDL_FRect besideLeft{panel.x, ok.y, ok.x - panel.x - 1.0f, ok.h};
  EXPECT_EQ(shot.Count(besideLeft, SdlUiRenderer::kPaleInk, 30), 0);
  // Nothing above the panel or below it.
  const SDL_FRect above{panel.x, 0.0f, panel.w, panel.y - 1.0f};
  const SDL_FRect under{panel.x, panel.y + panel.h + 1.0f, panel.w, static_cast<float>(shot.height) - panel.y - panel.h - 1.0f};
  EXPECT_EQ(shot.Count(above, SdlUiRenderer::kPaleInk, 30) + shot.Count(under, SdlUiRenderer::kPaleInk, 30), 0);
}

TEST_F(WindowLook, TheBackKeysQuestionHasBothButtonsMarked) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  engine.input().PressKey(engine::Key::Escape);
  window_->Frame();
  engine.input().ReleaseKey(engine::Key::Escape);
  Frames(5);
  ASSERT_EQ(GuiController::m_MessageCurrent, GuiController::m_MessageReturnToMM);
  const Shot shot = Take();
  for (const char* button : {"PanelThongBao/Panel/btnOK", "PanelThongBao/Panel/btnClose"}) {
    SCOPED_TRACE(button);
    const SDL_FRect box = Box(button);
    EXPECT_GT(shot.Count(box, SdlUiRenderer::kMark, 10), 30) << "no mark on the button";
  }
  EXPECT_GE(window_->lastUiStats().marks, 2);
}

TEST_F(WindowLook, ThePlaySceneShowsReadableBalancesNoDebugNamesAndTheBackgroundsHue) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  Shot first = Take();
  EXPECT_EQ(window_->renderer().lastStats().names, 0) << "sprite names without --debug";
  EXPECT_EQ(window_->renderer().lastStats().backgrounds, 1);

  // The user's balance on its plaque, clear of the cannon.
  const int seat = PlayerController::m_posShooter;
  const char* blocks[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
  ASSERT_TRUE(seat >= 0 && seat < 4);
  const std::string score = std::string(blocks[seat]) + "/gunBar/txtScore";
  EXPECT_EQ(Digits(TextAt(score)), "99910");
  const SDL_FRect plaque = Around(score, 80.0f, 18.0f);
  // The label may still be growing from a change, in its colour of the moment.
  EXPECT_GT(first.Bright(plaque), 25) << "the balance's digits";
  EXPECT_EQ(first.Count(plaque, SdlRenderer::PlaceholderColor(engine.resources(), "cannon/cannonUser"), 6), 0) << "the cannon covers it";

  // The sea's top row shows the background's own hue, and the next background another.
  const SDL_Color top = first.RowColour(1);
  const std::string sprite = "Background/GuiGP" + std::to_string(GuiController::m_currenBackground);
  EXPECT_TRUE(Near(top, SdlRenderer::SeaGradient(engine.resources(), sprite).first, 12));
  Gui().onClickOptionLeft();
  Frames(2);
  const Shot second = Take();
  const SDL_Color next = second.RowColour(1);
  EXPECT_FALSE(Near(top, next, 10)) << "two backgrounds look alike";
  EXPECT_TRUE(Near(next, SdlRenderer::SeaGradient(engine.resources(), "Background/GuiGP" + std::to_string(GuiController::m_currenBackground)).first, 12));

  // With debug labels the names come back.
  window_->renderer().SetDebugLabels(true);
  window_->Redraw();
  EXPECT_GT(window_->renderer().lastStats().names, 0);
}

TEST_F(WindowLook, TheCannonButtonsAreReachedByThePointer) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  const int seat = PlayerController::m_posShooter;
  const char* blocks[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
  const std::string up = std::string(blocks[seat]) + "/gunBar/btnCannonUp";
  engine::GameObject* button = At(up);
  ASSERT_NE(button, nullptr);
  const engine::Vector3 p = engine.camera().WorldToScreenPoint(button->position());
  EXPECT_NE(engine::EventSystem::Raycast(engine, {p.x, p.y}), nullptr) << "no pointer reaches the button";
  PlayerController::typeGun = 3;
  const engine::Vector2 at{p.x, p.y};
  engine.input().PointerDown(engine::Input::kMouse, at);
  window_->Frame();
  engine.input().PointerUp(engine::Input::kMouse, at);
  window_->Frame();
  EXPECT_EQ(PlayerController::typeGun, 4) << "the click did not change the gun";
  const Shot shot = Take();
  EXPECT_GT(shot.Count(Around(up, 24.0f, 24.0f), SdlUiRenderer::kMark, 10), 10) << "the button's plus";
}

// The two buttons at the top right open different things and look different: the in-game menu's
// bars and the slot machine's cabinet.
TEST_F(WindowLook, TheMenuAndTheSlotMachineButtonsCarryDifferentMarks) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  const Shot shot = Take();
  const SDL_FRect menu = Box("btnGameIGM");
  const SDL_FRect slot = Box("btnSlotGame");
  ASSERT_EQ(static_cast<int>(menu.w), static_cast<int>(slot.w));
  ASSERT_EQ(static_cast<int>(menu.h), static_cast<int>(slot.h));
  int menuMark = 0, slotMark = 0, differ = 0;
  for (int dy = 0; dy < static_cast<int>(menu.h); ++dy) {
    for (int dx = 0; dx < static_cast<int>(menu.w); ++dx) {
      const bool a = Near(shot.At(static_cast<int>(menu.x) + dx, static_cast<int>(menu.y) + dy), SdlUiRenderer::kMark, 10);
      const bool b = Near(shot.At(static_cast<int>(slot.x) + dx, static_cast<int>(slot.y) + dy), SdlUiRenderer::kMark, 10);
      menuMark += a;
      slotMark += b;
      differ += a != b;
    }
  }
  EXPECT_GT(menuMark, 30) << "the menu button's mark";
  EXPECT_GT(slotMark, 30) << "the slot machine button's mark";
  EXPECT_GT(differ, (menuMark + slotMark) / 3) << "both buttons carry the same mark";
}

}  // namespace

namespace {

// Pixels of the shot near none of the given colours, inside the rectangle.
int Distinct(const Shot& shot, const SDL_FRect& box, std::vector<SDL_Color> grounds) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(shot.height, static_cast<int>(box.y + box.h)); ++y) {
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(shot.width, static_cast<int>(box.x + box.w)); ++x) {
      const SDL_Color c = shot.At(x, y);
      if (std::none_of(grounds.begin(), grounds.end(), [&](SDL_Color g) { return Near(c, g, 12); })) ++n;
    }
  }
  return n;
}

TEST_F(WindowLook, TheSlotPanelShowsItsReelsMidSpinAndTheDoubleUpItsCards) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  ASSERT_TRUE(Click("onClickSlotGameOpen"));
  Frames(5);
  ASSERT_TRUE(Click("OnButtonSpin"));
  Frames(20);  // the reels run
  ASSERT_TRUE(Zor::SceneSlotGame::instance && Zor::SceneSlotGame::instance->Slot->InSpin);
  const Shot spin = Take();
  const SDL_Color ground{13, 20, 51, 255};  // the panel's own colour
  const SDL_FRect machine = Box("SlotMachine");
  EXPECT_GT(Distinct(spin, machine, {ground}), static_cast<int>(machine.w * machine.h * 0.2f))
      << "the reels' symbols are drawn over the panel";
  EXPECT_GT(spin.Bright(Box("textGold")), 20) << "the credit";

  Zor::SceneSlotGame::instance->Slot->gameResult.GameWin = 100.0f;
  Zor::UIDoubleGame::Show(100.0f);
  Frames(10);
  const Shot cards = Take();
  const SDL_Color face{247, 247, 240, 255};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SDL_FRect card = Box("SGDoubleGame/Dialog/CardRight" + std::to_string(i));
    EXPECT_GT(cards.Count(card, face, 12), static_cast<int>(card.w * card.h * 0.3f)) << "a face-up card";
  }
  const SDL_FRect center = Box("SGDoubleGame/Dialog/CardCenter");
  EXPECT_LT(cards.Count(center, face, 12), static_cast<int>(center.w * center.h * 0.1f)) << "the centre card lies face down";
  EXPECT_GT(cards.Bright(Box("SGDoubleGame/Dialog/Title")), 20) << "the title";
}

// Pixels that differ between two shots inside the rectangle.
int Differ(const Shot& a, const Shot& b, const SDL_FRect& box) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(a.height, static_cast<int>(box.y + box.h)); ++y) {
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(a.width, static_cast<int>(box.x + box.w)); ++x) {
      if (!Near(a.At(x, y), b.At(x, y), 8)) ++n;
    }
  }
  return n;
}

// The part of a rectangle on the screen's pixels.
SDL_FRect OnScreen(const SDL_FRect& box, int w, int h) {
  const float x0 = std::max(0.0f, box.x), y0 = std::max(0.0f, box.y);
  const float x1 = std::min(static_cast<float>(w), box.x + box.w), y1 = std::min(static_cast<float>(h), box.y + box.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

TEST_F(WindowLook, TheSlotPanelCoversThePlayAndItsReelsShowOnlyTheirRows) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  const Shot play = Take();
  ASSERT_TRUE(Click("onClickSlotGameOpen"));
  Frames(5);
  Zor::SlotGame& slot = *Zor::SceneSlotGame::instance->Slot.get();
  engine::RectMask& mask = *slot.gameObject().GetComponent<engine::RectMask>();
  auto cellBox = [&](int reel, int cell) {
    engine::GameObject& picture = *slot.Reels[static_cast<std::size_t>(reel)]->Symbols[static_cast<std::size_t>(cell)].get();
    const engine::Rect r = picture.GetComponent<engine::RectTransform>()->ScreenRect();
    return OnScreen({r.x, static_cast<float>(engine.camera().ScreenHeight()) - (r.y + r.height), r.width, r.height},
                    play.width, play.height);
  };
  const int rows = slot.rules.RowCount;
  const SDL_FRect window = Box("ReelWindow");

  const Shot clipped = Take();
  mask.SetEnabled(false);
  const Shot whole = Take();
  mask.SetEnabled(true);
  for (int r = 0; r < static_cast<int>(slot.Reels.size()); ++r) {
    SCOPED_TRACE(r);
    const SDL_FRect hidden = cellBox(r, rows);
    ASSERT_GT(hidden.w * hidden.h, 100.0f);
    // The cell above the top row is drawn only without the clip.
    EXPECT_GT(Differ(clipped, whole, hidden), static_cast<int>(hidden.w * hidden.h * 0.5f)) << "the hidden cell shows";
    for (int j = 0; j < rows; ++j) {
      const SDL_FRect cell = cellBox(r, j);
      // Inside its rounded border (whose edge pixels the two ways of drawing smooth alike but not
      // to the bit) a row is drawn the same with and without the clip.
      const SDL_FRect inner{cell.x + 0.12f * cell.w, cell.y + 0.12f * cell.h, 0.76f * cell.w, 0.76f * cell.h};
      EXPECT_LT(Differ(clipped, whole, inner), static_cast<int>(inner.w * inner.h * 0.01f)) << "row " << j;
      EXPECT_GT(Distinct(clipped, cell, {SDL_Color{5, 8, 20, 255}}), static_cast<int>(cell.w * cell.h * 0.8f))
          << "row " << j << " shows its symbol";
    }
  }
  // The play's own buttons do not show over the panel, and the sea behind it is dimmed.
  for (const char* button : {"btnTradeMarket", "btnSlotGame", "btnMiniGame"}) {
    SCOPED_TRACE(button);
    const SDL_FRect box = OnScreen(Box(button), play.width, play.height);
    EXPECT_GT(play.Count(box, SdlUiRenderer::kButtonBottom, 40), static_cast<int>(box.w * box.h * 0.05f))
        << "the button shows in the play";
    EXPECT_LT(clipped.Count(box, SdlUiRenderer::kButtonBottom, 40), static_cast<int>(box.w * box.h * 0.02f))
        << "the play's button shows over the slot panel";
  }
  const SDL_Color sea = play.RowColour(5);
  const SDL_Color dimmed = clipped.RowColour(5);
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (sea.r + sea.g + sea.b) / 2) << "the sea round the cabinet";

  // While the reels run, the parts of the cells that have scrolled above or below the rows are
  // drawn only without the clip; what lies inside the window is drawn the same either way.
  ASSERT_TRUE(Click("OnButtonSpin"));
  Frames(20);
  ASSERT_TRUE(slot.InSpin);
  const Shot running = Take();
  mask.SetEnabled(false);
  const Shot spilling = Take();
  mask.SetEnabled(true);
  float outside = 0.0f;
  int differ = 0;
  for (int r = 0; r < static_cast<int>(slot.Reels.size()); ++r) {
    for (int j = 0; j <= rows; ++j) {
      const SDL_FRect cell = cellBox(r, j);
      const float above = std::clamp(window.y - cell.y, 0.0f, cell.h);
      const float below = std::clamp(cell.y + cell.h - (window.y + window.h), 0.0f, cell.h);
      for (const SDL_FRect part : {SDL_FRect{cell.x, cell.y, cell.w, above},
                                   SDL_FRect{cell.x, cell.y + cell.h - below, cell.w, below}}) {
        if (part.h < 1.0f) continue;
        outside += part.w * part.h;
        differ += Differ(running, spilling, part);
      }
    }
  }
  // The reels hold one cell more than their rows: at least a cell's worth lies outside.
  EXPECT_GT(outside, 0.5f * static_cast<float>(slot.Reels.size()) * cellBox(0, 0).w * cellBox(0, 0).h);
  EXPECT_GT(static_cast<float>(differ), 0.6f * outside) << "cells outside the window show";
  EXPECT_LT(Differ(running, spilling, window), static_cast<int>(window.w * window.h * 0.03f));
}

TEST_F(WindowLook, AtRestAfterAWinThePayingLineRunsThickFromItsMarkerThroughItsCells) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  ASSERT_TRUE(Click("onClickSlotGameOpen"));
  Frames(5);
  Zor::SlotGame& slot = *Zor::SceneSlotGame::instance->Slot.get();
  // Cherries on the first three reels, plums on the last two: the first line (the middle row)
  // pays cherry for three.
  const int cherry = 0, plum = 3;
  const std::vector<int> deck = {cherry, cherry, cherry, cherry, cherry, cherry, cherry, cherry,
                                 cherry, plum,   plum,   plum,   plum,   plum,   plum};
  ASSERT_TRUE(Click("OnButtonSpin"));
  // The engine is stepped at its fixed step here, so that the deck's draws are queued for the
  // frame that draws it.
  for (int frame = 0; slot.ActiveReel == -1 && frame < 100; ++frame) {
    if (slot.SpinAge + engine::Time::kFixedStep > 0.5f) engine.random().Script(slottest::DrawsFor(slot, deck));
    engine.Step();
  }
  ASSERT_EQ(slot.Deck, deck);
  for (int frame = 0; frame < 2000 && slot.InSpin; ++frame) engine.Step();
  ASSERT_FALSE(slot.InSpin);
  for (int frame = 0; frame < 30; ++frame) engine.Step();  // the first paying line is showing
  ASSERT_TRUE(slot.InSplashShow);
  ASSERT_FALSE(slot.gameResult.Wins.empty());
  const Shot shot = Take();
  const engine::UiPolyline& line = *slot.line.get();
  ASSERT_GT(line.color.a, 0.0f);
  const SDL_Color ink{static_cast<Uint8>(std::lround(line.color.r * 255)), static_cast<Uint8>(std::lround(line.color.g * 255)),
                      static_cast<Uint8>(std::lround(line.color.b * 255)), 255};
  // Between each two neighbouring reels the line crosses the margin as a band several pixels
  // high, in its colour.
  const std::vector<engine::Vector2> points = line.ScreenPoints();
  ASSERT_EQ(points.size(), slot.Reels.size() + 2);
  for (std::size_t r = 1; r + 1 < slot.Reels.size(); ++r) {
    SCOPED_TRACE(r);
    const float x = 0.5f * (points[r].x + points[r + 1].x);
    const float y = static_cast<float>(engine.camera().ScreenHeight()) - 0.5f * (points[r].y + points[r + 1].y);
    int high = 0;
    for (int dy = -8; dy <= 8; ++dy) high += Near(shot.At(static_cast<int>(x), static_cast<int>(y) + dy), ink, 40);
    EXPECT_GE(high, 3) << "the line is thick";
  }
  // The highlight stands round the paying line's marker and leaves its number to be read.
  const Zor::WinItem& win = slot.gameResult.Wins[static_cast<std::size_t>(slot.WinOffset)];
  engine::GameObject& marker = *slot.Markers[static_cast<std::size_t>(win.Line)].go.get();
  const engine::Rect tab = marker.GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Rect halo = slot.imgSelection->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GT(halo.width, tab.width);
  EXPECT_GT(halo.height, tab.height);
  EXPECT_LT(slot.imgSelection->gameObject().siblingIndex(), marker.siblingIndex()) << "the highlight is drawn under it";
  EXPECT_LT(slot.line->gameObject().siblingIndex(), marker.siblingIndex()) << "the line is drawn under it";
  EXPECT_GT(slot.line->gameObject().siblingIndex(), slot.Reels.back()->gameObject().siblingIndex())
      << "the line is drawn over the cells";
  const SDL_FRect number{tab.x, static_cast<float>(engine.camera().ScreenHeight()) - (tab.y + tab.height), tab.width,
                         tab.height};
  EXPECT_GT(shot.Bright(number), 5) << "the marker's number";
}

// The lucky wheel on its panel: its sectors over the panel, the pointer on the sector that a
// spin pays, and nothing of it once the panel is closed.
TEST_F(WindowLook, TheWheelTurnsInItsPanelAndStopsWithThePaidSectorUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  PlayerController::setPlayerSpin(5, false);
  Gui().onClickLuckyWheelOpen();
  engine::GameObject* wheel = At("luckywheel");
  ASSERT_NE(wheel, nullptr);
  wheel->SetLocalEulerZ(0.0f);
  Frames(2);
  EXPECT_EQ(window_->lastUiStats().sprites, 2) << "the wheel and its pointer, with the panel";

  // The wheel's disc on the screen, from its sprite.
  const float height = static_cast<float>(engine.camera().ScreenHeight());
  const engine::Vector3 c = engine.camera().WorldToScreenPoint(wheel->position());
  const engine::Vector3 edge = engine.camera().WorldToScreenPoint(
      wheel->position() + engine::Vector3{0.5f * wheel->GetComponent<engine::SpriteRenderer>()->size.x, 0.0f, 0.0f});
  const float radius = edge.x - c.x;
  const SDL_FPoint centre{c.x, height - c.y};
  ASSERT_GT(radius, 100.0f);
  const SDL_FRect panel = Box("PanelLuckyWheel");
  const SDL_FRect disc{centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius};
  EXPECT_TRUE(disc.x > panel.x && disc.y > panel.y && disc.x + disc.w < panel.x + panel.w &&
              disc.y + disc.h < panel.y + panel.h)
      << "the wheel lies inside its panel";
  const Shot open = Take();
  // Over the panel: the sectors' colours fill the disc, where the panel would show its own.
  const SDL_FRect inner{centre.x - 0.5f * radius, centre.y - 0.5f * radius, radius, radius};
  int sectors = 0;
  for (int k = 0; k < 24; ++k) sectors += open.Count(inner, SdlRenderer::SectorColor(k, 24), 6);
  EXPECT_GT(sectors, static_cast<int>(0.5f * inner.w * inner.h)) << "the wheel is drawn over its panel";
  EXPECT_LT(open.Count(inner, SdlUiRenderer::kPanelBottom, 10) + open.Count(inner, SdlUiRenderer::kPanelTop, 10),
            static_cast<int>(0.02f * inner.w * inner.h));
  // The pointer stands above the wheel's top, in its red.
  EXPECT_GT(open.Count({centre.x - 8.0f, centre.y - radius - 8.0f, 16.0f, 16.0f}, {226, 46, 46, 255}, 8), 10);

  // A spin at 3 degrees a frame from z = 0 stops in the sector of 270 to 285 degrees.
  engine.random().Script({3});
  ASSERT_TRUE(Click("OnClickSpin"));
  Frames(20);
  const Shot turning = Take();
  EXPECT_GT(wheel->localEulerZ(), 0.0f);
  EXPECT_GT(turning.Count(inner, SdlRenderer::SectorColor(0, 24), 6) + turning.Count(inner, SdlRenderer::SectorColor(1, 24), 6),
            0);
  engine.StepFrames(300);
  auto* controller = wheel->GetComponent<LuckyWheelController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_FALSE(controller->isSpinning);
  const float z = wheel->localEulerZ();
  const int sector = static_cast<int>(z / 15.0f);
  EXPECT_EQ(sector, 18);
  EXPECT_EQ(TextAt("CurrentBonusBlink"), "Bạn vừa được cộng " + std::to_string(controller->GetScore()) + " điểm!!!");
  const engine::SpriteFigure* figure = engine.resources().FindFigure("luckywheel/luckywheel");
  ASSERT_NE(figure, nullptr);
  ASSERT_EQ(figure->labels.size(), 24u);
  EXPECT_EQ(figure->labels[static_cast<std::size_t>(sector)], std::to_string(controller->GetScore()));
  const Shot stopped = Take();
  // Straight below the pointer's tip, between the rim and the labels: the paid sector's colour.
  const SDL_Color under = stopped.At(static_cast<int>(std::lround(centre.x)),
                                     static_cast<int>(std::lround(centre.y - 0.86f * radius)));
  EXPECT_TRUE(Near(under, SdlRenderer::SectorColor(sector, 24), 8))
      << int{under.r} << "," << int{under.g} << "," << int{under.b};
  for (int other : {sector - 1, sector + 1}) EXPECT_FALSE(Near(under, SdlRenderer::SectorColor(other, 24), 8)) << other;

  Gui().onClickLuckyWheelClose();
  Frames(2);
  const Shot closed = Take();
  EXPECT_EQ(window_->lastUiStats().sprites, 0);
  int left = 0;
  for (int k = 0; k < 24; ++k) left += closed.Count(inner, SdlRenderer::SectorColor(k, 24), 2);
  EXPECT_LT(left, static_cast<int>(0.05f * inner.w * inner.h)) << "the wheel is gone with its panel";
}

// A seat's power gauge fills from the bottom over a dim track, and the level badge sits on its
// plate beside the progress bar, not alone in the sea.
TEST_F(WindowLook, TheGaugeFillsFromTheBottomAndTheLevelBadgeHasItsPlate) {
  ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
  // The user's own seat: which one it is depends on how the play went before the seat was taken.
  const int seat = PlayerController::m_posShooter;
  const char* blocks[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
  ASSERT_TRUE(seat >= 0 && seat < 4);
  const std::string path = std::string(blocks[seat]) + "/Power";
  engine::GameObject* power = At(path);
  ASSERT_NE(power, nullptr);
  power->GetComponent<engine::Image>()->SetFillAmount(0.5f);
  const Shot shot = Take();
  const SDL_FRect gauge = Box(path);
  auto orange = [&](float from, float to) {
    int n = 0;
    for (int y = static_cast<int>(gauge.y + from * gauge.h); y < static_cast<int>(gauge.y + to * gauge.h); ++y) {
      for (int x = static_cast<int>(gauge.x + 2.0f); x < static_cast<int>(gauge.x + gauge.w - 2.0f); ++x) {
        const SDL_Color c = shot.At(x, y);
        if (c.r > 170 && c.g > 60 && c.g < 200 && c.b < 90) ++n;
      }
    }
    return n;
  };
  const int lower = orange(0.6f, 0.95f);
  EXPECT_GT(lower, 10) << "the filled half, at the bottom";
  EXPECT_LT(10 * orange(0.05f, 0.4f), lower) << "the empty half above it";

  const SDL_FRect badge = Around("level/donvi", 40.0f, 24.0f);
  const SDL_Color plate = SdlRenderer::PlaceholderColor(engine.resources(), "gui/levelPlaque");
  EXPECT_GT(shot.Count(badge, plate, 14), 20) << "the badge's plate round its digit";
}


// The sea's events as a player sees them, without debug names: each is a figure of its own.
class WindowSeaLooks : public WindowLook {
 protected:
  void SetUp() override {
    WindowLook::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(EnterPlayAsGuest());
    // The sea is the test's own: no herd comes meanwhile.
    for (engine::GameObject* fish : engine.FindGameObjectsWithTag("Fish")) engine.activeScene().Destroy(*fish);
    GameUpdate::Instance().m_fishArray.clear();
    GameUpdate::Instance().m_lastCreate = 1e9f;
    Constant::isUsingNewFeature = true;
  }
  // A box of w x h pixels round a world point.
  SDL_FRect AroundPoint(engine::Vector3 p, float w, float h) {
    const engine::Vector3 s = engine.camera().WorldToScreenPoint(p);
    return {s.x - 0.5f * w, static_cast<float>(engine.camera().ScreenHeight()) - s.y - 0.5f * h, w, h};
  }
  // The colour of a drawing's part, as the window draws it over nothing.
  static SDL_Color PartColour(const char* sprite, std::size_t part) {
    const engine::Color c = content::DrawnLooks::FigureOf(sprite)->parts.at(part).color;
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
  }
  FishController& StandingFish(int type, float x, float y) {
    HerdFishController herd(engine);
    auto& fish = *herd.InitFish(type)->GetComponent<FishController>();
    fish.Init(x, y, 1, 0, false, HerdFishController::HurtColor(type));
    fish.body.type = type;
    window_->Frame();
    fish.body.moving = false;
    fish.body.hp = 1000;
    return fish;
  }
  Boss_FrozenMermaidCtrl& Mermaid(float x, float y) {
    BossPort& port = engine::Ports::Get<BossPort>();
    EXPECT_TRUE(port.ready(20));
    engine::GameObject* boss = engine.Instantiate(PrefabManager::Instance().frozenmermaid);
    GameUpdate::Instance().frozenMermaid = boss->ref();
    port.start(*boss, 20);
    port.place(*boss, x, y, 1, engine::Color::White(), 20);
    Frames(2);
    auto& mermaid = *boss->GetComponent<Boss_FrozenMermaidCtrl>();
    mermaid.body.moving = false;
    return mermaid;
  }
};

TEST_F(WindowSeaLooks, TheFrozenMermaidIsNoFishAndTheDeathsBurst) {
  FishController& fish = StandingFish(16, 8.0f, 1.0f);
  Boss_FrozenMermaidCtrl& mermaid = Mermaid(1.0f, 1.0f);
  Frames(2);
  Shot shot = Take();
  EXPECT_EQ(window_->renderer().lastStats().names, 0);
  // The mermaid's skin and white hair; the fish of its number has neither.
  const SDL_Color skin = PartColour("fish/qeto_fish16", 10);
  const SDL_Color hair = PartColour("fish/qeto_fish16", 9);
  const SDL_FRect at_mermaid = AroundPoint(mermaid.gameObject().position(), 200.0f, 140.0f);
  const SDL_FRect at_fish = AroundPoint(fish.gameObject().position(), 150.0f, 100.0f);
  EXPECT_GT(shot.Count(at_mermaid, skin, 8), 150) << "the mermaid's torso and head";
  EXPECT_GT(shot.Count(at_mermaid, hair, 8), 60) << "its hair";
  EXPECT_EQ(shot.Count(at_fish, skin, 8) + shot.Count(at_fish, hair, 8), 0) << "an ordinary fish";

  // Deaths: a small fish's pale burst, a big fish's golden one, the mermaid's pale one.
  FishController& small = StandingFish(3, 0.0f, -3.0f);
  FishController& big = StandingFish(14, 6.0f, -3.5f);
  const engine::Vector3 small_at = small.gameObject().position(), big_at = big.gameObject().position();
  const engine::Vector3 mermaid_at = mermaid.gameObject().position();
  small.SetFishDie(0, 1, PlayerController::m_posShooter);
  big.SetFishDie(0, 1, PlayerController::m_posShooter);
  mermaid.SetFishDie(0, 1, PlayerController::m_posShooter, false);
  fish.DestroyMe();
  const Shot alive = shot;
  Frames(8);  // the bursts are still strong: they fade over the second half of their growth
  shot = Take();
  // Pale blue and white rings; golden ones.
  auto pale = [](const Shot& shot, const SDL_FRect& box) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(shot.height, static_cast<int>(box.y + box.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(shot.width, static_cast<int>(box.x + box.w)); ++x) {
        const SDL_Color c = shot.At(x, y);
        n += c.g > 200 && c.b > 200 ? 1 : 0;
      }
    }
    return n;
  };
  const SDL_Color golden = PartColour("effect/circleEffectForBoss", 2);
  EXPECT_GT(pale(shot, AroundPoint(small_at, 90.0f, 90.0f)), 40) << "the fish's burst";
  EXPECT_GT(shot.Count(AroundPoint(big_at, 180.0f, 180.0f), golden, 30), 80) << "the big fish's burst";
  // Over the mermaid's own white hair.
  EXPECT_GT(pale(shot, AroundPoint(mermaid_at, 90.0f, 90.0f)), pale(alive, AroundPoint(mermaid_at, 90.0f, 90.0f)) + 40)
      << "the mermaid's burst";
}

TEST_F(WindowSeaLooks, TheWealthGodTheDragonCounterAndLuckyMoneyHaveTheirOwnFigures) {
  const int seat = PlayerController::m_posShooter;
  // Lucky money flying from the sea to the seat.
  engine::GameObject* envelope = engine.Instantiate(PrefabManager::Instance().luckyMoney);
  ASSERT_NE(envelope, nullptr);
  const engine::Vector3 corner = SeatCorner::WorldPoint(seat).value_or(engine::Vector3{});
  engine::Ports::Get<LuckyMoneyPort>().initLuckyMoney(*envelope, {5.0f, 3.0f, 0.0f}, corner, seat);
  // The dragon's counter with a few taps.
  GameUpdate& play = GameUpdate::Instance();
  play.m_shooterKillDragon = seat;
  play.DragonAppear();
  Frames(3);
  Shot shot = Take();
  EXPECT_EQ(window_->renderer().lastStats().names, 0);
  const SDL_Color red = PartColour("effect/luckyMoney", 0);
  EXPECT_GT(shot.Count(AroundPoint(envelope->position(), 60.0f, 60.0f), red, 20), 300) << "the red envelope";
  engine::GameObject* counter = engine.Find("dragonScore");
  ASSERT_NE(counter, nullptr);
  const SDL_FRect plate = AroundPoint(counter->position(), 140.0f, 44.0f);
  EXPECT_GT(shot.Count(plate, PartColour("dragon/dragonScore", 4), 12), 100) << "the counter's violet plate";
  EXPECT_GT(shot.Count(plate, SdlRenderer::kLabelColor, 40), 25) << "its digits' ink";
  play.DragonDisappear();

  // The wealth god, once it has walked in.
  play.ChangeToSpecialFishDie(0, 1, seat, 1);
  Frames(205);
  shot = Take();
  engine::GameObject* god = play.thantai.get();
  ASSERT_NE(god, nullptr);
  const SDL_FRect at_god = AroundPoint(god->position(), 100.0f, 140.0f);
  EXPECT_GT(shot.Count(at_god, PartColour("thantai/thantai", 1), 20), 800) << "its red robe";
  EXPECT_GT(shot.Count(at_god, PartColour("thantai/thantai", 16), 20), 100) << "its black hat";
}

TEST_F(WindowSeaLooks, AfterAShakeTheSeaCoversTheWindowAtItsLargestOffset) {
  BackgroundController::SetShake(1.0f);
  Frames(40);  // the shake has run out; the sea keeps its last offset
  engine::GameObject* sea = engine.Find("background");
  ASSERT_NE(sea, nullptr);
  const float reach = sea->GetComponent<BackgroundController>()->shakeAmount;
  const float d = reach * 0.70710678f;
  for (const engine::Vector3 offset : {engine::Vector3{reach, 0, 0}, {-reach, 0, 0}, {0, reach, 0}, {0, -reach, 0},
                                       {d, d, 0}, {-d, -d, 0}, {d, -d, 0}, {-d, d, 0}}) {
    SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y);
    sea->SetLocalPosition(offset);
    const Shot shot = Take();
    // The window's clear colour shows nowhere along its edges, where a band would.
    const SDL_Color clear = SdlRenderer::kSeaColor;
    const float w = static_cast<float>(shot.width), h = static_cast<float>(shot.height);
    const int band = shot.Count({0, 0, 3, h}, clear, 1) + shot.Count({w - 3, 0, 3, h}, clear, 1) +
                     shot.Count({0, 0, w, 3}, clear, 1) + shot.Count({0, h - 3, w, 3}, clear, 1);
    EXPECT_EQ(band, 0);
  }
}

}  // namespace
