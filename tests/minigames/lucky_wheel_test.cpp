/*
 * Checks the lucky wheel from three sides: the table from angle to prize, a whole spin played
 * through the shipped scene, and the drawing of the wheel and its pointer. The played tests share
 * one path: set the spins and the score, open the panel, script the start speed, click the spin
 * button and step frames until the wheel rests. Only then are the prize, the texts and the buttons
 * read. The start angle is set before the click where a known prize is wanted, because the stop
 * depends on the angle and the speed together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite_figure.h"
#include "engine/sprite_renderer.h"
#include "minigames/lucky_wheel_controller.h"
#include "screens/gui_controller.h"
#include "tests/minigames/mini_game_scene.h"

namespace {

TEST(LuckyWheelSectors, ThePrizeOfAnAngleWithItsBoundaries) {
  struct Case {
    float angle;
    std::int32_t prize;
  };
  // Sectors are 15 degrees wide and own their lower edge but not their upper one: 14.99 still pays
  // 450, while 15.0 already pays 100. Angles outside 0 up to but not including 360, and NaN, give
  // 0.
  const Case cases[] = {
      {0.0f, 450},   {14.99f, 450}, {15.0f, 100},  {60.0f, LuckyWheelController::kOneSpin},
      {150.0f, LuckyWheelController::kNothing},    {164.99f, LuckyWheelController::kNothing},
      {165.0f, 5000}, {240.0f, LuckyWheelController::kTwoSpins}, {274.5f, 350}, {286.0f, 200},
      {197.5f, 250},  {330.0f, LuckyWheelController::kThreeSpins}, {359.99f, 950},
      {360.0f, 0},    {-0.01f, 0},    {std::nanf(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(LuckyWheelController::ScoreOfAngle(c.angle), c.prize);
  }
}

class LuckyWheel : public MiniGameScene {
 protected:
  // The look-up includes inactive objects, so the controller is found while the panel is closed
  // too.
  LuckyWheelController& Wheel() { return *Object("luckywheel")->GetComponent<LuckyWheelController>(); }
  // A failed ASSERT leaves only this method, so the calling test runs on after it.
  void Open() { ASSERT_TRUE(Click("btnLuckyWheel")); }
  // A spin whose start speed is v0 degrees a frame.
  bool Spin(int v0) {
    // The scripted value must be queued before the click, which draws it as the start speed. If
    // the click is refused, the value stays queued for whatever draws next.
    engine.random().Script({v0});
    return Click("btnSpinWheel");
  }
};

// The stop angle is the start less the turn, wrapped into 0 to 360: for v0 = 3 that is 0 - 445.5 +
// 720 = 274.5, in the sector from 270 to 285, which pays 350.
TEST_F(LuckyWheel, TheStartSpeedGivesTheStopSectorAndItsPrize) {
  struct Case {
    int v0;
    int frames;
    float stop;
    std::int32_t points;
  };
  // From z = 0 the wheel turns 445.5, 794 or 1242.5 degrees back over 100 x v0 frames.
  const Case cases[] = {{3, 300, 274.5f, 350}, {4, 400, 286.0f, 200}, {5, 500, 197.5f, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v0);
    FreshWorld();
    PlayerController::setPlayerSpin(5, false);
    Constant::SetScoreUser(1000);
    // Cleared for each case, so that the wheel's entry read below holds this spin's points alone
    // and not a sum over the cases.
    Constant::tally = {};
    Open();
    EXPECT_TRUE(ButtonOf("btnSpinWheel").interactable);
    EXPECT_EQ(TextOf("CurrentBonusBlink"), "Mời bạn quay thưởng!");
    Object("luckywheel")->SetLocalEulerZ(0.0f);
    ASSERT_TRUE(Spin(c.v0));
    // The spin is taken at the press, not when the wheel stops.
    EXPECT_EQ(PlayerController::getPlayerSpin(), 4);
    EXPECT_EQ(TextOf("CurrentSpin"), "Lượt quay: 4");
    EXPECT_FALSE(ButtonOf("btnSpinWheel").interactable) << "both buttons are off while it turns";
    EXPECT_FALSE(ButtonOf("btnLuckyWheelClose").interactable);
    // The refused press leaves its 3 in the script, so the loop below draws until the queue is
    // empty and no later draw receives it.
    EXPECT_FALSE(Spin(3)) << "a second press while it turns";
    while (engine.random().ScriptedLeft() > 0) engine.random().Range(0, 1);

    // Ten frames short of the nominal end the wheel must still turn and nothing may be paid yet.
    // The 20 frames after that pass the end by ten, so the exact last frame does not matter.
    engine.StepFrames(c.frames - 10);
    EXPECT_TRUE(Wheel().isSpinning);
    EXPECT_EQ(UserSeatScore(), 1000);
    engine.StepFrames(20);
    EXPECT_FALSE(Wheel().isSpinning);
    // A float step of slack: the last speed lands within an ulp of 0.
    EXPECT_NEAR(Object("luckywheel")->localEulerZ(), c.stop, 0.05f);
    EXPECT_EQ(UserSeatScore(), 1000 + c.points);
    EXPECT_EQ(PlayerController::getPlayerScore(), 1000 + c.points);
    EXPECT_EQ(TextOf("CurrentBonusBlink"), "Bạn vừa được cộng " + std::to_string(c.points) + " điểm!!!");
    EXPECT_EQ(TextOf("CurrentScore"), "Số điểm hiện tại: " + std::to_string(1000 + c.points));
    EXPECT_EQ(OtherOf("wheel"), c.points);
    EXPECT_EQ(Constant::tally.won, 0) << "the wheel's points are no kill's";
    EXPECT_TRUE(ButtonOf("btnSpinWheel").interactable);
    EXPECT_TRUE(ButtonOf("btnLuckyWheelClose").interactable);
  }
}

TEST_F(LuckyWheel, TwoExtraSpinsWithNoneLeftTurnTheSpinButtonOnAgain) {
  // One spin only, so the press brings the count to 0 and the button can come back on only through
  // the prize.
  PlayerController::setPlayerSpin(1, false);
  Open();
  // 240 - 255 pays two spins: start where a v0 = 3 spin ends there (445.5 degrees back).
  Object("luckywheel")->SetLocalEulerZ(std::fmod(247.0f + 445.5f, 360.0f));
  ASSERT_TRUE(Spin(3));
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);
  engine.StepFrames(310);
  // The count goes from 0 to 2: the prize adds spins and no points.
  EXPECT_EQ(PlayerController::getPlayerSpin(), 2);
  EXPECT_EQ(TextOf("CurrentBonusBlink"), "Bạn được cộng thêm 2 lần quay.");
  EXPECT_EQ(TextOf("CurrentSpin"), "Lượt quay: 2");
  EXPECT_TRUE(ButtonOf("btnSpinWheel").interactable);
}

TEST_F(LuckyWheel, ASpinWithNoSpinsLeftIsRefusedWhateverTheButtonShows) {
  PlayerController::setPlayerSpin(0, false);
  Constant::SetScoreUser(1000);
  Open();
  EXPECT_FALSE(ButtonOf("btnSpinWheel").interactable);
  ButtonOf("btnSpinWheel").interactable = true;  // a button left on by mistake
  const float before = Object("luckywheel")->localEulerZ();
  // The result is left unchecked, because the button was forced on and may take the click. The
  // refusal has to come from behind the button and is read from the state below.
  Spin(5);
  while (engine.random().ScriptedLeft() > 0) engine.random().Range(0, 1);
  // Longer than the 500 frames a v0 = 5 spin takes, so a turn started wrongly would have ended by
  // now, 162.5 degrees away from its start and with a spin used up.
  engine.StepFrames(600);
  EXPECT_FALSE(Wheel().isSpinning);
  EXPECT_FLOAT_EQ(Object("luckywheel")->localEulerZ(), before);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);
  EXPECT_EQ(UserSeatScore(), 1000);
  // The refused press also turns the button off again, after the test had switched it on.
  EXPECT_FALSE(ButtonOf("btnSpinWheel").interactable);
}

}  // namespace

namespace {

// The wheel as the shipped scene lays it out: a figure of its 24 prizes, drawn with its panel.
TEST_F(LuckyWheel, TheWheelsFigureReadsEachSectorsPrizeAndThePointerStandsOnItsTop) {
  const engine::SpriteFigure* figure = engine.resources().FindFigure("luckywheel/luckywheel");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->kind, engine::SpriteFigure::Kind::SectorWheel);
  // Must stop the test on a mismatch, since the loop below indexes all 24 labels.
  ASSERT_EQ(figure->labels.size(), 24u);
  for (int k = 0; k < 24; ++k) {
    SCOPED_TRACE(k);
    // The middle of sector k, well away from its edges: k = 4 gives 67.5, inside the one-spin
    // sector from 60 to 75.
    const std::int32_t prize = LuckyWheelController::ScoreOfAngle(15.0f * static_cast<float>(k) + 7.5f);
    const std::string& label = figure->labels[static_cast<std::size_t>(k)];
    if (prize > 0) {
      EXPECT_EQ(label, std::to_string(prize));
    } else {
      // Outcomes that are not points have no positive value. A label for extra spins has its digit
      // at index 1, right after the plus sign, and the label for a lost turn has no digit at all.
      EXPECT_EQ(label.find_first_of("0123456789"), prize == LuckyWheelController::kNothing ? std::string::npos : 1u);
    }
  }
  EXPECT_EQ(figure->labels[0], "450") << "the sector of 0 to 15 degrees comes first";
  EXPECT_EQ(figure->labels[4], "+1\nlượt");
  EXPECT_EQ(figure->labels[10], "Mất\nlượt");
  EXPECT_EQ(figure->labels[16], "+2\nlượt");
  EXPECT_EQ(figure->labels[22], "+3\nlượt");
  const engine::SpriteFigure* pointer = engine.resources().FindFigure("luckywheel/anchorLuckWheel");
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->kind, engine::SpriteFigure::Kind::Pointer);

  // The pointer's tip (the middle of its bottom edge) lies just inside the wheel's top.
  engine::GameObject* wheel = Object("luckywheel");
  engine::GameObject* anchor = Object("anchorLuckWheel");
  ASSERT_TRUE(wheel && anchor);
  const auto& disc = *wheel->GetComponent<engine::SpriteRenderer>();
  const auto& arrow = *anchor->GetComponent<engine::SpriteRenderer>();
  const float radius = 0.5f * disc.size.x;
  EXPECT_FLOAT_EQ(disc.size.x, disc.size.y);
  // Half the arrow's height below its position, which takes the position as the sprite's centre
  // and the arrow as upright.
  const engine::Vector3 tip = anchor->position() - engine::Vector3{0.0f, 0.5f * arrow.size.y, 0.0f};
  EXPECT_NEAR(tip.x, wheel->position().x, 1e-4f);
  EXPECT_GT(tip.y, wheel->position().y + 0.85f * radius);
  EXPECT_LT(tip.y, wheel->position().y + radius);
  EXPECT_GT(arrow.sortingOrder, disc.sortingOrder) << "the pointer over the wheel";
}

TEST_F(LuckyWheel, TheWheelAndItsPointerAreDrawnWithTheirPanelNotWithTheSea) {
  engine::GameObject* panel = Object("PanelLuckyWheel");
  ASSERT_NE(panel, nullptr);
  Open();
  engine.Step();
  std::vector<const engine::SpriteRenderer*> withInterface;
  // The call returns the sprites of the world and fills the second list with those drawn along
  // with the interface. Each of the two sprites must be once in the second and never in the first.
  const std::vector<engine::sdl::DrawItem> world = engine::sdl::SdlRenderer::CollectDrawList(engine, &withInterface);
  for (const char* name : {"luckywheel", "anchorLuckWheel"}) {
    SCOPED_TRACE(name);
    const auto* sprite = Object(name)->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sprite->enabled()) << "the panel's opening shows it";
    EXPECT_EQ(sprite->interfaceElement.get(), panel);
    EXPECT_EQ(std::count(withInterface.begin(), withInterface.end(), sprite), 1);
    for (const engine::sdl::DrawItem& item : world) EXPECT_NE(item.component, sprite);
  }
  // The turn goes on while the panel is away, and the pay with it.
  PlayerController::setPlayerSpin(2, false);
  Constant::SetScoreUser(0);
  Object("luckywheel")->SetLocalEulerZ(0.0f);
  engine.random().Script({3});
  ASSERT_TRUE(Click("btnSpinWheel"));
  // Closed right after the press, with the whole turn still to come.
  GuiController::closeAllGui();
  EXPECT_FALSE(panel->activeSelf());
  engine.StepFrames(310);
  EXPECT_FALSE(Wheel().isSpinning);
  // The score began at 0 and the angle at 0, so a v0 = 3 spin leaves exactly its 350 points.
  EXPECT_EQ(UserSeatScore(), 350);
}

// The wheel and its pointer are sprites of the play field placed from their panel's rectangle on
// the screen: in a window of any shape the wheel's centre stands on the panel's middle line a
// little below its middle, the wheel stays round and inside the panel, and the pointer's tip stays
// on the wheel's top.
TEST_F(LuckyWheel, TheWheelStaysInTheMiddleOfItsPanelInAWindowOfAnyShape) {
  struct Case {
    int width;
    int height;
  };
  const Case cases[] = {{960, 560}, {1280, 800}, {1600, 560}, {700, 900}};
  engine::GameObject* wheel = Object("luckywheel");
  engine::GameObject* anchor = Object("anchorLuckWheel");
  ASSERT_TRUE(wheel && anchor);
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.camera().SetScreenSize(c.width, c.height);
    // The wheel is placed from the panel's rectangle while frames run, so measuring straight after
    // the resize could read the old layout.
    engine.StepFrames(30);
    const engine::Camera& camera = engine.camera();
    const engine::Rect panel = Object("PanelLuckyWheel")->GetComponent<engine::RectTransform>()->ScreenRect();
    // World units a pixel, as the camera shows them (its stage keeps the world's scale uniform).
    const float upp = camera.ScreenToWorldPoint({1.0f, 0.0f, 0.0f}).x - camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
    const auto& disc = *wheel->GetComponent<engine::SpriteRenderer>();
    const auto& arrow = *anchor->GetComponent<engine::SpriteRenderer>();
    const engine::Vector3 centre = camera.WorldToScreenPoint(wheel->position());
    // The sprite's size is in world units; dividing by world units a pixel makes it comparable
    // with the panel's rectangle.
    const float radius = 0.5f * disc.size.x / upp;
    EXPECT_NEAR(centre.x, panel.center().x, 0.5f) << "on the panel's middle line";
    // Pixels per panel unit: the panel's smaller scale, which keeps the wheel round.
    const float scale = std::min(panel.width / 700.0f, panel.height / 520.0f);
    // Screen y grows upwards here, so a wheel below the middle has the smaller y. A panel of 350
    // by 520 pixels would have scale min(0.5, 1) = 0.5, putting the wheel 11 pixels down and
    // making it 165 across.
    EXPECT_NEAR(panel.center().y - centre.y, 22.0f * scale, 0.5f) << "a little below the middle";
    EXPECT_FLOAT_EQ(disc.size.x, disc.size.y) << "round";
    EXPECT_LE(2.0f * radius, std::min(panel.width, panel.height) + 0.5f) << "inside the panel";
    EXPECT_NEAR(2.0f * radius, 330.0f * scale, 0.5f) << "and as large as the panel allows";
    const engine::Vector3 tip =
        camera.WorldToScreenPoint(anchor->position() - engine::Vector3{0.0f, 0.5f * arrow.size.y, 0.0f});
    EXPECT_NEAR(tip.x, centre.x, 0.5f);
    EXPECT_GT(tip.y, centre.y + 0.85f * radius);
    EXPECT_LT(tip.y, centre.y + radius);
  }
}

}  // namespace
