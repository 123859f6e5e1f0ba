/*
 * Checks Util's text cipher and MD5 helpers against known answers, and the storage calls that
 * encipher both key and value. Passphrase, salt and IV are static fields of Util, so a change made
 * in one test would carry into the next; SetUp therefore loads the known-answer settings before
 * each test body. The tests write through Util and look at the result from below, through
 * StorageLocal or the preferences store.
 */
#include "state/util.h"

#include "engine/crypto.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/settings.h"
#include "state/storage_local.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

engine::Settings CipherSettings(const char* passphrase, const char* salt, const char* iv) {
  auto settings = engine::Settings::Parse("{}", nullptr);
  settings->Set("cipherPassphrase", passphrase);
  settings->Set("cipherSalt", salt);
  settings->Set("cipherIV", iv);
  return *settings;
}

// Known-answer test settings; the cipher is set to them and the store is a fresh memory store.
class UtilCipher : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Util::LoadCipherSettings(CipherSettings("TestPassphrase16", "Salt8chr", "InitVector16chr!")));
  }
  engine::Preferences& store_ = prefs;
};

// The answers can be fixed because no random part enters the ciphertext. The 16-byte and 17-byte
// texts share their first block, so their ciphertexts agree for 21 characters. The empty text
// gives no block at all.
TEST_F(UtilCipher, MatchesKnownAnswersAndDeciphersThemBack) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"x", "7qV8YfLAXF89r6FgLPoOmA=="},
      {"Cookie", "a2SZBL3OGf/pM0A5ijm7lg=="},
      {"0123456789abcdef", "tudqiZRcFWZjYLOGITy8Ng=="},
      {"0123456789abcdefg", "tudqiZRcFWZjYLOGITy8NllFCczjdoqMLajWJl1FFlQ="},
      {"Tiếng Việt", "z0AmGOBRt/wpL7uB5TM2fg=="},
  };
  for (const auto& [plain, cipher] : cases) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Util::EncryptText(plain), cipher);
    EXPECT_EQ(Util::DecryptString(cipher), plain);
  }
}

// Text is filled up to whole 16-byte blocks and then written as Base64: 17 bytes become 32, which
// make 11 groups of four, or 44 characters. Exactly 16 bytes stay one block, 24 characters, so no
// extra padding block follows.
TEST_F(UtilCipher, LengthGrowsByWholeBlocks) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0}, {"a", 24}, {std::string(15, 'a'), 24}, {std::string(16, 'a'), 24}, {std::string(17, 'a'), 44},
      {std::string(32, 'a'), 44}, {std::string(33, 'a'), 64},
      {"Tiếng Việt!!", 24},   // 16 UTF-8 bytes in 12 characters
      {"Việt Nam Việt", 44},  // 17 UTF-8 bytes in 13 characters
  };
  for (const auto& [plain, length] : cases) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Util::EncryptText(plain).size(), length);
  }
}

TEST_F(UtilCipher, RoundTripsTextOfManyLengthsAndScripts) {
  const std::string cases[] = {
      "Tiếng Việt",
      "Bắn cá đổi thưởng: Đạt được 1.000.000 điểm!",
      "ASP.NET_SessionId=abcdefghijklmnopqrstuvwx; path=/; HttpOnly",
      std::string(16, 'z'),
      std::string(1000, 'q'),
      std::string("inner\0zero", 10),  // a zero byte followed by text is kept
  };
  for (const std::string& plain : cases) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Util::DecryptString(Util::EncryptText(plain)), plain);
  }
}

// Zero bytes are the fill, so deciphering cannot tell the text's own from the added ones: "ab"
// with two zeros comes back as two letters, and a full block of zeros as nothing.
TEST_F(UtilCipher, TrailingZeroBytesAreLostOnTheWayBack) {
  EXPECT_EQ(Util::DecryptString(Util::EncryptText(std::string("ab\0\0", 4))), "ab");
  EXPECT_EQ(Util::DecryptString(Util::EncryptText(std::string(16, '\0'))), "");
}

// Several cases are valid Base64 and fail by their byte count alone: the 20 characters cut from
// the good text decode to 15 bytes, and seventeen bytes encode to 24 characters, as long as a
// proper one-block ciphertext.
TEST_F(UtilCipher, TextThatIsNotBase64OfWholeBlocksReadsAsEmpty) {
  const std::string good = Util::EncryptText("0123456789abcdefg");  // two blocks
  const std::vector<std::uint8_t> seventeen(17, 0x41);
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "this is not base64!"},
      {"URL-safe alphabet", "-_-_-_-_-_-_-_-_-_-_-w=="},
      {"misplaced fill", "7qV8YfLAXF89r6Fg=LPoOmA="},
      {"wrong length", "7qV8YfLAXF89r6FgLPoOmA="},
      {"one byte", "QQ=="},
      {"fifteen bytes", engine::Crypto::Base64Encode(std::vector<std::uint8_t>(15, 1))},
      {"seventeen bytes", engine::Crypto::Base64Encode(seventeen)},
      {"truncated ciphertext", good.substr(0, 20)},
      {"garbage bytes", std::string("\x00\xff\xfe garbage \x01", 13)},
      {"whitespace around", " " + good + "\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    engine::LogCapture log;
    EXPECT_EQ(Util::DecryptString(text), "");
    EXPECT_TRUE(log.contains("DecryptString")) << log.text();
  }
  EXPECT_EQ(Util::DecryptString(good), "0123456789abcdefg");
}

TEST_F(UtilCipher, Md5OfUtf8BytesByBothRoutes) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"363", "00411460f7c92d2124a67ea0f4cb5f85"},
      {"Tiếng Việt", "ad35b2da797ec3aa7781782676b0fc8a"},
  };
  for (const auto& [text, digest] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Util::EncrypteMD5(text), digest);
    EXPECT_EQ(Util::GetMd5Hash(text), digest);
  }
}

// The second write finds the first entry because a key enciphers the same way each time; with a
// random IV it would land under a new name.
TEST_F(UtilCipher, StoringTwiceUnderOneKeyLeavesOneEntry) {
  Util::SetStringToStorage("k", "x");
  Util::SetStringToStorage("k", "x");
  ASSERT_EQ(store_.Keys(), std::vector<std::string>{Util::EncryptText("k")});
  EXPECT_EQ(store_.GetString(Util::EncryptText("k")), "7qV8YfLAXF89r6FgLPoOmA==");
  EXPECT_EQ(Util::GetStringFromStorage("k"), "x");

  Util::SetStringToStorage("k", "Tiếng Việt");
  EXPECT_EQ(store_.Keys().size(), 1u);
  EXPECT_EQ(Util::GetStringFromStorage("k"), "Tiếng Việt");
}

TEST_F(UtilCipher, EncipheredAndPlainEntriesDoNotCollide) {
  StorageLocal::setString("Cookie", "plain cookie");
  Util::SetStringToStorage("Cookie", "menu cookie");
  EXPECT_EQ(StorageLocal::getString("Cookie"), "plain cookie");
  EXPECT_EQ(StorageLocal::getString("a2SZBL3OGf/pM0A5ijm7lg=="), Util::EncryptText("menu cookie"));
  EXPECT_EQ(Util::GetStringFromStorage("Cookie"), "menu cookie");
}

TEST_F(UtilCipher, AKeyNeverStoredReadsAsEmpty) {
  engine::LogCapture log;
  EXPECT_EQ(Util::GetStringFromStorage("never stored"), "");
  EXPECT_EQ(log.text(), "");  // a missing entry is not damage
}

TEST_F(UtilCipher, ADamagedStoredValueReadsAsEmpty) {
  // Written under the enciphered key, so the lookup succeeds and the failure comes from the value:
  // % is outside the Base64 alphabet.
  StorageLocal::setString(Util::EncryptText("k"), "%%% damaged %%%");
  engine::LogCapture log;
  EXPECT_EQ(Util::GetStringFromStorage("k"), "");
  EXPECT_FALSE(log.contains("damaged %%%")) << "the stored text must stay out of the log";
}

TEST_F(UtilCipher, BadSettingsAreRefusedNamingTheKeyAndTheOldOnesStay) {
  struct Case {
    const char* name;
    const char* passphrase;
    const char* salt;
    const char* iv;
    const char* bad_key;
    const char* bad_value;
  };
  // Each row spoils one value and gives new, valid ones for the other two, so a loader that
  // assigned fields as it went would fail the checks of the old values. The tab row has the right
  // length of 8, which leaves the character as the reason for refusal. The last column must not
  // reach the log; an empty value has nothing to look for.
  const Case cases[] = {
      {"short passphrase", "Short15chars!!!", "NewSalt8", "NewInitVector16!", "cipherPassphrase", "Short15chars!!!"},
      {"long salt", "NewPassphrase-16", "NewSalt89", "NewInitVector16!", "cipherSalt", "NewSalt89"},
      {"short iv", "NewPassphrase-16", "NewSalt8", "NewInitVector15", "cipherIV", "NewInitVector15"},
      {"empty iv", "NewPassphrase-16", "NewSalt8", "", "cipherIV", nullptr},
      {"tab in the salt", "NewPassphrase-16", "New\tSalt", "NewInitVector16!", "cipherSalt", "New\tSalt"},
      {"non-ASCII passphrase", "Mật khẩu 16 ký", "NewSalt8", "NewInitVector16!", "cipherPassphrase", "Mật khẩu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    EXPECT_FALSE(Util::LoadCipherSettings(CipherSettings(c.passphrase, c.salt, c.iv)));
    EXPECT_TRUE(log.contains(c.bad_key)) << log.text();
    if (c.bad_value) {
      EXPECT_FALSE(log.contains(c.bad_value)) << log.text();
    }
    EXPECT_EQ(Util::PasswordHash, "TestPassphrase16");
    EXPECT_EQ(Util::SaltKey, "Salt8chr");
    EXPECT_EQ(Util::VIKey, "InitVector16chr!");
    EXPECT_EQ(Util::EncryptText("x"), "7qV8YfLAXF89r6FgLPoOmA==");
  }

  engine::LogCapture log;
  // With all three keys absent, one load names all three, so checking goes on past the first bad
  // key.
  EXPECT_FALSE(Util::LoadCipherSettings(*engine::Settings::Parse("{}", nullptr)));
  EXPECT_TRUE(log.contains("cipherPassphrase"));
  EXPECT_TRUE(log.contains("cipherSalt"));
  EXPECT_TRUE(log.contains("cipherIV"));
}

TEST_F(UtilCipher, ChangedSettingsTakeEffectAtOnce) {
  EXPECT_EQ(Util::EncryptText("x"), "7qV8YfLAXF89r6FgLPoOmA==");

  std::string error;
  const auto shipped = engine::Settings::Load(FISHTABLE_SOURCE_DIR "/assets/settings.json", &error);
  ASSERT_TRUE(shipped.has_value()) << error;
  ASSERT_TRUE(Util::LoadCipherSettings(*shipped));
  // The development vector of the shipped settings, computed with the OpenSSL command line
  // (the commands are beside the development vectors in tests/engine/crypto_test.cpp).
  EXPECT_EQ(Util::EncryptText("x"), "A8EqnVGWc1VV1Bx9A7Y4dw==");
  EXPECT_EQ(Util::DecryptString("A8EqnVGWc1VV1Bx9A7Y4dw=="), "x");
  EXPECT_NE(Util::DecryptString("7qV8YfLAXF89r6FgLPoOmA=="), "x");

  // Direct assignments count too: a key derived for older settings is never reused.
  Util::PasswordHash = "TestPassphrase16";
  Util::VIKey = "InitVector16chr!";
  const std::string mixed = Util::EncryptText("x");  // the salt is still the shipped one
  // Passphrase and IV are the test values again but the salt is not, so differing from both
  // answers shows that the salt counts too.
  EXPECT_NE(mixed, "7qV8YfLAXF89r6FgLPoOmA==");
  EXPECT_NE(mixed, "A8EqnVGWc1VV1Bx9A7Y4dw==");
  Util::SaltKey = "Salt8chr";
  EXPECT_EQ(Util::EncryptText("x"), "7qV8YfLAXF89r6FgLPoOmA==");
}

TEST_F(UtilCipher, WithoutValidSettingsNothingIsEncipheredOrStored) {
  // An empty IV makes the settings invalid as a set. Storing must then write nothing: keys would
  // encipher to an empty string, and different keys would fall together under it.
  Util::VIKey.clear();
  engine::LogCapture log;
  EXPECT_EQ(Util::EncryptText("x"), "");
  EXPECT_EQ(Util::DecryptString("7qV8YfLAXF89r6FgLPoOmA=="), "");
  Util::SetStringToStorage("k", "x");
  EXPECT_TRUE(store_.Keys().empty());
  EXPECT_EQ(Util::GetStringFromStorage("k"), "");
  EXPECT_TRUE(log.contains("cipher settings")) << log.text();
}

}  // namespace
