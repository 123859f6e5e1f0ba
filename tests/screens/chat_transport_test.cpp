// The play scene's chat panel against chat servers it must not trust: one without TLS and one whose
// certificate is not the trusted one. The chat shows ConnectionLost, nothing secret goes out, and
// the play goes on.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "content/chat_panel.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "play/game_update.h"
#include "play/play_stats.h"
#include "screens/chat_new_gui.h"
#include "state/constant.h"
#include "tests/support/plain_xmpp_recorder.h"
#include "tests/support/prosody_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"
#include "tests/support/test_world.h"

namespace {

class ChatTransport : public testsupport::WorldTest {
 protected:
  void UseChatServer(int port, const std::string& caFile) {
    nlohmann::json s = {{"chatAppId", "test-app"},
                        {"chatHost", "127.0.0.1"},
                        {"chatPort", port},
                        {"chatDomain", testsupport::ProsodyServer::kDomain},
                        {"chatRoomDomain", testsupport::ProsodyServer::kRoomDomain},
                        {"chatChannels", "chung"},
                        {"chatCaFile", caFile}};
    std::string error;
    auto settings = engine::Settings::Parse(s.dump(), &error);
    ASSERT_TRUE(settings) << error;
    content::LoadChatSettings(*settings);
  }

  // Plays the play scene until its chat shows ConnectionLost (at most 15 s), then 300 frames more.
  void PlayUntilTheChatIsLost() {
    content::RegisterContent(engine);
    Constant::m_UserName = "tuan";
    ASSERT_TRUE(engine.LoadScene("game"));
    ChatNewGui* chat = engine.activeScene().FindObjectOfType<ChatNewGui>(true);
    ASSERT_NE(chat, nullptr);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (chat->StateText->text != "ConnectionLost" && std::chrono::steady_clock::now() < end) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(chat->StateText->text, "ConnectionLost");
    const float lostAt = engine.time().time();
    const int fishBefore = PlayStats::fishSpawned;
    for (int i = 0; i < 300; ++i) engine.Step();
    EXPECT_EQ(engine.activeScene().name(), "game");
    EXPECT_EQ(GameUpdate::Instance().m_gamestate, GameUpdate::gamestate_gameplay);
    EXPECT_GT(engine.time().time(), lostAt + 4.9f);
    EXPECT_GT(PlayStats::fishSpawned, fishBefore) << "herds keep coming";
    EXPECT_EQ(chat->StateText->text, "ConnectionLost");
  }

  testsupport::TempDir dir_{"chat-transport"};
};

TEST_F(ChatTransport, AServerWithoutTlsIsRefusedBeforeTheSecretAndThePlayGoesOn) {
  testsupport::PlainXmppRecorder server;
  ASSERT_GT(server.port(), 0);
  UseChatServer(server.port(), "");
  PlayUntilTheChatIsLost();
  const std::string wire = server.received();
  EXPECT_NE(wire.find("<stream:stream"), std::string::npos) << "the panel reached the server";
  EXPECT_EQ(wire.find("password"), std::string::npos) << wire;
  EXPECT_EQ(wire.find("<auth"), std::string::npos) << wire;
}

TEST_F(ChatTransport, AServerWhoseCertificateIsNotTheTrustedOneIsRefusedAndThePlayGoesOn) {
  std::string error;
  auto other = testsupport::TestCertificate::SelfSigned(dir_ / "certs", "other",
                                                        {testsupport::ProsodyServer::kDomain}, &error);
  ASSERT_TRUE(other) << error;
  testsupport::ProsodyServer prosody(dir_ / "prosody");
  ASSERT_TRUE(prosody.started()) << prosody.error();
  UseChatServer(prosody.port(), other->certificate().string());
  PlayUntilTheChatIsLost();
}

}  // namespace
