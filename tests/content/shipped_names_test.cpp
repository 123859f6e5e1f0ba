#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/wired_name.h"
#include "tests/support/test_world.h"

namespace {

// Every name the game looks up while it runs, over the shipped scenes and templates: an object
// renamed in the content alone fails here, naming what the code still looks for.
class ShippedNames : public testsupport::WorldTest {
 protected:
  void SetUp() override { content::RegisterContent(engine); }

  // The holders of every declared name, with their names.
  static std::map<std::string, std::vector<const engine::WiredName*>> ByHolder() {
    std::map<std::string, std::vector<const engine::WiredName*>> holders;
    for (const engine::WiredName* name : engine::WiredName::All()) {
      for (const std::string& holder : name->holders()) holders[holder].push_back(name);
    }
    return holders;
  }

  void CheckInScene(const engine::WiredName& name) {
    engine::Scene& scene = engine.activeScene();
    if (name.parents().empty()) {
      EXPECT_NE(name.In(scene), nullptr) << name.Describe(scene.name());
      return;
    }
    for (const std::string& parent : name.parents()) {
      engine::GameObject* root = engine::WiredName::Locate(scene, parent);
      EXPECT_NE(root, nullptr) << "\"" << parent << "\" in \"" << scene.name() << "\"";
      if (root) {
        EXPECT_NE(name.Below(*root), nullptr) << name.Describe(scene.name(), parent);
      }
    }
  }
};

TEST_F(ShippedNames, EveryNameTheGameLooksUpIsThereInTheSceneOrTemplateThatHoldsIt) {
  const auto holders = ByHolder();
  ASSERT_FALSE(holders.empty());
  ASSERT_TRUE(holders.count("game")) << "the play scene's names are declared";
  ASSERT_TRUE(holders.count("MainMenu")) << "the main menu's names are declared";
  for (const auto& [holder, names] : holders) {
    SCOPED_TRACE(holder);
    FreshWorld();
    std::optional<engine::LogCapture> log;
    if (engine.resources().FindScene(holder)) {
      log.emplace();
      ASSERT_TRUE(engine.LoadScene(holder));
      engine.StepFrames(3);
      for (const engine::WiredName* name : names) CheckInScene(*name);
    } else {
      // A template is built where the game builds it: into the play scene (whose builder
      // registers some templates of its own).
      ASSERT_TRUE(engine.LoadScene("game"));
      if (!engine.resources().HasTemplate(holder)) {
        ADD_FAILURE() << "\"" << holder << "\" is neither a shipped scene nor a template, held by \""
                      << names.front()->path() << "\"";
        continue;
      }
      log.emplace();
      engine::GameObject* root = engine.Instantiate(holder);
      ASSERT_NE(root, nullptr);
      for (const engine::WiredName* name : names) {
        if (name->parents().empty()) {
          EXPECT_NE(name->Below(*root), nullptr) << name->Describe(holder);
          continue;
        }
        for (const std::string& parent : name->parents()) {
          engine::GameObject* below = root->Find(parent);
          EXPECT_NE(below, nullptr) << "\"" << parent << "\" in \"" << holder << "\"";
          if (below) {
            EXPECT_NE(name->Below(*below), nullptr) << name->Describe(holder, parent);
          }
        }
      }
    }
    if (log) {
      EXPECT_FALSE(log->contains("is not there")) << log->text();
    }
  }
}

}  // namespace
