/*
 * Checks that the store keys figures by their exact path: a lookup yields a pointer or null, and
 * registering under a path already in use replaces the whole figure.
 */
#include <gtest/gtest.h>

#include "engine/resources.h"
#include "engine/sprite_figure.h"

namespace {

TEST(SpriteFigures, ARegisteredFigureIsFoundByItsPathAndReplacedByTheNextOne) {
  engine::Resources resources;
  EXPECT_EQ(resources.FindFigure("wheel/disc"), nullptr);
  EXPECT_FALSE(resources.HasSprite("wheel/disc"));
  resources.RegisterFigure("wheel/disc", {engine::SpriteFigure::Kind::SectorWheel, {"1", "2", "3"}, {}});
  ASSERT_NE(resources.FindFigure("wheel/disc"), nullptr);
  EXPECT_EQ(resources.FindFigure("wheel/disc")->labels.size(), 3u);
  EXPECT_TRUE(resources.HasSprite("wheel/disc")) << "a figure is a sprite of the store";
  // One letter short finds nothing, so a lookup needs the whole key.
  EXPECT_EQ(resources.FindFigure("wheel/dis"), nullptr);
  EXPECT_EQ(resources.FindFigure(""), nullptr);

  // This figure has no labels, so the empty list below shows that nothing of the first one is
  // merged in.
  resources.RegisterFigure("wheel/disc", {engine::SpriteFigure::Kind::Pointer, {}, engine::Color::Black()});
  ASSERT_NE(resources.FindFigure("wheel/disc"), nullptr);
  EXPECT_EQ(resources.FindFigure("wheel/disc")->kind, engine::SpriteFigure::Kind::Pointer);
  EXPECT_TRUE(resources.FindFigure("wheel/disc")->labels.empty());
}

}  // namespace
