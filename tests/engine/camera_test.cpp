/*
 * Checks the conversion between screen pixels and world points for an orthographic camera, and how
 * its setters treat unusable values. Most conversion tests build a camera from each entry of a
 * shared screen table, then compare results with positions worked out from half height, aspect and
 * camera position. The guard tests feed bad sizes and require that later conversions stay finite.
 */
#include "engine/camera.h"

#include "engine/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::Camera;
using engine::Vector3;

// The tolerance is absolute and applies to each axis on its own; a tolerance of 0 demands exact
// equality.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Screen {
  int width, height;
  float halfHeight;
  Vector3 position;
};

// The game's 960 x 560 screen and a 16:9 one, each at the origin and moved away from it.
const std::vector<Screen> kScreens = {
    {960, 560, 5.0f, {0.0f, 0.0f, -10.0f}},
    {960, 560, 3.2f, {1.5f, -2.0f, -10.0f}},
    {1920, 1080, 5.0f, {0.0f, 0.0f, -10.0f}},
    {1280, 720, 7.5f, {-4.0f, 6.0f, -20.0f}},
};

Camera Make(const Screen& s) {
  Camera c;
  c.SetScreenSize(s.width, s.height);
  c.SetOrthographicSize(s.halfHeight);
  c.SetPosition(s.position);
  return c;
}

TEST(CameraSettings, DefaultsAndAspect) {
  Camera c;
  EXPECT_EQ(c.ScreenWidth(), 960);
  EXPECT_EQ(c.ScreenHeight(), 560);
  EXPECT_FLOAT_EQ(c.OrthographicSize(), 5.0f);
  ExpectNear(c.Position(), {0.0f, 0.0f, -10.0f}, 0.0f);
  EXPECT_FLOAT_EQ(c.Aspect(), 960.0f / 560.0f);
  c.SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(c.Aspect(), 16.0f / 9.0f);
}

TEST(CameraConversion, ScreenCentreIsTheCameraPosition) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    const Camera c = Make(s);
    const Vector3 w = c.ScreenToWorldPoint({s.width / 2.0f, s.height / 2.0f, 0.0f});
    ExpectNear(w, s.position);
    // screen.z is a distance in front of the camera
    EXPECT_FLOAT_EQ(c.ScreenToWorldPoint({0.0f, 0.0f, 10.0f}).z, s.position.z + 10.0f);
    // The camera's own position lies at distance 0 in front of it, hence the zero in z.
    ExpectNear(c.WorldToScreenPoint(s.position), {s.width / 2.0f, s.height / 2.0f, 0.0f});
  }
}

TEST(CameraConversion, CornersAreTheHalfExtents) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " half " << s.halfHeight);
    const Camera c = Make(s);
    const float hh = s.halfHeight;
    // Half width is half height times aspect. For 1280 x 720 with half height 7.5 it is 13.33, so
    // with the camera at x = -4 the left edge lies at -17.33.
    const float hw = s.halfHeight * static_cast<float>(s.width) / static_cast<float>(s.height);
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    const Vector3 p = s.position;
    struct Corner {
      Vector3 screen, world;
    };
    // Origin bottom-left, y up.
    const Corner corners[] = {
        {{0.0f, 0.0f, 0.0f}, {p.x - hw, p.y - hh, p.z}},
        {{w, 0.0f, 0.0f}, {p.x + hw, p.y - hh, p.z}},
        {{0.0f, h, 0.0f}, {p.x - hw, p.y + hh, p.z}},
        {{w, h, 0.0f}, {p.x + hw, p.y + hh, p.z}},
    };
    for (const Corner& k : corners) {
      ExpectNear(c.ScreenToWorldPoint(k.screen), k.world);
      // The tolerance is wider because this result is in pixels: at 1080 pixels over 10 units, a
      // world error grows 108 times.
      ExpectNear(c.WorldToScreenPoint(k.world), k.screen, 1e-3f);
    }
  }
  // The game's screen in figures: 5 * 960 / 560 = 8.5714...
  const Camera game;
  ExpectNear(game.ScreenToWorldPoint({960.0f, 560.0f, 0.0f}), {60.0f / 7.0f, 5.0f, -10.0f});
}

TEST(CameraConversion, RoundTripsBothWays) {
  const std::vector<Vector3> worlds = {
      {0.0f, 0.0f, 0.0f}, {3.25f, -1.5f, 2.0f}, {-12.0f, 40.0f, -3.0f}, {100.0f, -100.0f, 0.0f}};
  // The last point lies outside every screen in the table, so conversion must not clamp to the
  // visible area.
  const std::vector<Vector3> screens = {
      {0.0f, 0.0f, 10.0f}, {123.0f, 456.0f, 0.0f}, {-50.0f, 2000.0f, 5.0f}};
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    const Camera c = Make(s);
    for (const Vector3& w : worlds) {
      const Vector3 screen = c.WorldToScreenPoint(w);
      EXPECT_FLOAT_EQ(screen.z, w.z - s.position.z);
      ExpectNear(c.ScreenToWorldPoint(screen), w);
    }
    for (const Vector3& p : screens) ExpectNear(c.WorldToScreenPoint(c.ScreenToWorldPoint(p)), p, 1e-3f);
  }
}

TEST(CameraGuards, ZeroOrNegativeScreenSizeIsTakenAsOnePixel) {
  // Each side is bad alone and together with the other, since height divides in the aspect and
  // both sides divide in the conversions.
  const int sizes[][2] = {{0, 0}, {0, 560}, {960, 0}, {-5, -7}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
    Camera c;
    c.SetScreenSize(size[0], size[1]);
    EXPECT_GE(c.ScreenWidth(), 1);
    EXPECT_GE(c.ScreenHeight(), 1);
    EXPECT_TRUE(std::isfinite(c.Aspect()));
    // On a one-pixel side, 0.5 is the centre.
    const Vector3 w = c.ScreenToWorldPoint({0.5f, 0.5f, 0.0f});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
    const Vector3 p = c.WorldToScreenPoint({1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

TEST(CameraGuards, OrthographicSizeMustBePositive) {
  // NaN makes every ordered comparison false and infinity is greater than zero, so a plain test
  // for size <= 0 would let both through.
  const float bad[] = {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
  for (float size : bad) {
    SCOPED_TRACE(testing::Message() << size);
    Camera c;
    // 2 differs from the default 5, so the later check tells keeping the last good value from
    // falling back to the default.
    c.SetOrthographicSize(2.0f);
    // Capture starts after the valid call, so the message found can only come from the bad one.
    engine::LogCapture log;
    c.SetOrthographicSize(size);
    EXPECT_TRUE(log.contains("orthographic size"));
    EXPECT_FLOAT_EQ(c.OrthographicSize(), 2.0f);
    const Vector3 p = c.WorldToScreenPoint({1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

}  // namespace
