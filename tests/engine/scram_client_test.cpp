// The SCRAM client: the exchanges of RFC 5802 and RFC 7677, and the server messages it refuses.
#include "engine/xmpp/scram_client.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::ScramClient;

// Both exchanges use a fixed client nonce, since the proof and the server signature are computed
// over it and a drawn nonce would never match the expected strings.
TEST(ScramClient, MatchesTheExchangesOfTheStandards) {
  struct Case {
    ScramClient::Hash hash;
    const char* nonce;
    const char* serverFirst;
    const char* clientFinal;
    const char* serverFinal;
  };
  const Case cases[] = {
      {ScramClient::Hash::Sha1, "fyko+d2lbbFgONRv9qkxdawL",
       "r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,s=QSXCR+Q6sek8bf92,i=4096",
       "c=biws,r=fyko+d2lbbFgONRv9qkxdawL3rfcNHYJY1ZVvWVs7j,p=v0X8v3Bz2T0CJGbJQyF0X+HI4Ts=",
       "v=rmF9pqV8S7suAoZWja4dJRkFsKQ="},
      {ScramClient::Hash::Sha256, "rOprNGfwEbeRWgbNEkqO",
       "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096",
       "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,p=dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=",
       "v=6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4="},
  };
  for (const Case& c : cases) {
    ScramClient scram(c.hash, "user", "pencil", c.nonce);
    EXPECT_EQ(scram.ClientFirst(), std::string("n,,n=user,r=") + c.nonce);
    std::string why;
    // The signature here is the right one, yet it must be refused: the value to compare with
    // depends on the salt, iteration count and full nonce that only ClientFinal receives.
    EXPECT_FALSE(scram.CheckServerFinal(c.serverFinal, &why)) << "no proof before the challenge";
    const std::optional<std::string> final = scram.ClientFinal(c.serverFirst, &why);
    // Stops the test here on failure, because the next line dereferences the optional.
    ASSERT_TRUE(final) << why;
    EXPECT_EQ(*final, c.clientFinal);
    EXPECT_TRUE(scram.CheckServerFinal(c.serverFinal, &why)) << why;
    // An earlier success must not carry over: a signature with a trailing character, a server
    // error and an empty message are each refused after the valid one.
    EXPECT_FALSE(scram.CheckServerFinal("v=rmF9pqV8S7suAoZWja4dJRkFsKQ=x", &why));
    EXPECT_FALSE(scram.CheckServerFinal("e=invalid-proof", &why));
    EXPECT_FALSE(scram.CheckServerFinal("", &why));
  }
}

TEST(ScramClient, EscapesTheUserNameAndDrawsANonce) {
  // With no nonce argument each client draws its own, so two clients for the same user must open
  // differently. In the name, "=" becomes "=3D" and "," becomes "=2C", as a bare comma would end
  // the field.
  ScramClient a(ScramClient::Hash::Sha1, "a=b,c", "x");
  ScramClient b(ScramClient::Hash::Sha1, "a=b,c", "x");
  EXPECT_EQ(a.ClientFirst().rfind("n,,n=a=3Db=2Cc,r=", 0), 0u) << a.ClientFirst();
  EXPECT_NE(a.ClientFirst(), b.ClientFirst());
  EXPECT_STREQ(a.mechanism(), "SCRAM-SHA-1");
}

TEST(ScramClient, RefusesServerFirstMessagesOutOfBounds) {
  // Extends the client nonce "abcdef" by "XYZ", so cases built on it fail for their other fields.
  // A server nonce equal to "abcdef" is refused too, as it adds nothing.
  const std::string r = "r=abcdefXYZ";
  const struct {
    std::string message;
    // A fragment the reported reason must contain, so that a message refused on the wrong ground
    // still fails the test.
    const char* why;
  } cases[] = {
      {r + ",s=c2FsdA==,i=2000000000", "iteration count"},
      {r + ",s=c2FsdA==,i=100001", "iteration count"},
      {r + ",s=c2FsdA==,i=0", "iteration count"},
      {r + ",s=c2FsdA==,i=-1", "iteration count"},
      {r + ",s=c2FsdA==,i=99999999999999999999", "iteration count"},
      {r + ",s=c2FsdA==,i=12x", "iteration count"},
      {r + ",s=c2FsdA==", "lacks"},
      {r + ",i=4096", "lacks"},
      {"s=c2FsdA==,i=4096", "lacks"},
      {"r=other,s=c2FsdA==,i=4096", "does not extend"},
      {"r=abcdef,s=c2FsdA==,i=4096", "does not extend"},
      {r + ",s=not base64!,i=4096", "salt"},
      {r + ",s=,i=4096", "salt"},
      {"m=ext," + r + ",s=c2FsdA==,i=4096", "extension"},
      {r + ",s=c2FsdA==,i=4096," + std::string(5000, 'x'), "too long"},
      {"", "lacks"},
  };
  for (const auto& c : cases) {
    ScramClient scram(ScramClient::Hash::Sha256, "user", "pencil", "abcdef");
    std::string why;
    EXPECT_FALSE(scram.ClientFinal(c.message, &why)) << c.message.substr(0, 80);
    EXPECT_NE(why.find(c.why), std::string::npos) << c.message.substr(0, 80) << ": " << why;
  }
}

}  // namespace
