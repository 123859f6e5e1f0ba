#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/button_looks.h"
#include "content/content.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "tests/support/test_world.h"

namespace {

// The buttons of the shipped scenes and templates, as built: each carries its table line's mark
// and face, and every line of the table names one of them, so that a button renamed in the
// content alone fails here instead of losing its mark.
class ShippedButtonLooks : public testsupport::WorldTest {
 protected:
  void SetUp() override { content::RegisterContent(engine); }

  void Collect(const engine::GameObject& object, const std::string& where) {
    if (const auto* button = object.GetComponent<engine::Button>()) {
      found_.insert(object.name());
      const content::ButtonLooks::Look* look = content::ButtonLooks::Find(object.name());
      EXPECT_EQ(button->mark, look ? std::string(look->mark) : std::string()) << object.name() << " in " << where;
      EXPECT_EQ(button->face == engine::Button::Face::Closing, look && look->closing) << object.name() << " in " << where;
    }
    for (const engine::GameObject* child : object.children()) Collect(*child, where);
  }

  std::set<std::string> found_;
};

TEST_F(ShippedButtonLooks, EveryButtonWearsItsLineAndEveryLineNamesAButton) {
  for (const char* scene : {"MainMenu", "game"}) {
    FreshWorld();
    // As built, before the scene's components start (the bar's toggle shows its state from then on).
    ASSERT_TRUE(engine.LoadScene(scene));
    for (const engine::GameObject* root : engine.activeScene().roots()) Collect(*root, scene);
  }
  for (const std::string& path : engine.resources().TemplatePaths()) {
    engine::GameObject* root = engine.Instantiate(path);
    if (root) Collect(*root, path);
  }
  for (const content::ButtonLooks::Look* look = content::ButtonLooks::begin(); look != content::ButtonLooks::end(); ++look) {
    EXPECT_TRUE(found_.count(std::string(look->name))) << "no shipped button is named \"" << look->name << "\"";
  }
}

}  // namespace
