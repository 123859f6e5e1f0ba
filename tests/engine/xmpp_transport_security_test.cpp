// The chat client's transport: the registration's secret and the login go only over TLS that the
// client trusts, against a plain XMPP stand-in and real Prosody servers on 127.0.0.1.
#include "engine/xmpp/xmpp_chat_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/plain_xmpp_recorder.h"
#include "tests/support/prosody_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"

namespace {

namespace fs = std::filesystem;
using engine::ChatState;
using engine::XmppChatClient;
using testsupport::ProsodyServer;
using testsupport::TestCertificate;

constexpr const char* kSecret = "zq-secret-7f3a91-zq";

struct Quiet : engine::ChatClientListener {
  std::vector<std::string> debug;
  void DebugReturn(engine::ChatDebugLevel, const std::string& m) override { debug.push_back(m); }
};

// Serves the client until `done` holds or 15 s pass.
bool Until(XmppChatClient& chat, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < end) {
    chat.Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

engine::XmppServer Server(const std::string& host, int port) {
  engine::XmppServer s;
  s.host = host;
  s.port = port;
  s.domain = ProsodyServer::kDomain;
  s.roomDomain = ProsodyServer::kRoomDomain;
  return s;
}

TEST(XmppLoopback, OnlyAddressesWrittenAsLoopbackAreLoopback) {
  struct Row {
    const char* host;
    bool loopback;
  };
  for (const Row& r : {Row{"127.0.0.1", true}, Row{"127.200.3.4", true}, Row{"::1", true}, Row{"[::1]", true},
                       Row{"localhost", false}, Row{"128.0.0.1", false}, Row{"10.0.0.7", false},
                       Row{"0.0.0.0", false}, Row{"::", false}, Row{"::ffff:127.0.0.1", false},
                       Row{"chat.example.org", false}, Row{"127.0.0.1.example.org", false}, Row{"", false}}) {
    EXPECT_EQ(XmppChatClient::IsLoopbackAddress(r.host), r.loopback) << r.host;
  }
}

TEST(XmppTransport, AServerWithoutTlsGetsNeitherTheSecretNorALogin) {
  // A server on a loopback address without the development setting, and one named by a host name
  // (not written as a loopback address) with it: both must offer TLS.
  struct Row {
    const char* host;
    bool allowUnencrypted;
  };
  for (const Row& r : {Row{"127.0.0.1", false}, Row{"localhost", true}}) {
    SCOPED_TRACE(r.host);
    testsupport::PlainXmppRecorder server;
    ASSERT_GT(server.port(), 0);
    engine::XmppServer s = Server(r.host, server.port());
    s.allowUnencrypted = r.allowUnencrypted;
    Quiet quiet;
    XmppChatClient chat(quiet, s);
    ASSERT_TRUE(chat.Connect({"test-app", "1.0", "an", kSecret}));
    ASSERT_TRUE(Until(chat, [&] { return chat.state() == ChatState::ConnectionLost; }))
        << engine::ChatStateName(chat.state()) << "\n" << server.received() << "\n" << testing::PrintToString(quiet.debug);
    // The play would go on: the client stays usable and quiet.
    for (int i = 0; i < 20; ++i) chat.Service();
    EXPECT_EQ(chat.state(), ChatState::ConnectionLost);
    const std::string wire = server.received();
    EXPECT_NE(wire.find("<stream:stream"), std::string::npos) << "the client reached the stand-in";
    EXPECT_EQ(wire.find(kSecret), std::string::npos) << wire;
    EXPECT_EQ(wire.find("password"), std::string::npos) << wire;
    EXPECT_EQ(wire.find("<auth"), std::string::npos) << wire;
    EXPECT_EQ(wire.find("PLAIN"), std::string::npos) << wire;
    bool said = false;
    for (const std::string& line : quiet.debug)
      said = said || line.find(r.allowUnencrypted ? "not a loopback address" : "offers no TLS") != std::string::npos;
    EXPECT_TRUE(said) << testing::PrintToString(quiet.debug);
  }
}

TEST(XmppTransport, ALocalDevelopmentServerGoesWithoutTlsOnlyWhenTheSettingsSaySo) {
  testsupport::PlainXmppRecorder server;
  ASSERT_GT(server.port(), 0);
  engine::XmppServer s = Server("127.0.0.1", server.port());
  s.allowUnencrypted = true;
  Quiet quiet;
  XmppChatClient chat(quiet, s);
  ASSERT_TRUE(chat.Connect({"test-app", "1.0", "an", kSecret}));
  ASSERT_TRUE(Until(chat, [&] { return server.received().find("mechanism=\"PLAIN\"") != std::string::npos; }))
      << server.received();
  EXPECT_NE(server.received().find(std::string("<password>") + kSecret + "</password>"), std::string::npos);
}

// Real Prosody servers with TLS, and clients that trust one certificate file or another.
class XmppTls : public ::testing::Test {
 protected:
  std::optional<TestCertificate> Certificate(const std::string& stem, const std::vector<std::string>& names,
                                             const TestCertificate* authority = nullptr) {
    std::string error;
    auto c = authority ? TestCertificate::SignedBy(*authority, dir_ / "certs", stem, names, &error)
                       : TestCertificate::SelfSigned(dir_ / "certs", stem, names, &error);
    EXPECT_TRUE(c) << error;
    return c;
  }

  // Connects user `user` with `secret`, trusting `caFile`: the state it ends in.
  ChatState Connect(const ProsodyServer& prosody, const std::string& caFile, const std::string& user,
                    const std::string& secret, Quiet* quiet = nullptr) {
    Quiet own;
    engine::XmppServer s = Server("127.0.0.1", prosody.port());
    s.caFile = caFile;
    XmppChatClient chat(quiet ? *quiet : own, s);
    EXPECT_TRUE(chat.Connect({"test-app", "1.0", user, secret}));
    Until(chat, [&] { return chat.state() == ChatState::Connected || chat.state() == ChatState::ConnectionLost; });
    return chat.state();
  }

  testsupport::TempDir dir_{"xmpp-tls"};
};

TEST_F(XmppTls, AServerWhoseCertificateIsNotTheTrustedOneNeverGetsTheSecret) {
  auto other = Certificate("other", {ProsodyServer::kDomain, ProsodyServer::kRoomDomain});
  auto misnamed = Certificate("misnamed", {"elsewhere.localhost"});
  ASSERT_TRUE(other && misnamed);
  struct Row {
    const char* why;
    std::optional<TestCertificate> serverCertificate;  // nullopt: the server's own
    std::string caFile;                                // "<own>": the server's own certificate
  };
  const std::vector<Row> rows = {
      {"another certificate for the same names", std::nullopt, other->certificate().string()},
      {"the system's authorities only", std::nullopt, ""},
      {"a certificate file that does not exist", std::nullopt, (dir_ / "missing.crt").string()},
      {"the trusted certificate, for another name", misnamed, "<own>"},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    ProsodyServer prosody(dir_ / ("prosody" + std::to_string(++n)), r.serverCertificate);
    ASSERT_TRUE(prosody.started()) << prosody.error();
    const std::string caFile = r.caFile == "<own>" ? prosody.certificate().string() : r.caFile;
    Quiet quiet;
    EXPECT_EQ(Connect(prosody, caFile, "an", kSecret, &quiet), ChatState::ConnectionLost) << prosody.LogText();
    if (caFile.find("missing.crt") != std::string::npos) {
      bool said = false;
      for (const std::string& line : quiet.debug) said = said || line.find("missing.crt does not exist") != std::string::npos;
      EXPECT_TRUE(said) << "the debug output names the file: " << testing::PrintToString(quiet.debug);
    }
    // The refused client registered nothing: the same user with another secret, trusting the
    // server's certificate, creates the account now.
    if (r.serverCertificate) continue;  // that server's name is not the chat domain
    EXPECT_EQ(Connect(prosody, prosody.certificate().string(), "an", "another-secret"), ChatState::Connected)
        << prosody.LogText();
  }
}

// libstrophe also trusts the system's authorities; OpenSSL reads where they are from SSL_CERT_FILE.
class SystemAuthorities {
 public:
  explicit SystemAuthorities(const fs::path& file) {
    if (const char* old = std::getenv("SSL_CERT_FILE")) old_ = old;
    setenv("SSL_CERT_FILE", file.c_str(), 1);
  }
  ~SystemAuthorities() {
    if (old_) {
      setenv("SSL_CERT_FILE", old_->c_str(), 1);
    } else {
      unsetenv("SSL_CERT_FILE");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(XmppTls, WithACertificateFileOnlyItAndWhatItSignedAreTrusted) {
  auto authority = Certificate("authority", {"Fishtable Test Authority"});
  ASSERT_TRUE(authority);
  auto signedByIt = Certificate("server", {ProsodyServer::kDomain, ProsodyServer::kRoomDomain}, &*authority);
  auto other = Certificate("other", {ProsodyServer::kDomain});
  ASSERT_TRUE(signedByIt && other);
  ProsodyServer prosody(dir_ / "prosody", signedByIt);
  ASSERT_TRUE(prosody.started()) << prosody.error();
  SystemAuthorities system(authority->certificate());
  // The system trusts the server's authority, the settings name another certificate: refused.
  Quiet quiet;
  EXPECT_EQ(Connect(prosody, other->certificate().string(), "an", kSecret, &quiet), ChatState::ConnectionLost);
  bool said = false;
  for (const std::string& line : quiet.debug) said = said || line.find("certificate") != std::string::npos;
  EXPECT_TRUE(said) << "the debug output says why";
  // The authority itself, or the server's own certificate, named in the settings: connected.
  EXPECT_EQ(Connect(prosody, authority->certificate().string(), "binh", kSecret), ChatState::Connected)
      << prosody.LogText();
  EXPECT_EQ(Connect(prosody, prosody.certificate().string(), "binh", kSecret), ChatState::Connected);
  // "an" was refused before its registration: its account is made now, with another secret.
  EXPECT_EQ(Connect(prosody, prosody.certificate().string(), "an", "another-secret"), ChatState::Connected);
}

}  // namespace
