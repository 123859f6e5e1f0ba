// The checked list and its rows: the select-all control's three states, a row's toggle telling its
// list, the scroll bar that shows while the list scrolls, the quantity and status rows, and the
// list-view loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scrollbar.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "screens/list_manager.h"
#include "screens/loading_manager.h"
#include "screens/pd_item1.h"
#include "screens/pd_item3.h"
#include "screens/pd_item4.h"
#include "tests/support/test_world.h"

namespace {

using Pendra::ListManager;

// A list of rows made from a row template of the test's own: a name, a toggle bound to the row's
// ToggleClicked, and a picture.
class CheckedList : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    engine.resources().RegisterTemplate("test/row", [](engine::Scene& scene) -> engine::GameObject& {
      engine::GameObject& row = scene.CreateObject("Row");
      row.AddComponent<engine::RectTransform>(200.0f, 30.0f);
      auto& item = row.AddComponent<Pendra::PDItem1>();
      engine::GameObject& toggle = scene.CreateObject("Toggle", &row);
      toggle.AddComponent<engine::RectTransform>(30.0f, 30.0f);
      item.tglBtn = toggle.AddComponent<engine::Toggle>().ref<engine::Toggle>();
      item.tglBtn->SetIsOnWithoutNotify(false);
      const engine::Ref<Pendra::PDItem1> ref = item.ref<Pendra::PDItem1>();
      item.tglBtn->onValueChanged.Add("ToggleClicked", [ref](bool on) {
        if (ref) ref.get()->ToggleClicked(on);
      });
      item.picImage = row.AddComponent<engine::Image>().ref<engine::Image>();
      return row;
    });
    engine.resources().RegisterTemplate("test/notARow", [](engine::Scene& scene) -> engine::GameObject& {
      return scene.CreateObject("Plain");
    });
    engine::GameObject& root = engine.activeScene().CreateObject("List");
    list = &root.AddComponent<ListManager>();
    list->pdItemPrefab = "test/row";
    list->PD_ListContainer = engine.activeScene().CreateObject("Content", &root).ref();
    list->stateSprites = {"list/none", "list/some", "list/all"};
    engine::GameObject& all = engine.activeScene().CreateObject("SelectAll", &root);
    all.AddComponent<engine::Image>();
    list->btnSlctAll = all.ref();
    engine::GameObject& bar = engine.activeScene().CreateObject("Scrollbar", &root);
    list->scrollbarV = bar.AddComponent<engine::Scrollbar>().ref<engine::Scrollbar>();
    engine.Step();  // the list starts
  }
  std::string SelectAllSprite() { return list->btnSlctAll->GetComponent<engine::Image>()->sprite; }
  bool On(std::size_t i) { return list->pdList[i]->tglBtn->isOn(); }

  engine::Engine engine;
  ListManager* list = nullptr;
};

TEST_F(CheckedList, OneRowOfThreeOnIsPartialAndSelectAllTurnsThemAllOnThenAllOff) {
  EXPECT_FALSE(list->scrollbarV->gameObject().activeSelf());  // hidden at start
  list->ChangeToggleState(ListManager::Partial);               // no rows: nothing
  EXPECT_EQ(list->tglStateSlctAll, ListManager::Unchecked);
  EXPECT_EQ(SelectAllSprite(), "");
  for (int i = 0; i < 3; ++i) list->AddItem();
  ASSERT_EQ(list->pdList.size(), 3u);
  EXPECT_EQ(list->pdList[2]->gameObject().parent(), list->PD_ListContainer.get());

  list->pdList[1]->tglBtn->SetIsOn(true);  // the row's toggle tells its list
  EXPECT_EQ(list->tglStateSlctAll, ListManager::Partial);
  EXPECT_EQ(SelectAllSprite(), "list/some");

  list->TglSelectAllClickHandler();
  EXPECT_TRUE(On(0) && On(1) && On(2));
  EXPECT_EQ(list->tglStateSlctAll, ListManager::Checked);
  EXPECT_EQ(SelectAllSprite(), "list/all");

  list->TglSelectAllClickHandler();
  EXPECT_FALSE(On(0) || On(1) || On(2));
  EXPECT_EQ(list->tglStateSlctAll, ListManager::Unchecked);
  EXPECT_EQ(SelectAllSprite(), "list/none");

  // Every row turned on one by one ends Checked; every one off again ends Unchecked.
  for (std::size_t i = 0; i < 3; ++i) list->pdList[i]->tglBtn->SetIsOn(true);
  EXPECT_EQ(list->tglStateSlctAll, ListManager::Checked);
  for (std::size_t i = 0; i < 3; ++i) list->pdList[i]->tglBtn->SetIsOn(false);
  EXPECT_EQ(list->tglStateSlctAll, ListManager::Unchecked);
  // From Partial, select-all turns every row on.
  list->pdList[0]->tglBtn->SetIsOn(true);
  list->TglSelectAllClickHandler();
  EXPECT_TRUE(On(0) && On(1) && On(2));
}

TEST_F(CheckedList, TheScrollBarShowsWhileTheListScrollsAndARowTemplateThatIsNoRowAddsNothing) {
  list->OnScrollRectValueChanged();
  EXPECT_TRUE(list->scrollbarV->gameObject().activeSelf());
  engine.StepFrames(60);
  list->OnScrollRectValueChanged();  // scrolling again keeps it up 2 s from now
  engine.StepFrames(90);
  EXPECT_TRUE(list->scrollbarV->gameObject().activeSelf());
  engine.StepFrames(40);
  EXPECT_FALSE(list->scrollbarV->gameObject().activeSelf());

  engine::LogCapture log;
  list->pdItemPrefab = "test/notARow";
  list->AddItem();
  EXPECT_TRUE(list->pdList.empty());
  EXPECT_TRUE(log.contains("test/notARow"));
}

TEST_F(CheckedList, TheQuantityAndStatusRowsAndTheListViewLoader) {
  engine::GameObject& row = engine.activeScene().CreateObject("Row3");
  auto& quantity = row.AddComponent<Pendra::PDItem3>();
  quantity.quantityText = row.AddComponent<engine::Text>().ref<engine::Text>();
  engine::GameObject& bar = engine.activeScene().CreateObject("Bar", &row);
  quantity.scrollbar = bar.AddComponent<engine::Scrollbar>().ref<engine::Scrollbar>();
  quantity.scrollbar->SetValue(0.25f);
  quantity.OnValueChanged();
  EXPECT_EQ(quantity.quantityText->text, "0.25");

  engine::GameObject& other = engine.activeScene().CreateObject("Row4");
  auto& status = other.AddComponent<Pendra::PDItem4>();
  status.statusText = other.AddComponent<engine::Text>().ref<engine::Text>();
  engine.random().Script({1, 2});
  status.onEditComplete();
  EXPECT_EQ(status.statusText->text, "Available");
  status.onEditComplete();
  EXPECT_EQ(status.statusText->text, "Not Avaiable");

  engine::LogCapture log;
  other.AddComponent<Pendra::LoadingManager>().LoadLevel(3);
  engine.Step();
  EXPECT_TRUE(log.contains("Listview3"));
  EXPECT_NE(engine.Find("Row4"), nullptr);  // the scene stays
}

}  // namespace
