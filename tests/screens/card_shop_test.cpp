// The card shop's sell, history and top tabs: the front-tab rule, the card exchange (request 114)
// and every reply, the card history record (per user, kept aside when damaged, written even when
// the reply comes after the play scene is gone), the top lists (115, 116) and the tab bar.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/input.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/sprite_figure.h"
#include "engine/text.h"
#include "net/account_replies.h"
#include "net/card_history.h"
#include "net/server_reply.h"
#include "screens/gui_sell_card_controller.h"
#include "screens/panel_buy_tab_controller.h"
#include "screens/pd_item2.h"
#include "tests/screens/menu_fixture.h"

namespace {

class CardShop : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    // This number comes back as the text "987654" in the SessionID of the requests.
    SessionStore::SetLoginID(987654, "player1");
    PlayerController::setPlayerScore(300000);
    Constant::SetScoreUser(300000);
    Gui().onClickShopCardOpen();
  }

  GuiSellCardController& Tab(const char* tab) {
    return *At(std::string(tab) + "/Panel")->GetComponent<GuiSellCardController>();
  }
  // The rows' texts, one line per row: "num|type|pin|serial|amount".
  std::vector<std::string> HistoryRows() {
    std::vector<std::string> rows;
    for (const auto& ref : Tab("PanelHistoryTab").pdList) {
      if (!ref) continue;
      auto* row = ref->GetComponent<Pendra::PDItem2>();
      rows.push_back(row->numText->text + "|" + row->cardName->text + "|" + row->maThe->text + "|" +
                     row->soSerial->text + "|" + row->amount->text);
    }
    return rows;
  }
  std::vector<std::string> TopRows() {
    std::vector<std::string> rows;
    for (const auto& ref : Tab("PanelTopTab").pdList) {
      if (!ref) continue;
      auto* row = ref->GetComponent<Pendra::PDItem2_topinfo>();
      rows.push_back(row->nameAcc->text + "|" + row->amount->text);
    }
    return rows;
  }
  static testsupport::ScriptedReply CardReply(const std::string& code, const std::string& pin,
                                              const std::string& serial, const std::string& score) {
    engine::Json r;
    r.Set("ResponseCode", code);
    r.Set("CardType", "VIETTEL");
    r.Set("CardAmount", "500000");
    r.Set("CardPin", Util::EncryptText(pin));
    r.Set("CardSerial", Util::EncryptText(serial));
    if (!score.empty()) r.Set("Score", score);
    r.Set("Message", "bảo trì");
    return nettest::Json(r);
  }
  int Balance() const { return PlayerController::getPlayerScore(); }
  static engine::Rect Box(const engine::Ref<engine::GameObject>& row) {
    return row->GetComponent<engine::RectTransform>()->ScreenRect();
  }
  // Whether the rows stand one under another in list order, none overlapping the next.
  static ::testing::AssertionResult Stacked(const std::vector<engine::Ref<engine::GameObject>>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const engine::Rect above = Box(rows[i - 1]), below = Box(rows[i]);
      if (below.y + below.height > above.y + 0.01f) {
        return ::testing::AssertionFailure() << "row " << i << " reaches into row " << i - 1 << " (its top "
                                             << below.y + below.height << ", the bottom above " << above.y << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }
  static engine::RectMask::Shown Shown(const engine::Ref<engine::GameObject>& row) {
    return engine::RectMask::ShownPart(*row);
  }
};

// The handlers are called directly, since a tab that is behind cannot be clicked in the normal
// way. This tests the check inside each handler.
TEST_F(CardShop, TheSellHistoryAndTopButtonsDoNothingWhileTheirTabIsNotInFront) {
  // The top tab is in front when the shop opens.
  EXPECT_EQ(At("PanelTopTab")->siblingIndex(), 4);
  GuiSellCardController& seller = *At("PanelSellTab/Panel")->GetComponent<GuiSellCardController>();
  seller.onClickShopCardViettel();
  seller.onClickShopCardItem500k();
  seller.onClickShopCodeOK();
  seller.onReceiveCardInfo(GuiSellCardController::carrier_mobi, GuiSellCardController::money_100k);
  // Neither the clicks nor the direct onReceiveCardInfo call may leave a choice behind, because
  // these values are static and a later exchange would send them.
  EXPECT_EQ(GuiSellCardController::m_currentChoosingCarrier, GuiSellCardController::carrier_invalid);
  EXPECT_EQ(GuiSellCardController::m_currentChoosingMoney, 0);
  // A card is stored first, so an empty list after the refresh shows that the click was ignored
  // and not that there was nothing to list.
  CardHistory::Append("VMS", "p", "s", "100000");
  Tab("PanelHistoryTab").onClickRefreshCardInfo();
  EXPECT_TRUE(Tab("PanelHistoryTab").pdList.empty());
  // Bringing the sell tab forward puts the top tab behind, so now its two buttons must be the ones
  // that do nothing.
  ASSERT_TRUE(Click("btnTabSell"));
  Tab("PanelTopTab").onClickTopWeek();
  Tab("PanelTopTab").onClickTopMonth();
  engine.StepFrames(5);
  EXPECT_TRUE(server.receivedFor("114").empty());
  EXPECT_TRUE(server.receivedFor("115").empty());
  EXPECT_TRUE(server.receivedFor("116").empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(CardShop, TheExchangeSendsTheChoiceAndItsCardLandsInTheHistory) {
  // One script answers both exchanges below, so the same card arrives twice.
  Script("114", CardReply("0", "PIN-5555-6666", "SER-7777", "250000"));
  ASSERT_TRUE(Click("btnTabSell"));
  // Without a choice: "unknow" and "0".
  ASSERT_TRUE(Click("btnSellOK"));
  // Checked before Settle, while the request is still open: the waiting message must already be
  // up.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().type, GuiController::m_MessageTransferCoin);
  EXPECT_TRUE(shown.back().loading);
  EXPECT_EQ(shown.back().text, GuiSellCardController::kExchangeInProgressText);
  ASSERT_TRUE(Settle());
  {
    const engine::Json data = Data(server.receivedFor("114").at(0));
    EXPECT_EQ(Envelope(server.receivedFor("114").at(0)).GetJsonText("method"), "\"TYPE_USER_GET_CARD\"");
    // Keys are compared in the order sent, so a moved or added member fails here too.
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"UserName", "DeviceID", "SessionID", "ScoreCurrent", "CardType",
                                                     "CardAmount"}));
    // GetJsonText keeps the quotes, which shows that the amount, the session and the score are
    // sent as text and not as numbers.
    EXPECT_EQ(data.GetJsonText("CardType"), "\"unknow\"");
    EXPECT_EQ(data.GetJsonText("CardAmount"), "\"0\"");
    EXPECT_EQ(data.GetJsonText("SessionID"), "\"987654\"");
    EXPECT_EQ(data.GetJsonText("ScoreCurrent"), "\"300000\"");
  }
  // Score in the reply is the new balance itself, not a difference: 300000 becomes 250000.
  EXPECT_EQ(Balance(), 250000);
  EXPECT_EQ(shown.back().text, AccountReplies::CardDoneText("VIETTEL", "500000", "PIN-5555-6666", "SER-7777"));
  EXPECT_EQ(shown.back().type, 0);
  // The run's summary names the message, without the card's numbers.
  EXPECT_EQ(GuiController::lastMessage().text.find("PIN-5555-6666"), std::string::npos);
  EXPECT_EQ(GuiController::lastMessage().text.find("SER-7777"), std::string::npos);

  // The shop closes once an exchange is sent, so it is opened again for each further step.
  Gui().onClickShopCardOpen();
  ASSERT_TRUE(Click("btnTabSell"));
  ASSERT_TRUE(Click("onClickShopCardItem500k"));
  ASSERT_TRUE(Click("onClickShopCardViettel"));
  EXPECT_EQ(At("PanelSellCard/ImgShopCard/PanelInside/viettel")->GetComponent<engine::Image>()->overrideSprite,
            "IAP/viettel_focus");
  EXPECT_EQ(At("PanelSellCard/ImgShopCard/PanelInside/500k")->GetComponent<engine::Image>()->overrideSprite,
            "IAP/sell_500k_focus");
  ASSERT_TRUE(Click("btnSellOK"));
  ASSERT_TRUE(Settle());
  const engine::Json data = Data(server.receivedFor("114").at(1));
  EXPECT_EQ(data.GetText("CardType"), "VIETTEL");
  EXPECT_EQ(data.GetText("CardAmount"), "500000");
  // The second request sends the balance taken from the first reply.
  EXPECT_EQ(data.GetText("ScoreCurrent"), "250000");

  Gui().onClickShopCardOpen();
  ASSERT_TRUE(Click("btnTabHistory"));
  ASSERT_TRUE(Click("onClickRefreshCardInfo"));
  // Equal cards are not merged; each exchange adds its own row, numbered from 1 below the heading.
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"|Loai the|Ma the|So serial|Menh gia",
                                                     "1|VIETTEL|PIN-5555-6666|SER-7777|500000",
                                                     "2|VIETTEL|PIN-5555-6666|SER-7777|500000"}));
  // The heading is built from the same row type as the cards, so its delete button has to be
  // hidden.
  EXPECT_FALSE(Tab("PanelHistoryTab").pdList[0]->Find("buttonDel")->activeSelf());
}

TEST_F(CardShop, EveryExchangeReplyChangesOnlyTheMessage) {
  struct Case {
    testsupport::ScriptedReply reply;
    int balance;
    int type;
    std::string text;
    std::size_t cards;
  };
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  const std::string error = ServerReply::ServerErrorText();
  // Just the first row changes anything: code 0 with a numeric Score sets the balance to 1000 and
  // stores one card. Codes 1 to 3000 carry the same Score and card, yet both are ignored. Code 0
  // without a Score, or with "many", counts as a server error and stores nothing. The type column
  // matters for 2000 and 3000, whose messages are of types 2 and 6.
  const std::vector<Case> cases = {
      {CardReply("0", "P1", "S1", "1000"), 1000, 0, AccountReplies::CardDoneText("VIETTEL", "500000", "P1", "S1"), 1},
      {CardReply("1", "P1", "S1", "1000"), 300000, 0, AccountReplies::kCardNoScoreText, 0},
      {CardReply("2", "P1", "S1", "1000"), 300000, 0,
       std::string(AccountReplies::kCardSoldOutText) + nettest::kHotLine + ".", 0},
      {CardReply("1000", "P1", "S1", "1000"), 300000, 0, ServerReply::kNewVersionCardText, 0},
      {CardReply("2000", "P1", "S1", "1000"), 300000, 2, ServerReply::kOtherElsewhereText, 0},
      {CardReply("3000", "P1", "S1", "1000"), 300000, 6, "bảo trì", 0},
      {CardReply("8", "P1", "S1", "1000"), 300000, 0, error, 0},
      {CardReply("0", "P1", "S1", ""), 300000, 0, error, 0},  // no "Score"
      {CardReply("0", "P1", "S1", "many"), 300000, 0, error, 0},
      {nettest::Body("{\"ResponseCode\""), 300000, 0, error, 0},
      {dropped, 300000, 0, ServerReply::kNetworkErrorText, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    Script("114", c.reply);
    // Takes out the card a previous row may have stored. No row stores more than one, so removing
    // the first entry is enough, and on an empty history it changes nothing.
    CardHistory::Remove(0);
    PlayerController::setPlayerScore(300000);
    Gui().onClickShopCardOpen();
    ASSERT_TRUE(Click("btnTabSell"));
    ASSERT_TRUE(Click("btnSellOK"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Balance(), c.balance);
    EXPECT_EQ(shown.back().type, c.type);
    EXPECT_EQ(shown.back().text, c.text);
    // The shop is closed whatever the reply was, including when none came.
    EXPECT_FALSE(Active("PanelTotalTab"));
    // Counts the stored record instead of the rows on screen, since the history tab is not
    // refreshed here.
    EXPECT_EQ(CardHistory::Load().Get("cardInfo").size(), c.cards);
  }
}

TEST_F(CardShop, AnExchangeAnsweredAfterThePlaySceneIsGoneStillLandsInTheHistory) {
  testsupport::ScriptedReply late = CardReply("0", "PIN-LATE-1", "SER-LATE-1", "200000");
  // Half a second is long enough for LoadMenu to replace the play scene before the answer arrives.
  late.delay_seconds = 0.5;
  Script("114", late);
  ASSERT_TRUE(Click("btnTabSell"));
  ASSERT_TRUE(Click("btnSellOK"));
  LoadMenu();
  ASSERT_TRUE(Settle());
  // The record is read from storage, because the scene that would list it no longer exists. The
  // points are already spent by then, so losing the card here would cost the player both.
  const engine::Json cards = CardHistory::Load().Get("cardInfo");
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards.At(0).GetText("cardNumber"), "PIN-LATE-1");
  EXPECT_EQ(cards.At(0).GetText("cardSerial"), "SER-LATE-1");
  EXPECT_EQ(Balance(), 200000);
  EXPECT_NE(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
}

TEST_F(CardShop, TheHistoryIsPerUserListsInOrderAndDeletesByRow) {
  // The quote inside each PIN tests escaping on the way into the stored record and back.
  for (const char* n : {"1", "2", "3"}) {
    GuiSellCardController::SaveCardInfo("VMS", std::string("pin\"") + n, std::string("serial ") + n, "10000");
  }
  // The record's key depends on the current user name, so switching the name is enough to write to
  // another history.
  Constant::m_UserName = "other";
  GuiSellCardController::SaveCardInfo("VNP", "đặc biệt", "x", "20000");
  Constant::m_UserName = "player1";
  ASSERT_TRUE(Click("btnTabHistory"));
  ASSERT_TRUE(Click("onClickRefreshCardInfo"));
  // On screen the quote appears with a backslash before it, while the stored value read further
  // down is the plain pin"3. Expectations on rows and on the record therefore differ.
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"|Loai the|Ma the|So serial|Menh gia",
                                                     "1|VMS|pin\\\"1|serial 1|10000", "2|VMS|pin\\\"2|serial 2|10000",
                                                     "3|VMS|pin\\\"3|serial 3|10000"}));
  // The delete button of row 2.
  ASSERT_TRUE(Tab("PanelHistoryTab").pdList[2]->Find("buttonDel")->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"|Loai the|Ma the|So serial|Menh gia",
                                                     "1|VMS|pin\\\"1|serial 1|10000",
                                                     "2|VMS|pin\\\"3|serial 3|10000"}));
  // An index outside the record is ignored: the heading and two cards remain.
  Tab("PanelHistoryTab").DelCardInfo(7);
  Tab("PanelHistoryTab").DelCardInfo(-1);
  EXPECT_EQ(HistoryRows().size(), 3u);
  const engine::Json stored = CardHistory::Load().Get("cardInfo");
  EXPECT_EQ(stored.At(1).GetText("cardNumber"), "pin\"3");
  EXPECT_EQ(stored.At(0).Keys(), (std::vector<std::string>{"cardName", "cardNumber", "cardSerial", "cardAmount"}));
  // The list on screen still belongs to the previous user until the refresh reads the record under
  // the new name.
  Constant::m_UserName = "other";
  ASSERT_TRUE(Click("onClickRefreshCardInfo"));
  EXPECT_EQ(HistoryRows(), (std::vector<std::string>{"|Loai the|Ma the|So serial|Menh gia", "1|VNP|đặc biệt|x|20000"}));
  // The record is enciphered in the store: no PIN in the preference file's text.
  for (const std::string& key : prefs.Keys()) {
    EXPECT_EQ(key.find("STORE_CARD_HISTORY"), std::string::npos) << key;
    EXPECT_EQ(prefs.GetString(key).find("serial 1"), std::string::npos) << key;
  }
}

TEST_F(CardShop, AHistoryRowSyncsOnceAndTheHeaderHasNeitherDeleteNorSync) {
  GuiSellCardController::SaveCardInfo("VMS", "pin", "serial", "10000");
  ASSERT_TRUE(Click("btnTabHistory"));
  ASSERT_TRUE(Click("onClickRefreshCardInfo"));
  ASSERT_EQ(Tab("PanelHistoryTab").pdList.size(), 2u);
  engine::GameObject& header = *Tab("PanelHistoryTab").pdList[0];
  EXPECT_FALSE(header.Find("buttonDel")->activeSelf());
  EXPECT_FALSE(header.Find("btnSync")->activeSelf());
  auto* row = Tab("PanelHistoryTab").pdList[1]->GetComponent<Pendra::PDItem2>();
  ASSERT_TRUE(row->btnSync);
  EXPECT_TRUE(row->btnSync->gameObject().activeInHierarchy());
  ASSERT_TRUE(row->btnSync->Click());
  EXPECT_TRUE(row->synched);
  EXPECT_EQ(row->btnSync->gameObject().GetComponentInChildren<engine::Text>(true)->text, "Synched");
  EXPECT_FALSE(row->btnSync->interactable);
  EXPECT_FALSE(row->btnSync->Click());  // it takes no more clicks
}

TEST_F(CardShop, ADamagedHistoryRecordIsKeptAsideAndNeverOverwritten) {
  // A record cut off in the middle, which does not parse as JSON.
  const std::string damaged = "{\"cardInfo\":[{\"cardName\":\"VMS\",\"cardNumber\":\"OLDPIN\"";
  Util::SetStringToStorage(CardHistory::Key(), damaged);
  engine::LogCapture log;
  ASSERT_TRUE(Click("btnTabHistory"));
  ASSERT_TRUE(Click("onClickRefreshCardInfo"));
  // A damaged record lists nothing, not even the heading, and its text is already under the backup
  // key after this one refresh.
  EXPECT_TRUE(HistoryRows().empty());
  EXPECT_EQ(Util::GetStringFromStorage(CardHistory::Key() + CardHistory::kBackupSuffix), damaged);
  EXPECT_FALSE(log.contains("OLDPIN")) << log.text();
  // A second damaged record goes to a second backup; the first stays.
  Util::SetStringToStorage(CardHistory::Key(), "[1,2]");
  // Saving goes through the same rescue as refreshing: the old text is moved to a backup first,
  // then a new record is started that holds just the new card.
  GuiSellCardController::SaveCardInfo("VNP", "NEWPIN", "NEWSER", "100000");
  EXPECT_EQ(Util::GetStringFromStorage(CardHistory::Key() + CardHistory::kBackupSuffix), damaged);
  // The first backup's key is taken, so the next one gets a "2" after the suffix.
  EXPECT_EQ(Util::GetStringFromStorage(CardHistory::Key() + CardHistory::kBackupSuffix + "2"), "[1,2]");
  ASSERT_EQ(CardHistory::Load().Get("cardInfo").size(), 1u);
}

TEST_F(CardShop, TheTopListsShowTheirRowsAndTitles) {
  auto reply = [](const std::string& code, const std::string& data) {
    return nettest::Body("{\"ResponseCode\":\"" + code + "\",\"data\":" + data + "}");
  };
  struct Case {
    const char* button;
    const char* id;
    testsupport::ScriptedReply reply;
    std::string title;
    std::vector<std::string> rows;
    std::string message;  // "" when none is shown
  };
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // The order of the rows matters. The first four succeed and replace both title and list; an
  // empty or missing records member clears the list, heading included. The last three fail and
  // must leave the state of the fourth row, so a click on the week button still expects the month
  // title and its one entry. An amount may be text or a number, as 500000 and 300000 in the first
  // row show.
  const std::vector<Case> cases = {
      {"btnTopWeek", "115",
       reply("0", R"({"records":[{"UserName":"an","CardAmount":"500000"},{"UserName":"bình","CardAmount":300000}]})"),
       GuiSellCardController::kWeekTitle, {"Tên|Tổng thẻ", "an|500000", "bình|300000"}, ""},
      {"btnTopMonth", "116", reply("0", R"({"records":[]})"), GuiSellCardController::kMonthTitle, {}, ""},
      {"btnTopWeek", "115", reply("0", "{}"), GuiSellCardController::kWeekTitle, {}, ""},
      {"btnTopMonth", "116", reply("0", R"({"records":[{"UserName":"cư","CardAmount":"1"}]})"),
       GuiSellCardController::kMonthTitle, {"Tên|Tổng thẻ", "cư|1"}, ""},
      {"btnTopWeek", "115", reply("1", "{}"), GuiSellCardController::kMonthTitle, {"Tên|Tổng thẻ", "cư|1"},
       AccountReplies::kTopListFailedText},
      {"btnTopWeek", "115", nettest::Body("nope"), GuiSellCardController::kMonthTitle, {"Tên|Tổng thẻ", "cư|1"},
       AccountReplies::kTopListFailedText},
      {"btnTopWeek", "115", dropped, GuiSellCardController::kMonthTitle, {"Tên|Tổng thẻ", "cư|1"},
       ServerReply::kNetworkErrorText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    Script(c.id, c.reply);
    // The list is emptied for each row, so a message left from an earlier failure cannot be taken
    // for this one's.
    shown.clear();
    ASSERT_TRUE(Click(c.button));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Tab("PanelTopTab").textTitleDoiThe->text, c.title);
    EXPECT_EQ(TopRows(), c.rows);
    if (c.message.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back().text, c.message);
    }
  }
  // Requests are kept in the order received, so index 0 is the first click on each button.
  const engine::Json data = Data(server.receivedFor("115").at(0));
  EXPECT_EQ(Envelope(server.receivedFor("115").at(0)).GetJsonText("method"), "\"TYPE_USER_CARD_TOP_WEEK\"");
  EXPECT_EQ(Envelope(server.receivedFor("116").at(0)).GetJsonText("method"), "\"TYPE_USER_CARD_TOP_MONTH\"");
  EXPECT_EQ(data.Keys(), (std::vector<std::string>{"UserName", "DeviceID", "SessionID"}));
}

TEST_F(CardShop, TheTabBarHighlightsTheTabShown) {
  auto& bar = *At("PanelTotalTab/PanelTabBar")->GetComponent<PanelBuyTabController>();
  auto sprite = [](const engine::Ref<engine::GameObject>& tab) {
    return tab->GetComponent<engine::Image>()->overrideSprite;
  };
  // The shop opens with the top tab, index 3, already highlighted.
  EXPECT_EQ(bar._currentTabIndex, 3);
  EXPECT_EQ(sprite(bar._topTab), "IAP/tab_iap_highlight");
  EXPECT_EQ(sprite(bar._buyTab), "IAP/tab_iap");
  // Choosing the current tab again changes nothing, and neither do 5 and -1, which lie outside the
  // tabs. The index must keep naming a real tab, because it tells which highlight to take away at
  // the next switch.
  for (int index : {3, 5, -1}) {
    bar.onTabActvie(index);
    EXPECT_EQ(bar._currentTabIndex, 3);
    EXPECT_EQ(sprite(bar._topTab), "IAP/tab_iap_highlight");
  }
  // A click moves three things together: the index, the two pictures and the front position. The
  // tab that was in front is switched off as well.
  ASSERT_TRUE(Click("btnTabHistory"));
  EXPECT_EQ(bar._currentTabIndex, 2);
  EXPECT_EQ(sprite(bar._historyTab), "IAP/tab_iap_highlight");
  EXPECT_EQ(sprite(bar._topTab), "IAP/tab_iap");
  EXPECT_EQ(At("PanelHistoryTab")->siblingIndex(), 4);
  EXPECT_FALSE(Active("PanelTopTab"));
}

TEST_F(CardShop, TheHistoryRowsStandOneUnderAnotherInsideTheView) {
  for (const char* pin : {"700111", "700222", "700333"}) CardHistory::Append("VMS", pin, "SE99", "100000");
  ASSERT_TRUE(Click("btnTabHistory"));
  ASSERT_TRUE(Click("onClickRefreshCardInfo"));
  engine.Step();
  const auto& rows = Tab("PanelHistoryTab").pdList;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_TRUE(Stacked(rows));
  for (const auto& row : rows) EXPECT_EQ(Shown(row), engine::RectMask::Shown::Whole) << row->name();
  // Deleting a card closes the gap it leaves.
  const float secondCard = Box(rows[2]).y;
  rows[2]->GetComponent<Pendra::PDItem2>()->onClickDel();
  engine.Step();
  ASSERT_EQ(Tab("PanelHistoryTab").pdList.size(), 3u);
  EXPECT_TRUE(Stacked(Tab("PanelHistoryTab").pdList));
  EXPECT_FLOAT_EQ(Box(Tab("PanelHistoryTab").pdList[2]).y, secondCard);
}

TEST_F(CardShop, ATopListLongerThanItsViewScrollsToItsLastRow) {
  std::string records;
  for (int i = 0; i < 10; ++i) {
    records += std::string(i ? "," : "") + "{\"UserName\":\"player" + std::to_string(i) + "\",\"CardAmount\":\"" +
               std::to_string(1000000 - 50000 * i) + "\"}";
  }
  Script("115", nettest::Body("{\"ResponseCode\":\"0\",\"data\":{\"records\":[" + records + "]}}"));
  ASSERT_TRUE(Click("btnTopWeek"));
  ASSERT_TRUE(Settle());
  engine.Step();
  const auto& rows = Tab("PanelTopTab").pdList;
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_TRUE(Stacked(rows));
  EXPECT_EQ(Shown(rows.front()), engine::RectMask::Shown::Whole) << "the header starts in view";
  EXPECT_EQ(Shown(rows.back()), engine::RectMask::Shown::None) << "the tenth row starts below the view";
  // The wheel over the list, towards the player, brings the last row into view.
  engine::GameObject& view = *Tab("PanelTopTab").PD_ListContainer->parent();
  engine.input().PointerMove(engine::Input::kMouse, view.GetComponent<engine::RectTransform>()->ScreenRect().center());
  engine.input().Scroll({0.0f, -50.0f});
  engine.Step();
  EXPECT_TRUE(Stacked(rows));
  EXPECT_EQ(Shown(rows.back()), engine::RectMask::Shown::Whole);
  EXPECT_EQ(Shown(rows.front()), engine::RectMask::Shown::None);
}

TEST_F(CardShop, TheHighlightedTabIsAlwaysTheTabInFront) {
  const char* panels[4] = {"PanelBuyTab", "PanelSellTab", "PanelHistoryTab", "PanelTopTab"};
  auto& bar = *At("PanelTotalTab/PanelTabBar")->GetComponent<PanelBuyTabController>();
  const engine::Ref<engine::GameObject>* buttons[4] = {&bar._buyTab, &bar._sellTab, &bar._historyTab, &bar._topTab};
  // The window draws the highlight and the plain tab as figures of different colours.
  const engine::SpriteFigure* lit = engine.resources().FindFigure("IAP/tab_iap_highlight");
  const engine::SpriteFigure* plain = engine.resources().FindFigure("IAP/tab_iap");
  ASSERT_TRUE(lit && plain);
  EXPECT_FALSE(lit->color == plain->color);
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    int highlighted = -1, front = -1;
    for (int i = 0; i < 4; ++i) {
      if ((*buttons[i])->GetComponent<engine::Image>()->activeSprite() == "IAP/tab_iap_highlight") {
        EXPECT_EQ(highlighted, -1) << "one tab highlighted";
        highlighted = i;
      } else {
        EXPECT_EQ((*buttons[i])->GetComponent<engine::Image>()->activeSprite(), "IAP/tab_iap");
      }
      if (At(panels[i])->activeSelf()) {  // the tab in front, also while the shop is closed
        EXPECT_EQ(front, -1) << "one tab shown";
        front = i;
        EXPECT_EQ(At(panels[i])->siblingIndex(), GuiSellCardController::totalTab);
      }
    }
    EXPECT_EQ(highlighted, front);
    EXPECT_EQ(highlighted, bar._currentTabIndex);
  };
  check("the shop opens on the top tab");
  EXPECT_EQ(bar._currentTabIndex, 3);
  for (const char* step : {"btnTabSell", "btnTabSell", "btnTabBuy", "onClickShopCardItem50k", "onClickShopCodeBack",
                           "btnTabHistory", "onClickShopCardClose", "onClickCard", "btnTabTop", "btnTabBuy"}) {
    ASSERT_TRUE(Click(step)) << step;
    engine.Step();
    check(step);
  }
}

}  // namespace
