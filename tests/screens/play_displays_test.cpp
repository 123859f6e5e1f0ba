// The small displays of the play screen as the shipped scene builds them: the level badge on the
// VIP progress cover's plate, the seats' power gauges, the spinning cards' faces.
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/sprite_figure.h"
#include "engine/sprite_renderer.h"
#include "play/prefab_manager.h"
#include "tests/screens/play_scene_fixture.h"

namespace {

class PlayDisplays : public screentest::PlaySceneFixture {};

TEST_F(PlayDisplays, TheLevelBadgeStandsOnTheProgressCoversPlateBesideItsBar) {
  Load("demo");
  engine.StepFrames(5);
  engine::GameObject* units = engine.activeScene().Find("level/donvi");
  ASSERT_NE(units, nullptr) << "the badge is made at the play's start";
  const auto* digit = units->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(digit && digit->enabled());
  const auto* plate = Object("levelPlaque").GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(plate && plate->enabled());
  EXPECT_LT(plate->sortingOrder, digit->sortingOrder) << "the digits over their plate";
  const engine::Vector3 at = units->position();
  const engine::Vector3 middle = Object("levelPlaque").position();
  EXPECT_LT(std::abs(at.x - middle.x), 0.5f * plate->size.x - 0.2f);
  EXPECT_LT(std::abs(at.y - middle.y), 0.5f * plate->size.y);
  // The bar beside the digits on the same plate, and no target for the pointer (a press there
  // fires the cannon).
  const auto* bar = Object("VipProgress").GetComponent<engine::Image>();
  EXPECT_FALSE(bar->raycastTarget);
  EXPECT_GT(Object("VipProgress").position().x - 1.2f, at.x + 0.2f);
}

TEST_F(PlayDisplays, ThePowerGaugesFillFromTheBottom) {
  Load();
  for (const char* block : {"DownLeft", "DownRight", "TopLeft", "TopRight"}) {
    SCOPED_TRACE(block);
    engine::GameObject* power = Object(block).Find("Power");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetComponent<engine::Image>()->fillMethod, engine::Image::FillMethod::Vertical);
  }
}

// Each seat's row, outward from the cannon towards the screen's middle: the cannon's button on that
// side (up on the left seats, down on the right ones), the power
// gauge, the balance's plaque, each clear of the one before by a small gap (about 4 pixels).
TEST_F(PlayDisplays, ThePowerGaugeStandsBetweenTheCannonsButtonAndThePlaqueClearOfBoth) {
  Load();
  engine.StepFrames(5);
  constexpr float kPixel = 16.0f / 560.0f;  // world units a pixel of the 960 x 560 screen
  for (const char* block : {"DownLeft", "DownRight", "TopLeft", "TopRight"}) {
    SCOPED_TRACE(block);
    engine::GameObject& seat = Object(block);
    engine::GameObject* power = seat.Find("Power");
    // Distances outward from the cannon, towards the screen's middle.
    const float out = seat.position().x < 0.0f ? 1.0f : -1.0f;
    engine::GameObject* button = seat.Find(out > 0.0f ? "gunBar/btnCannonUp" : "gunBar/btnCannonDown");
    engine::GameObject* plaque = seat.Find("gunBar/txtScore/plaque");
    ASSERT_TRUE(power && button && plaque);
    const auto along = [&](const engine::GameObject& o) { return out * (o.position().x - seat.position().x); };
    const float gaugeHalf = 0.5f * power->GetComponent<engine::RectTransform>()->width;
    const float buttonHalf = 0.5f * button->GetComponent<engine::RectTransform>()->width;
    const float plaqueHalf = 0.5f * plaque->GetComponent<engine::SpriteRenderer>()->size.x;
    const float buttonToGauge = (along(*power) - gaugeHalf) - (along(*button) + buttonHalf);
    const float gaugeToPlaque = (along(*plaque) - plaqueHalf) - (along(*power) + gaugeHalf);
    EXPECT_GE(buttonToGauge, 3.0f * kPixel);
    EXPECT_LE(buttonToGauge, 8.0f * kPixel);
    EXPECT_GE(gaugeToPlaque, 3.0f * kPixel);
    EXPECT_LE(gaugeToPlaque, 8.0f * kPixel);
  }
}

TEST_F(PlayDisplays, EverySpinningCardHasAFaceOfItsOwn) {
  Load();
  const auto& cards = PrefabManager::Instance().CardSprite;
  ASSERT_FALSE(cards.empty());
  std::vector<std::string> marks;
  for (const std::string& card : cards) {
    SCOPED_TRACE(card);
    const engine::SpriteFigure* figure = engine.resources().FindFigure(card);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->kind, engine::SpriteFigure::Kind::Tile);
    ASSERT_FALSE(figure->labels.empty());
    EXPECT_FALSE(figure->labels.front().empty());
    for (const std::string& sprite : cards) {
      if (sprite != card) {
        EXPECT_FALSE(engine.resources().FindFigure(sprite)->color == figure->color) << sprite;
      }
    }
  }
}

}  // namespace
