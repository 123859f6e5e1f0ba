// The replies of the operations that move points (a card exchange, a transfer, a top-up) that come
// after the user has left the play scene for the main menu: their notice shows in the menu with its
// close button, and closing it leaves the menu as it was, its login page in front.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/account_replies.h"
#include "net/card_charge.h"
#include "net/server_reply.h"
#include "tests/screens/menu_fixture.h"

namespace {

struct Case {
  const char* what;
  std::function<void()> send;
  std::string text;  // the notice
  int balance;       // after the reply, from 300000
};

class LateReply : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    Script("111", nettest::Body("{}"));
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    Constant::m_TransferTotalScoreNeed = 2000;
    Constant::m_TransferKeepRemaing = 3000;
    Constant::m_TransferMinScore = 1000;
    Constant::m_TransferLevelNeed = 0;
    SessionStore::SetLoginID(987654, "player1");
    PlayerController::setPlayerScore(300000);
    Constant::SetScoreUser(300000);
  }
  bool Active(const std::string& path) {
    engine::GameObject* object = At(path);
    return object && object->activeInHierarchy();
  }
  // The three operations, each sent with its reply held back a moment, and what its notice says
  // and the balance it leaves; the top-up goes to `cardService`.
  std::vector<Case> Operations(testsupport::LoopbackServer& cardService) {
    engine::Json card;
    card.Set("ResponseCode", "1");
    engine::Json refusal;
    refusal.Set("ResponseCode", "1");
    refusal.Set("Score", "0");
    engine::Json charged;
    charged.Set("status", "1");
    charged.Set("amount", "50000");
    testsupport::ScriptedReply lateCharge = Late(charged);
    cardService.ReplyTo("110", lateCharge);
    return {
        {"card exchange",
         [this, card] {
           Script("114", Late(card));
           Gui().onClickShopCardOpen();
           ASSERT_TRUE(Click("btnTabSell"));
           ASSERT_TRUE(Click("btnSellOK"));
         },
         AccountReplies::kCardNoScoreText, 300000},
        {"transfer",
         [this, refusal] {
           Script("106", Late(refusal));
           Gui().onClickShopTranserOpen();
           inputs = {{"inputToUser", "friend2"}, {"inputCoin", "1000"}};
           Gui().onClickTransferCoin();
         },
         AccountReplies::kTransferNoUserText, 300000},
        {"top-up",
         [this, &cardService] {
           Constant::trivexURL = cardService.url() + "/c?";
           Gui().onClickShopCardOpen();
           ASSERT_TRUE(Click("btnTabBuy"));
           ASSERT_TRUE(Click("onClickShopCardItem50k"));
           ASSERT_TRUE(Click("onClickShopCardMobi"));
           ASSERT_TRUE(Type("InputMaThe", "PIN123456"));
           ASSERT_TRUE(Type("InputSerie", "SER123456"));
           ASSERT_TRUE(Click("btnShopCodeOK"));
         },
         AccountReplies::ChargeDoneText("50000", 5000), 305000},
    };
  }
  static testsupport::ScriptedReply Late(const engine::Json& body) {
    testsupport::ScriptedReply reply = nettest::Json(body);
    reply.delay_seconds = 0.5;
    return reply;
  }
};


TEST_F(LateReply, ItsNoticeInTheMenuClosesAndLeavesTheLoginPage) {
  testsupport::LoopbackServer cardService;
  const std::vector<Case> cases = Operations(cardService);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadGame();
    PlayerController::setPlayerScore(300000);
    Constant::SetScoreUser(300000);
    c.send();
    ASSERT_EQ(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
    LoadMenu();
    ASSERT_TRUE(Active("PanelLogin"));
    ASSERT_FALSE(Active("PanelThongBao"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(PlayerController::getPlayerScore(), c.balance);
    // The notice is up with the reply's text and its close button, over the login page.
    ASSERT_TRUE(Active("PanelThongBao"));
    EXPECT_EQ(TextAt("PanelThongBao/Panel/Text"), c.text);
    EXPECT_TRUE(Active("PanelThongBao/Panel/btnClose"));
    EXPECT_TRUE(Active("PanelLogin"));
    EXPECT_NE(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
    // Closed, the menu is as it was: the login page in front, ready to log in.
    ASSERT_TRUE(Click("onPanelThongBao_Close"));
    EXPECT_FALSE(Active("PanelThongBao"));
    EXPECT_TRUE(Active("PanelLogin"));
    EXPECT_TRUE(Field("inputUserLogin") != nullptr);
  }
}

// Leaving the play scene while one of them runs: its forced submission waits for the reply (none
// goes while the operation runs) and then reports the balance the reply left, from the menu.
TEST_F(LateReply, ALeaveWhileItRunsSubmitsOnceItsReplyHasCome) {
  testsupport::LoopbackServer cardService;
  Script("103", nettest::Json(nettest::AckReply()));
  const std::vector<Case> cases = Operations(cardService);
  std::size_t reports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadGame();
    PlayerController::setPlayerScore(300000);
    Constant::SetScoreUser(300000);
    c.send();
    ASSERT_EQ(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
    // The home button: a forced submission, then the main menu.
    Gui().onClickHome();
    ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "MainMenu"; }));
    EXPECT_EQ(server.receivedFor("103").size(), reports);
    ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == reports + 1; }));
    ASSERT_TRUE(Settle());
    const auto sent = server.receivedFor("103");
    ASSERT_EQ(sent.size(), ++reports);
    EXPECT_EQ(Data(sent.back()).GetText("currentScore"), std::to_string(c.balance));
  }
}

}  // namespace
