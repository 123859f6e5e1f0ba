// The play screen's trade market, as the shipped play scene builds it: offers listed through its
// dialog become rows on this device, and a row's call button opens the dialer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/button.h"
#include "engine/dropdown.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_field.h"
#include "engine/input_script.h"
#include "engine/input_script_runner.h"
#include "engine/rect.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "screens/gui_controller.h"
#include "screens/list_view_controller.h"
#include "screens/trade_mark_item_controller.h"
#include "screens/trade_market_confirm_sell_ctlr.h"
#include "state/constant.h"
#include "tests/screens/play_scene_fixture.h"
#include "tests/support/test_world.h"

namespace {

struct Offer {
  std::string phone;
  std::string points;
  std::string money;
};

class TradeMarket : public screentest::PlaySceneFixture {
 protected:
  void Load(const char* userName = "ngoc_anh") {
    Constant::m_UserName = userName;
    PlaySceneFixture::Load("user");
  }

  bool Click(const char* name) {
    engine::InputScript::ClickTarget target = engine::InputScript::FindClickTarget(engine, name);
    return target.button && target.button->Click();
  }
  void Type(const char* field, const std::string& text) {
    engine::InputField* input = engine::InputScript::FindInputField(engine, field);
    ASSERT_NE(input, nullptr) << field;
    input->ReplaceAndEndEdit(text);
  }
  std::string TextOf(engine::GameObject& parent, const char* path) {
    engine::GameObject* object = parent.Find(path);
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text " + std::string(path) + ">";
  }
  ListViewController& list() { return *Object("ListView").GetComponent<ListViewController>(); }
  engine::GameObject& dialogPanel() { return *Object("TradeMarketConfirmSell").Find("Panel"); }

  void OpenMarket() {
    ASSERT_TRUE(Click("onClickTradeMarketOpen"));
    engine.StepFrames(2);
  }
  // Lists one offer through the dialog, as a player does, and lets the dialog slide away.
  void List(const Offer& offer) {
    ASSERT_TRUE(Click("onClick")) << "the sell button";
    engine.StepFrames(40);
    Type("PhoneNumber_btn_2", offer.phone);
    Type("ScoreValue_btn_2", offer.points);
    Type("MoneyValue_btn_2", offer.money);
    ASSERT_TRUE(Click("OnConfirmClick"));
    engine.StepFrames(40);
  }
};

// A player's script names the market's handlers: it opens the window, lists two offers and calls
// the second; the rows show the offers in the order listed, and the dialer gets the number.
TEST_F(TradeMarket, AScriptListsOffersAsRowsAndCallsOne) {
  Load();
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse(
      "at 0.1 click onClickTradeMarketOpen\n"
      "at 0.3 click onClick\n"
      "at 1.0 type PhoneNumber_btn_2 0901 234 567\n"
      "at 1.1 type ScoreValue_btn_2 1500000\n"
      "at 1.2 type MoneyValue_btn_2 200000\n"
      "at 1.3 click OnConfirmClick\n"
      "at 2.5 click onClick\n"
      "at 3.2 type PhoneNumber_btn_2 +84 912 000 111\n"
      "at 3.3 type ScoreValue_btn_2 0\n"
      "at 3.4 type MoneyValue_btn_2 50000\n"
      "at 3.5 click OnConfirmClick\n",
      &error);
  ASSERT_TRUE(script) << error;
  engine::InputScriptRunner& runner = engine::InputScriptRunner::Attach(engine, *script);
  engine.StepFrames(300);
  ASSERT_FALSE(runner.failed()) << runner.error();

  const auto& rows = list().m_tradeMarkItemList;
  ASSERT_EQ(rows.size(), 2u);
  const struct {
    const char* phone;
    const char* points;
    const char* money;
  } shown[] = {{"0901 234 567", "1.500.000 Điểm", "200.000 đ"}, {"+84 912 000 111", " Điểm", "50.000 đ"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(rows[i]);
    engine::GameObject& row = *rows[i];
    EXPECT_EQ(row.parent(), Object("ListView").Find("ScrollView/ContentPanel"));
    EXPECT_EQ(row.GetComponent<TradeMarkItemController>()->Index, 0) << "every row has the index 0";
    EXPECT_EQ(TextOf(row, "PlayerName"), "ngoc_anh");
    EXPECT_EQ(TextOf(row, "PhoneNumber"), shown[i].phone) << "the number as entered";
    EXPECT_EQ(TextOf(row, "Coin_value"), shown[i].points);
    EXPECT_EQ(TextOf(row, "Money_value"), shown[i].money);
  }
  EXPECT_LT(rows[1]->GetComponent<engine::RectTransform>()->ScreenRect().center().y,
            rows[0]->GetComponent<engine::RectTransform>()->ScreenRect().center().y)
      << "the later offer below the earlier";

  std::optional<engine::InputScript> call =
      engine::InputScript::Parse("at 0 click MakeCall_onClick\n", &error);
  ASSERT_TRUE(call) << error;
  // The first row's call button is the first bound to the handler.
  engine::InputScriptRunner& caller = engine::InputScriptRunner::Attach(engine, *call);
  engine.StepFrames(2);
  ASSERT_FALSE(caller.failed()) << caller.error();
  EXPECT_EQ(engine.device().openedUrls(), std::vector<std::string>{"tel://0901234567"});
}

// A guest's name is the device's identifier; the dialog and the offer show "Guest" instead.
TEST_F(TradeMarket, AGuestIsShownAsGuestInTheDialogAndTheOffer) {
  Load("62b63d0f9a4c4e1b8f7d2a3c5e6f88e3");
  OpenMarket();
  EXPECT_EQ(TextOf(dialogPanel(), "PlayerName_btn/PlayerName_txt"), "Guest");
  List({"0912345678", "1000", "20000"});
  ASSERT_EQ(list().m_tradeMarkItemList.size(), 1u);
  ASSERT_TRUE(list().m_tradeMarkItemList[0]);
  EXPECT_EQ(TextOf(*list().m_tradeMarkItemList[0], "PlayerName"), "Guest");
}

// After a confirm the fields show their labels again, the values are emptied, and the dialog is
// closed; a field not edited since leaves its value empty in the next row.
TEST_F(TradeMarket, AConfirmSetsTheFieldsBackAndClosesTheDialog) {
  Load();
  OpenMarket();
  auto& dialog = *Object("TradeMarketConfirmSell").GetComponent<TradeMarketConfirmSellCtlr>();
  EXPECT_EQ(dialogPanel().localScale().x, 0.0f) << "hidden until it slides in";
  EXPECT_EQ(TextOf(dialogPanel(), "PlayerName_btn/PlayerName_txt"), "ngoc_anh");

  List({"0912345678", "1000", "20000"});
  EXPECT_FALSE(TradeMarketConfirmSellCtlr::isOpen);
  EXPECT_EQ(dialogPanel().localScale().x, 0.0f) << "slid out and hidden";
  EXPECT_TRUE(dialog.str_PhoneNumber.empty() && dialog.str_ScoreNumber.empty() && dialog.str_MoneyNumber.empty());
  const struct {
    const char* field;
    const char* text;
    const char* label;
  } fields[] = {{"PhoneNumber_btn_2", "PhoneNumber_txt_2", "Số Điện Thoại"},
                {"ScoreValue_btn_2", "ScoreValue_txt_2", "Số Điểm"},
                {"MoneyValue_btn_2", "MoneyValue_txt_2", "Số Tiền"}};
  for (const auto& f : fields) {
    engine::GameObject& field = *dialogPanel().Find(f.field);
    EXPECT_EQ(field.GetComponent<engine::InputField>()->text(), "") << f.field;
    EXPECT_EQ(TextOf(field, f.text), f.label) << f.field;
  }

  // Only the phone number is edited this time.
  ASSERT_TRUE(Click("onClick"));
  engine.StepFrames(40);
  EXPECT_TRUE(TradeMarketConfirmSellCtlr::isOpen);
  EXPECT_EQ(dialogPanel().localScale().x, 1.0f) << "slid in";
  Type("PhoneNumber_btn_2", "0987654321");
  ASSERT_TRUE(Click("OnConfirmClick"));
  engine.StepFrames(40);
  ASSERT_EQ(list().m_tradeMarkItemList.size(), 2u);
  engine::GameObject& second = *list().m_tradeMarkItemList[1];
  EXPECT_EQ(TextOf(second, "PhoneNumber"), "0987654321");
  EXPECT_EQ(TextOf(second, "Coin_value"), "") << "no points entered: shown as entered";
  EXPECT_EQ(TextOf(second, "Money_value"), "");

  // Closing the window keeps the rows; opening it again shows them.
  ASSERT_TRUE(Click("onCloseClick"));
  engine.Step();
  EXPECT_FALSE(Object("PanelTradeMarket").activeSelf());
  OpenMarket();
  EXPECT_EQ(list().m_tradeMarkItemList.size(), 2u);
  EXPECT_TRUE(list().m_tradeMarkItemList[0] && list().m_tradeMarkItemList[1]);
}

// Each row's call button dials only the dial characters of its number; a number with none left
// opens nothing.
TEST_F(TradeMarket, TheCallButtonDialsOnlyDialCharacters) {
  Load();
  OpenMarket();
  const struct {
    const char* phone;
    const char* url;  // "" : nothing opened
  } cases[] = {
      {"0901234567", "tel://0901234567"},
      {"+84 90-123.4567", "tel://+84901234567"},
      {"*100#", "tel://*100%23"},
      {"09ab12 Gọi tôi", "tel://0912"},
      {"0901;ext=2&x", "tel://09012"},
      {"gọi tôi nhé", ""},
      {"", ""},
  };
  for (const auto& c : cases) List({c.phone, "1", "1"});
  const auto& rows = list().m_tradeMarkItemList;
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].phone);
    const std::size_t before = engine.device().openedUrls().size();
    ASSERT_TRUE(rows[i]->Find("btnCall")->GetComponent<engine::Button>()->Click());
    const std::string expected = cases[i].url;
    ASSERT_EQ(engine.device().openedUrls().size(), before + (expected.empty() ? 0 : 1));
    if (!expected.empty()) {
      EXPECT_EQ(engine.device().openedUrls().back(), expected);
    }
  }
}

TEST(TradeMarketAmount, WholeNumbersAreGroupedTheVietnameseWayAndOtherTextsShownAsEntered) {
  const struct {
    const char* value;
    const char* shown;
  } cases[] = {
      {"1500000", "1.500.000 Điểm"}, {"999", "999 Điểm"},    {"0", " Điểm"},
      {"-1500", "-1.500 Điểm"},      {"2147483647", "2.147.483.647 Điểm"},
      {"2147483648", "2147483648"},  {"1.5", "1.5"},          {"abc", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TradeMarkItemController::FormatAmount(c.value, TradeMarkItemController::kPoints), c.shown) << c.value;
  }
  EXPECT_EQ(TradeMarkItemController::FormatAmount("200000", TradeMarkItemController::kMoney), "200.000 đ");
}

// The dialog's open flag is shared by all dialogs; a play left with the dialog open does not make
// the next visit's first press close a dialog that is not shown.
TEST_F(TradeMarket, TheNextVisitOpensTheDialogAtTheFirstPress) {
  Load();
  OpenMarket();
  ASSERT_TRUE(Click("onClick"));
  engine.StepFrames(40);
  ASSERT_TRUE(TradeMarketConfirmSellCtlr::isOpen) << "left open";

  ASSERT_TRUE(engine.LoadScene("game"));
  engine.Step();
  OpenMarket();
  EXPECT_FALSE(TradeMarketConfirmSellCtlr::isOpen) << "the new dialog starts closed";
  EXPECT_TRUE(list().m_tradeMarkItemList.empty()) << "the listings went with the scene";
  ASSERT_TRUE(Click("onClick"));
  engine.StepFrames(40);
  EXPECT_TRUE(TradeMarketConfirmSellCtlr::isOpen);
  EXPECT_EQ(dialogPanel().localScale().x, 1.0f) << "the first press slides the dialog in";
}

TEST_F(TradeMarket, TheDropDownHoldsTheFiveOptions) {
  Load();
  OpenMarket();
  auto& dropdown = *Object("DropDownCoinList").GetComponent<engine::Dropdown>();
  EXPECT_EQ(dropdown.options(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(list().selectedValue, "a");
  dropdown.SetValue(3);
  EXPECT_EQ(list().selectedValue, "d");
  list().DropDownCoinList_IndexChanged(7);
  EXPECT_EQ(list().selectedValue, "d") << "an index outside the options is refused";
  ASSERT_TRUE(Click("onCloseClick"));
  OpenMarket();
  EXPECT_EQ(dropdown.options().size(), 5u) << "opening again adds no options";
}


// More offers than the list's view shows: a player drags the list (pressing on a row) or turns the
// wheel over it to reach the last one, and the list stops at its first and its last row. Rows
// outside the view take no taps.
class TradeMarketScroll : public TradeMarket {
 protected:
  engine::RectTransform& View() { return *Object("ListView").Find("ScrollView")->GetComponent<engine::RectTransform>(); }
  engine::RectTransform& Rows() {
    return *Object("ListView").Find("ScrollView/ContentPanel")->GetComponent<engine::RectTransform>();
  }
  engine::Rect Box(engine::GameObject& o) { return o.GetComponent<engine::RectTransform>()->ScreenRect(); }
  static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f && inner.y + inner.height <= outer.y + outer.height + 0.01f;
  }
  void Pointer(void (engine::Input::*event)(int, engine::Vector2), engine::Vector2 at) {
    (engine.input().*event)(engine::Input::kMouse, at);
    engine.Step();
  }
  void Tap(engine::Vector2 at) {
    Pointer(&engine::Input::PointerDown, at);
    Pointer(&engine::Input::PointerUp, at);
  }
  void Wheel(float notches) {
    engine.input().PointerMove(engine::Input::kMouse, View().ScreenRect().center());
    engine.input().Scroll({0.0f, notches});
    engine.Step();
  }
};

TEST_F(TradeMarketScroll, ADragAndTheWheelBringTheLastOfferIntoViewAndStopAtTheEnds) {
  Load();
  OpenMarket();
  constexpr int kOffers = 12;
  for (int i = 0; i < kOffers; ++i) List({"09000000" + std::to_string(10 + i), "1000", "2000"});
  const auto& rows = list().m_tradeMarkItemList;
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kOffers));
  engine::GameObject& first = *rows.front();
  engine::GameObject& last = *rows.back();
  engine::GameObject& lastCall = *last.Find("btnCall");
  const engine::Rect view = View().ScreenRect();
  const float overflow = Rows().height - View().height;
  ASSERT_GT(overflow, 0.0f) << "the offers fill more than the view";
  EXPECT_TRUE(Inside(Box(first), view));
  EXPECT_FALSE(view.Contains(Box(last).center())) << "the last offer starts out of view";
  engine::GameObject* reached = engine::EventSystem::Raycast(engine, Box(lastCall).center());
  EXPECT_NE(reached, &lastCall) << "a call button out of view takes no tap";
  Tap(Box(lastCall).center());
  EXPECT_TRUE(engine.device().openedUrls().empty());

  // A drag that starts on a row, up past the end.
  const engine::Vector2 from = Box(*rows[2]).center();
  Pointer(&engine::Input::PointerDown, from);
  for (int step = 1; step <= 8; ++step) Pointer(&engine::Input::PointerMove, {from.x, from.y + 60.0f * step});
  Pointer(&engine::Input::PointerUp, {from.x, from.y + 480.0f});
  EXPECT_NEAR(Rows().anchoredPosition.y, overflow, 0.01f) << "stopped at the last row";
  EXPECT_TRUE(Inside(Box(last), view)) << "the last offer in view";
  EXPECT_FALSE(Inside(Box(first), view));
  EXPECT_TRUE(engine.device().openedUrls().empty()) << "the drag pressed no call button";
  Tap(Box(lastCall).center());
  EXPECT_EQ(engine.device().openedUrls(), std::vector<std::string>{"tel://0900000021"}) << "its call button answers";

  // The wheel, away from the player, back to the first row and no further.
  Wheel(2.0f);
  EXPECT_NEAR(Rows().anchoredPosition.y, overflow - 80.0f, 0.01f);
  Wheel(50.0f);
  EXPECT_NEAR(Rows().anchoredPosition.y, 0.0f, 0.01f);
  EXPECT_TRUE(Inside(Box(first), view));
  EXPECT_FALSE(Inside(Box(last), view));
  // And towards the player, down to the last row and no further.
  Wheel(-50.0f);
  EXPECT_NEAR(Rows().anchoredPosition.y, overflow, 0.01f);
  EXPECT_TRUE(Inside(Box(last), view));
}

// An input script's wheel steps turn the wheel over the list where they put the mouse: towards the
// player down the list and no further than its last row, away from the player back to the first.
TEST_F(TradeMarketScroll, AScriptsWheelStepsScrollTheListOfOffers) {
  Load();
  OpenMarket();
  for (int i = 0; i < 12; ++i) List({"09000000" + std::to_string(10 + i), "1000", "2000"});
  const float overflow = Rows().height - View().height;
  ASSERT_GT(overflow, 0.0f);
  ASSERT_NEAR(Rows().anchoredPosition.y, 0.0f, 0.01f);
  const engine::Vector2 over = View().ScreenRect().center();
  const std::string at = std::to_string(static_cast<int>(over.x)) + "," + std::to_string(static_cast<int>(over.y));
  const double now = engine.time().timeAsDouble();
  const auto when = [now](double later) { return std::to_string(now + later); };
  std::string error;
  std::optional<engine::InputScript> script = engine::InputScript::Parse("at " + when(0.1) + " wheel " + at + " -2\n" +
                                                                             "at " + when(0.3) + " wheel " + at + " -50\n" +
                                                                             "at " + when(0.5) + " wheel " + at + " 50\n",
                                                                         &error);
  ASSERT_TRUE(script) << error;
  engine::InputScriptRunner& runner = engine::InputScriptRunner::Attach(engine, *script);
  engine.StepFrames(12);
  EXPECT_NEAR(Rows().anchoredPosition.y, 80.0f, 0.01f) << "two notches down the list";
  engine.StepFrames(12);
  EXPECT_NEAR(Rows().anchoredPosition.y, overflow, 0.01f) << "stopped at the last row";
  engine.StepFrames(12);
  EXPECT_NEAR(Rows().anchoredPosition.y, 0.0f, 0.01f) << "back at the first row";
  EXPECT_TRUE(runner.script().finished());
  EXPECT_FALSE(runner.failed()) << runner.error();
}

// A list that fits its view does not move.
TEST_F(TradeMarketScroll, AFewOffersStayPut) {
  Load();
  OpenMarket();
  for (int i = 0; i < 3; ++i) List({"0912345678", "1", "1"});
  const engine::Vector2 from = Box(*list().m_tradeMarkItemList[0]).center();
  Pointer(&engine::Input::PointerDown, from);
  for (int step = 1; step <= 5; ++step) Pointer(&engine::Input::PointerMove, {from.x, from.y + 40.0f * step});
  Pointer(&engine::Input::PointerUp, {from.x, from.y + 200.0f});
  Wheel(-5.0f);
  EXPECT_EQ(Rows().anchoredPosition.y, 0.0f);
}

}  // namespace
