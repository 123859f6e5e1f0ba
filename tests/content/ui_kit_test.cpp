// The interface kit that builds the panels of both scenes: what each builder gives the scene.

#include "content/ui_kit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace {

// The limit counts characters, not bytes: with 4, "mộtt hai" keeps "mộtt", although "ộ" alone
// takes three bytes in UTF-8 and a cut after four bytes would leave only "mộ". A limit of zero or
// below means no limit, so both of those cases keep the whole text.
TEST(UiKit, AFieldKeepsItsCharacterLimitCountedInCharacters) {
  const struct {
    int limit;
    const char* typed;
    const char* kept;
  } cases[] = {{0, "một hai ba bốn", "một hai ba bốn"}, {4, "mộtt hai", "mộtt"}, {-3, "abc", "abc"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    engine::Engine engine;
    content::UiKit kit(engine.activeScene());
    engine::GameObject& object = kit.Field("inputCoin", nullptr, 0.0f, 0.0f, 200.0f, 40.0f, "Số điểm", false, c.limit);
    auto* field = object.GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholder, "Số điểm");
    field->SetText(c.typed);
    EXPECT_EQ(field->text(), c.kept);
  }
}

TEST(UiKit, ButtonsAndTogglesRunTheirHandlersUnderTheirNames) {
  engine::Engine engine;
  content::UiKit kit(engine.activeScene());
  engine::GameObject& panel = kit.Panel("PanelTransfer", nullptr, 400.0f, 300.0f);
  // A panel is built hidden, so whoever opens it has to activate it first.
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(panel.GetComponent<engine::Image>()->sprite, "Gui/PanelTransfer");
  EXPECT_TRUE(engine.resources().HasSprite("Gui/PanelTransfer"));

  int clicks = 0;
  engine::GameObject& button =
      kit.Button("btnOK", nullptr, 0.0f, 0.0f, 100.0f, 40.0f, "onClickOK", [&clicks] { ++clicks; }, "Đồng ý");
  const auto& bindings = button.GetComponent<engine::Button>()->onClick.bindings();
  // This has to be an ASSERT: the next line calls front(), which is undefined on an empty list.
  ASSERT_EQ(bindings.size(), 1u);
  EXPECT_EQ(bindings.front().name, "onClickOK");
  EXPECT_TRUE(button.GetComponent<engine::Button>()->Click());
  EXPECT_EQ(clicks, 1);
  engine::GameObject* label = button.Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Đồng ý");
  EXPECT_FLOAT_EQ(label->GetComponent<engine::RectTransform>()->height, 20.0f * content::UiKit::kLabelHeight);

  std::string changed;
  // Unlike a button's handler, a toggle's handler is given the toggle's own object, so one handler
  // can serve several toggles and tell them apart by name.
  engine::GameObject& toggle = kit.Toggle("cbSound", nullptr, 0.0f, 0.0f, 48.0f, 48.0f, "onClickOptionSound",
                                          [&changed](engine::GameObject& self) { changed = self.name(); });
  EXPECT_EQ(toggle.GetComponent<engine::Toggle>()->onValueChanged.bindings().front().name, "onClickOptionSound");
  // Setting the opposite of the current value guarantees a change whichever way the toggle starts,
  // so the test does not depend on its initial state.
  toggle.GetComponent<engine::Toggle>()->SetIsOn(!toggle.GetComponent<engine::Toggle>()->isOn());
  EXPECT_EQ(changed, "cbSound");
}

}  // namespace
