/*
 * Checks how engine::Resources answers a figure lookup by path, either from a figure registered
 * under that path or from one that a folder's maker builds on demand. Each test fills a fresh
 * store and reads it back through FindFigure, where nullptr means no figure. The folder tests
 * depend on state kept between lookups: a maker's answer is remembered, so the order of lookups
 * matters, and an equal pointer shows that the same stored object came back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/resources.h"
#include "engine/sprite_figure.h"

namespace {

TEST(SpriteFigures, ARegisteredFigureIsFoundByItsPathAndReplacedByTheNextOne) {
  engine::Resources resources;
  EXPECT_EQ(resources.FindFigure("wheel/disc"), nullptr);
  EXPECT_FALSE(resources.HasSprite("wheel/disc"));
  resources.RegisterFigure("wheel/disc", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::SectorWheel, {"1", "2", "3"}, {}));
  ASSERT_NE(resources.FindFigure("wheel/disc"), nullptr);
  EXPECT_EQ(resources.FindFigure("wheel/disc")->labels.size(), 3u);
  EXPECT_TRUE(resources.HasSprite("wheel/disc")) << "a figure is a sprite of the store";
  // One character short of the registered path, then no characters at all: neither matches, so a
  // registered path is compared whole.
  EXPECT_EQ(resources.FindFigure("wheel/dis"), nullptr);
  EXPECT_EQ(resources.FindFigure(""), nullptr);

  resources.RegisterFigure("wheel/disc", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Pointer, {}, engine::Color::Black()));
  ASSERT_NE(resources.FindFigure("wheel/disc"), nullptr);
  EXPECT_EQ(resources.FindFigure("wheel/disc")->kind, engine::SpriteFigure::Kind::Pointer);
  // Three labels before and none now: the second registration replaces the whole figure and merges
  // nothing from the first.
  EXPECT_TRUE(resources.FindFigure("wheel/disc")->labels.empty());
}

// A folder's maker gives the figures of the paths under it that have none of their own, once per
// path; the longest folder that holds a path makes it; the folder's sprites are not registered.
TEST(SpriteFigures, AFoldersMakerGivesTheFiguresOfItsPathsWithoutOneOfTheirOwn) {
  engine::Resources resources;
  int made = 0;
  resources.RegisterFigureFolder("sea/", [&made](std::string_view path) -> std::optional<engine::SpriteFigure> {
    ++made;
    if (path == "sea/none") return std::nullopt;
    engine::SpriteFigure figure;
    figure.kind = engine::SpriteFigure::Kind::Plain;
    figure.label = std::string(path);
    return figure;
  });
  // The path sea/deep/x also begins with sea/, so a Coin there tells this maker's answer from the
  // outer one's, which would be Plain.
  resources.RegisterFigureFolder("sea/deep/", [](std::string_view) -> std::optional<engine::SpriteFigure> {
    engine::SpriteFigure figure;
    figure.kind = engine::SpriteFigure::Kind::Coin;
    return figure;
  });
  resources.RegisterFigure("sea/own", engine::SpriteFigure::Of(engine::SpriteFigure::Kind::Tile, {"A"}, {}));

  const engine::SpriteFigure* fish = resources.FindFigure("sea/fish");
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->label, "sea/fish");
  EXPECT_EQ(resources.FindFigure("sea/fish"), fish) << "made once, kept";
  EXPECT_EQ(made, 1);
  EXPECT_EQ(resources.FindFigure("sea/none"), nullptr);
  EXPECT_EQ(resources.FindFigure("sea/none"), nullptr);
  // Looking up sea/fish took the count to 1 and the first sea/none took it to 2; the second
  // sea/none leaves it there, so the nullopt was remembered.
  EXPECT_EQ(made, 2) << "no figure is kept too";
  ASSERT_NE(resources.FindFigure("sea/deep/x"), nullptr);
  EXPECT_EQ(resources.FindFigure("sea/deep/x")->kind, engine::SpriteFigure::Kind::Coin);
  ASSERT_NE(resources.FindFigure("sea/own"), nullptr);
  EXPECT_EQ(resources.FindFigure("sea/own")->kind, engine::SpriteFigure::Kind::Tile) << "a path's own figure first";
  EXPECT_EQ(resources.FindFigure("land/fish"), nullptr);
  EXPECT_EQ(resources.FindFigure("sea"), nullptr) << "not under the folder";
  EXPECT_FALSE(resources.HasSprite("sea/fish")) << "a folder registers no sprite";

  const std::uint64_t version = resources.figuresVersion();
  resources.RegisterFigureFolder("land/", [](std::string_view) { return std::optional<engine::SpriteFigure>{}; });
  EXPECT_NE(resources.figuresVersion(), version) << "what was found may have gone";
}

// Past kMaxMadeFigures paths a new one gets no figure, and what was found before stays.
TEST(SpriteFigures, TheFiguresMadeFromFoldersAreBounded) {
  engine::Resources resources;
  resources.RegisterFigureFolder("n/", [](std::string_view) { return std::optional<engine::SpriteFigure>{engine::SpriteFigure{}}; });
  const engine::SpriteFigure* first = resources.FindFigure("n/0");
  ASSERT_NE(first, nullptr);
  // Starts at 1 because n/0 already holds one of the kMaxMadeFigures places. The last pass takes
  // the final place, which leaves none for n/past.
  for (std::size_t i = 1; i < engine::Resources::kMaxMadeFigures; ++i) {
    ASSERT_NE(resources.FindFigure("n/" + std::to_string(i)), nullptr) << i;
  }
  EXPECT_EQ(resources.FindFigure("n/past"), nullptr);
  // The same pointer as at the start: filling the store up to its bound neither moved nor rebuilt
  // the first figure.
  EXPECT_EQ(resources.FindFigure("n/0"), first);
}

}  // namespace
