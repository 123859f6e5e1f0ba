/*
 * Checks how names tied to a list of scenes resolve to objects, and what reaches the log when they
 * don't. The fixture registers two small scenes and loads "Sea"; the tests build names on the
 * stack, look them up in the active scene or below a parent, and compare the returned pointers and
 * the captured log text. A miss is logged when the name lists the active scene, and repeated
 * misses in one engine give a single line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/wired_name.h"
#include "engine/wired_names.h"
#include "tests/support/test_world.h"

namespace {

class WiredNameTest : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    engine.resources().RegisterScene("Sea", [](engine::Scene& scene) {
      engine::GameObject& panel = scene.CreateObject("Panel");
      scene.CreateObject("Text", &scene.CreateObject("Body", &panel));
      scene.CreateObject("Hidden").SetActive(false);
    });
    engine.resources().RegisterScene("Shore", [](engine::Scene& scene) { scene.CreateObject("Panel"); });
    ASSERT_TRUE(engine.LoadScene("Sea"));
  }

  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(WiredNameTest, AMissingObjectIsReportedOnceNamingItsNameAndScene) {
  const engine::WiredName missing{{"Sea"}, "PanelRenamed"};
  engine::LogCapture log;
  // Three rounds of three different lookups make nine misses, which must all share one report.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(missing.In(engine.activeScene()), nullptr);
    EXPECT_FALSE(missing.RefIn(engine.activeScene()));
    EXPECT_EQ(missing.Active(engine), nullptr);
  }
  EXPECT_EQ(Count(log.text(), "\"PanelRenamed\" in \"Sea\""), 1u) << log.text();
}

TEST_F(WiredNameTest, FoundObjectsKeepTheEnginesRulesAndReportNothing) {
  const engine::WiredName panel{{"Sea"}, "Panel"};
  const engine::WiredName text{{"Sea"}, "Panel/Body/Text"};
  const engine::WiredName hidden{{"Sea"}, "Hidden"};
  // The middle argument names the parent and the path is relative to it, so this reaches the same
  // object as "Panel/Body/Text".
  const engine::WiredName below{{"Sea"}, {"Panel"}, "Body/Text"};
  engine::LogCapture log;
  ASSERT_NE(panel.In(engine.activeScene()), nullptr);
  EXPECT_EQ(text.In(engine.activeScene()), panel.In(engine.activeScene())->Find("Body/Text"));
  EXPECT_NE(hidden.In(engine.activeScene()), nullptr) << "In finds inactive objects";
  EXPECT_EQ(hidden.Active(engine), nullptr) << "Active finds active objects only";
  EXPECT_EQ(below.Below(*panel.In(engine.activeScene())), text.In(engine.activeScene()));
  EXPECT_EQ(log.text(), "") << "an inactive object is there: nothing is missing";
}

TEST_F(WiredNameTest, AChildMissingBelowItsParentIsReportedWithTheParent) {
  const engine::WiredName label{{"Sea"}, {"Panel"}, "Body/Label"};
  engine::LogCapture log;
  EXPECT_EQ(label.Below(*engine.activeScene().FindIncludingInactive("Panel")), nullptr);
  EXPECT_TRUE(log.contains("\"Body/Label\" under \"Panel\" in \"Sea\"")) << log.text();
}

TEST_F(WiredNameTest, ASceneThatDoesNotHoldTheNameLooksItUpInSilence) {
  const engine::WiredName seaOnly{{"Sea"}, "Hidden"};
  ASSERT_TRUE(engine.LoadScene("Shore"));
  engine::LogCapture log;
  EXPECT_EQ(seaOnly.In(engine.activeScene()), nullptr);
  EXPECT_EQ(seaOnly.Active(engine), nullptr);
  EXPECT_EQ(log.text(), "");
}

TEST_F(WiredNameTest, EachEngineReportsForItself) {
  const engine::WiredName missing{{"Sea"}, "Gone"};
  {
    // This capture ends before the world is replaced, so the second one can't be satisfied by the
    // first engine's report.
    engine::LogCapture log;
    missing.In(engine.activeScene());
    EXPECT_TRUE(log.contains("\"Gone\"")) << log.text();
  }
  FreshWorld();
  engine::LogCapture log;
  missing.In(engine.activeScene());
  EXPECT_TRUE(log.contains("\"Gone\"")) << "a new engine reports again: " << log.text();
}

TEST_F(WiredNameTest, NamesJoinTheListWhileTheyLiveAndFamiliesFindByNumber) {
  // The list may already hold names from elsewhere, so the sizes are compared with this count and
  // not with fixed numbers.
  const std::size_t before = engine::WiredName::All().size();
  {
    const engine::WiredNames family{{"Sea"}, {"Panel"}, {"Body", "Body/Text", "Body/Gone"}};
    EXPECT_EQ(engine::WiredName::All().size(), before + 3);
    engine::GameObject& panel = *engine.activeScene().FindIncludingInactive("Panel");
    EXPECT_EQ(family.Below(panel, 0), panel.Find("Body"));
    EXPECT_EQ(family.Below(panel, 1), panel.Find("Body/Text"));
    EXPECT_EQ(family.path(1), "Body/Text");
    engine::LogCapture log;
    // The table has numbers 0 to 2. Number 3 is silent because there is no path to report, while
    // number 2 has a path whose object is missing, and that is logged.
    EXPECT_EQ(family.Below(panel, 3), nullptr) << "a number past the table finds nothing";
    EXPECT_EQ(family.path(3), "");
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(family.Below(panel, 2), nullptr);
    EXPECT_TRUE(log.contains("\"Body/Gone\" under \"Panel\"")) << log.text();
  }
  EXPECT_EQ(engine::WiredName::All().size(), before);
}

}  // namespace
