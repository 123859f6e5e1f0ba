/*
 * Checks engine::Crypto against known answers, round trips and inputs it must refuse. Small
 * helpers turn text and hex into byte vectors and back, so results compare as readable strings.
 * The cipher-set tests join the primitives in one chain: a key derived from a passphrase,
 * zero-padded text enciphered under it, then Base64, and the same path in reverse. Other tests
 * take each primitive alone, and the last one puts PEM text from generated certificates through
 * the trust check.
 */
#include "engine/crypto.h"

#include "engine/settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Crypto;
using Bytes = std::vector<std::uint8_t>;

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Reads two digits per byte, so "fbff" gives 0xfb, 0xff. The test `i + 1 < hex.size()` avoids
// subtracting from an unsigned size, which would wrap for empty input; it also leaves out a lone
// last digit. std::stoi throws if a pair does not start with a hex digit, which fails the calling
// test.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

std::string ToHex(const Bytes& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    // The high half goes first and each half gets its own digit, so 0x0f becomes "0f" and the
    // output is exactly twice as long as the input.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

Bytes ZeroPadded(std::string_view text) {
  Bytes bytes = FromText(text);
  // Rounds the length up to a multiple of 16: 6 bytes give 21 / 16 * 16 = 16, 17 give 32, while 16
  // stay 16 and 0 stay 0. Unlike PKCS#7, this adds nothing to text that already fills its blocks.
  bytes.resize((bytes.size() + 15) / 16 * 16, 0);
  return bytes;
}

// The string cipher's whole path at this level: PBKDF2 key, zero padding, AES-256-CBC, Base64.
struct CipherSet {
  const char* name;
  const char* passphrase;
  const char* salt;
  // Used as raw text bytes, not hex, so it must be exactly 16 characters long.
  const char* iv;
  // Must be 64 lower-case digits, because it is compared as text with what ToHex returns for a
  // 32-byte key.
  const char* key_hex;
  std::vector<std::pair<std::string, std::string>> vectors;  // plain text -> Base64
};

// The development settings shipped in assets/settings.json. Computed with the OpenSSL command line:
//   K=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:DevPassphrase-16
//         -kdfopt salt:DevSalt8 -kdfopt iter:1000 PBKDF2 | tr -d ':' | tr A-F a-f)   # one line
//   { printf '%s' "$PLAIN"; head -c $PAD /dev/zero; } |   # PAD = zero bytes up to a multiple of 16
//     openssl enc -aes-256-cbc -nopad -K "$K" -iv "$(printf 'DevInitVector16!' | xxd -p)" | base64 -w0
const CipherSet kDevelopment = {
    "development",
    "DevPassphrase-16",
    "DevSalt8",
    "DevInitVector16!",
    "b3e2e82900e96d75ee829c10aeee1b6bb2cfbbb4488e32effaa5688ea3d909e2",
    {{"x", "A8EqnVGWc1VV1Bx9A7Y4dw=="},
     {"Cookie", "soIQvBZG07O9RqOH3aNEow=="},
     {"0123456789abcdef", "nxJ507Zc/UtXYO4VGRhJkQ=="},
     {"0123456789abcdefg", "nxJ507Zc/UtXYO4VGRhJkXcxbiWtw4R569RcIQ5wXzQ="},
     {"Tiếng Việt", "gKFFZLghnUvCocRPPR7kbg=="}}};

// A second, independent set of test settings with known answers.
const CipherSet kTest = {
    "test",
    "TestPassphrase16",
    "Salt8chr",
    "InitVector16chr!",
    "0f0ea63eb51df25d850a0521bf83192d53691166c1abc57c71aac87715684698",
    {{"x", "7qV8YfLAXF89r6FgLPoOmA=="},
     {"Cookie", "a2SZBL3OGf/pM0A5ijm7lg=="},
     {"0123456789abcdef", "tudqiZRcFWZjYLOGITy8Ng=="},
     {"0123456789abcdefg", "tudqiZRcFWZjYLOGITy8NllFCczjdoqMLajWJl1FFlQ="},
     {"Tiếng Việt", "z0AmGOBRt/wpL7uB5TM2fg=="}}};

TEST(CryptoCipherVectors, DerivedKeyEncipheringAndDecipheringMatchKnownAnswers) {
  for (const CipherSet* set : {&kDevelopment, &kTest}) {
    SCOPED_TRACE(set->name);
    // 1000 rounds and 32 bytes repeat the iter and keylen values of the openssl command above;
    // changing either one makes every stored answer wrong.
    const Bytes key = Crypto::Pbkdf2HmacSha1(set->passphrase, set->salt, 1000, 32);
    // The key is checked first and ends the test on a mismatch, since each cipher text below
    // depends on it.
    ASSERT_EQ(ToHex(key), set->key_hex);
    const Bytes iv = FromText(set->iv);
    for (const auto& [plain, base64] : set->vectors) {
      SCOPED_TRACE(plain);
      const auto cipher = Crypto::Aes256CbcEncrypt(key, iv, ZeroPadded(plain));
      ASSERT_TRUE(cipher.has_value());
      // The 16- and 17-character texts share their first block, so their Base64 agrees for 21
      // characters (126 bits). The shorter one needs no extra block; the longer one grows to 32
      // bytes.
      EXPECT_EQ(Crypto::Base64Encode(*cipher), base64);

      const auto decoded = Crypto::Base64Decode(base64);
      ASSERT_TRUE(decoded.has_value());
      const auto back = Crypto::Aes256CbcDecrypt(key, iv, *decoded);
      ASSERT_TRUE(back.has_value());
      // Decryption hands back the zero fill as well, so the result is compared with the padded
      // text and not with `plain`. Dropping the zeros is left to the caller.
      EXPECT_EQ(*back, ZeroPadded(plain));
    }
  }
}

// Ties the known answers to the settings file: without this check the vectors could go on passing
// for values the game no longer loads.
TEST(CryptoCipherVectors, ShippedSettingsAreTheOnesTheDevelopmentVectorsWereComputedFor) {
  std::string error;
  const auto settings = engine::Settings::Load(FISHTABLE_SOURCE_DIR "/assets/settings.json", &error);
  ASSERT_TRUE(settings.has_value()) << error;
  // If these change, recompute the development vectors above with the commands beside them.
  EXPECT_EQ(settings->GetString("cipherPassphrase"), kDevelopment.passphrase);
  EXPECT_EQ(settings->GetString("cipherSalt"), kDevelopment.salt);
  EXPECT_EQ(settings->GetString("cipherIV"), kDevelopment.iv);
}

TEST(CryptoPbkdf2, MatchesPublishedHmacSha1Vectors) {
  // RFC 6070 vectors; one block and a derived length that is not a whole number of blocks.
  EXPECT_EQ(ToHex(Crypto::Pbkdf2HmacSha1("password", "salt", 1, 20)), "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
  // With one iteration the derived block is just the first HMAC. 4096 iterations also exercise the
  // chain in which each HMAC feeds the next and all of them are XORed together.
  EXPECT_EQ(ToHex(Crypto::Pbkdf2HmacSha1("password", "salt", 4096, 20)), "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
  // SHA-1 yields 20 bytes a block, so 25 bytes take the whole first block and 5 bytes of a second
  // one, which covers both the block counter and the cut at the end.
  EXPECT_EQ(ToHex(Crypto::Pbkdf2HmacSha1("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25)),
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
}

TEST(CryptoPbkdf2, RejectsImpossibleParameters) {
  // The function returns a plain byte vector, so an empty one is its failure signal. A caller has
  // to check for it before using the result as a key.
  EXPECT_TRUE(Crypto::Pbkdf2HmacSha1("password", "salt", 0, 32).empty());
  EXPECT_TRUE(Crypto::Pbkdf2HmacSha1("password", "salt", -5, 32).empty());
  EXPECT_TRUE(Crypto::Pbkdf2HmacSha1("password", "salt", 1000, 0).empty());
  // Empty inputs are legal ones, not failures.
  EXPECT_EQ(Crypto::Pbkdf2HmacSha1("", "", 1, 32).size(), 32u);
}

TEST(CryptoAes256Cbc, MatchesNistVectorAndChainsBlocks) {
  // NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt, first two blocks.
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // 32 bytes make two blocks. The second expected block comes out right only if the first cipher
  // block was XORed into it, so a mode without chaining would fail here.
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const auto cipher = Crypto::Aes256CbcEncrypt(key, iv, plain);
  ASSERT_TRUE(cipher.has_value());
  // Exactly two blocks: no padding block is added.
  EXPECT_EQ(ToHex(*cipher), "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  const auto back = Crypto::Aes256CbcDecrypt(key, iv, *cipher);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, plain);
}

TEST(CryptoAes256Ecb, MatchesNistVectorPadsAndRefusesBadPadding) {
  // NIST SP 800-38A, F.1.5 ECB-AES256.Encrypt, first block; PKCS#7 then adds a block of padding.
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  const auto cipher = Crypto::Aes256EcbPkcs7Encrypt(key, plain);
  ASSERT_TRUE(cipher.has_value());
  // PKCS#7 adds between 1 and 16 bytes, so 16 bytes of text become 32 of cipher text. The
  // assertion also guards the iterator arithmetic below, which reaches up to 20 bytes in.
  ASSERT_EQ(cipher->size(), 32u);
  EXPECT_EQ(ToHex(Bytes(cipher->begin(), cipher->begin() + 16)), "f3eed1bdb5d2a03c064b5a7e3db181f8");
  const auto back = Crypto::Aes256EcbPkcs7Decrypt(key, *cipher);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, plain);
  // A ciphertext that is not whole blocks, a short key, or a last block whose padding does not
  // check out is refused.
  EXPECT_FALSE(Crypto::Aes256EcbPkcs7Decrypt(key, Bytes(cipher->begin(), cipher->begin() + 20)));
  EXPECT_FALSE(Crypto::Aes256EcbPkcs7Encrypt(Bytes(16, 1), plain));
  // The first cipher block alone deciphers to the plain block, whose last byte is 0x2a, or 42. A
  // padding length cannot exceed 16, so the call must fail instead of returning cut-down data.
  EXPECT_FALSE(Crypto::Aes256EcbPkcs7Decrypt(key, Bytes(cipher->begin(), cipher->begin() + 16)));
}

TEST(CryptoAes256Cbc, DecipheringKeepsEveryByteEvenWhenItLooksLikePadding) {
  const Bytes key(32, 7);
  const Bytes iv(16, 9);
  Bytes plain(32, 0x10);  // a full PKCS#7 padding block, which must not be stripped
  // Only the first block is changed; the second stays sixteen bytes of 0x10. A decryption that
  // strips padding would return 16 bytes here instead of 32.
  plain[0] = 'a';
  const auto cipher = Crypto::Aes256CbcEncrypt(key, iv, plain);
  ASSERT_TRUE(cipher.has_value());
  const auto back = Crypto::Aes256CbcDecrypt(key, iv, *cipher);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, plain);
}

TEST(CryptoAes256Cbc, RejectsWrongSizes) {
  const Bytes key(32, 1), iv(16, 2), block(16, 3);
  struct Case {
    // Each row has one wrong size and keeps the other two arguments valid, so a refusal can come
    // only from the size its name gives.
    const char* name;
    Bytes key, iv, data;
  };
  const Case cases[] = {
      {"short key", Bytes(31, 1), iv, block},
      {"long key", Bytes(33, 1), iv, block},
      {"128-bit key", Bytes(16, 1), iv, block},
      {"short iv", key, Bytes(15, 2), block},
      {"long iv", key, Bytes(17, 2), block},
      {"one byte", key, iv, Bytes(1, 3)},
      {"block and a byte", key, iv, Bytes(17, 3)},
      {"fifteen bytes", key, iv, Bytes(15, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both directions must refuse. Encryption does no padding of its own, so 17 bytes of data are
    // an error for it just as they are for decryption.
    EXPECT_FALSE(Crypto::Aes256CbcEncrypt(c.key, c.iv, c.data).has_value());
    EXPECT_FALSE(Crypto::Aes256CbcDecrypt(c.key, c.iv, c.data).has_value());
  }
}

TEST(CryptoAes256Cbc, NoDataGivesNoData) {
  const Bytes key(32, 1), iv(16, 2);
  const auto encrypted = Crypto::Aes256CbcEncrypt(key, iv, {});
  // Zero bytes are zero whole blocks: the result holds a value that is empty, which a caller can
  // tell apart from the missing value that means failure.
  ASSERT_TRUE(encrypted.has_value());
  EXPECT_TRUE(encrypted->empty());
  const auto decrypted = Crypto::Aes256CbcDecrypt(key, iv, {});
  ASSERT_TRUE(decrypted.has_value());
  EXPECT_TRUE(decrypted->empty());
}

// The digest of "363" starts with a zero byte, which must print as "00". Formatting bytes without
// a fixed width would shorten the string.
TEST(CryptoMd5, GivesThirtyTwoLowerCaseDigitsWithLeadingZeros) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"363", "00411460f7c92d2124a67ea0f4cb5f85"},
      {"Tiếng Việt", "ad35b2da797ec3aa7781782676b0fc8a"},
  };
  for (const auto& [text, digest] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Crypto::Md5Hex(text), digest);
  }
  // Bytes after a zero byte count too.
  EXPECT_NE(Crypto::Md5Hex(std::string_view("a\0b", 3)), Crypto::Md5Hex("a"));
}

TEST(CryptoBase64, EncodesAndDecodesPublishedVectors) {
  // RFC 4648 section 10, plus bytes that use "+" and "/".
  const std::pair<Bytes, const char*> cases[] = {
      {FromText(""), ""},
      {FromText("f"), "Zg=="},
      {FromText("fo"), "Zm8="},
      {FromText("foo"), "Zm9v"},
      {FromText("foob"), "Zm9vYg=="},
      {FromText("fooba"), "Zm9vYmE="},
      {FromText("foobar"), "Zm9vYmFy"},
      {FromHex("fbff"), "+/8="},
      {FromHex("000000"), "AAAA"},
  };
  // The rows cover the three possible tails: no "=", one and two. For 0xfb 0xff the bits split
  // into 62, 63 and 60, which gives "+/8" and one "=".
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Crypto::Base64Encode(bytes), text);
    const auto decoded = Crypto::Base64Decode(text);
    ASSERT_TRUE(decoded.has_value());
    // The decoded length excludes the "=" fill.
    EXPECT_EQ(*decoded, bytes);
  }
}

TEST(CryptoBase64, RoundTripsEveryLengthAndByteValue) {
  Bytes bytes;
  for (int length = 0; length <= 300; ++length) {
    SCOPED_TRACE(length);
    const std::string text = Crypto::Base64Encode(bytes);
    // Each started group of three bytes costs four characters: 1 byte gives 3 / 3 * 4 = 4, and 4
    // bytes give 6 / 3 * 4 = 8.
    EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4);
    // The longest input, 300 bytes, gives 400 characters, enough to show an encoder that breaks
    // its output into lines.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto back = Crypto::Base64Decode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, bytes);
    // Growing after the checks makes the first pass test empty input. As 37 is odd, the first 256
    // values are all different modulo 256, so every byte value occurs.
    bytes.push_back(static_cast<std::uint8_t>(length * 37 + 11));
  }
}

TEST(CryptoBase64, DecodeRejectsBadInput) {
  // The text is a std::string so that a row can hold a zero byte. In "QR==" the R is 17, binary
  // 010001; two of its bits finish the byte "A" and the other four, 0001, must be zero, as they
  // are in "QQ==". Accepting both would give one byte string several encodings.
  const std::pair<const char*, std::string> cases[] = {
      {"one character", "Q"},
      {"two characters", "QQ"},
      {"three characters", "QUI"},
      {"five characters", "QUJDR"},
      {"URL-safe alphabet", "-_-_"},
      {"character outside the alphabet", "QU$D"},
      {"trailing newline", "QUJD\n"},
      {"line break inside", "QUJD\nQUJD"},
      {"leading space", " QUJD"},
      {"fill only", "===="},
      {"three fill characters", "Q==="},
      {"fill in the middle", "Q=JD"},
      {"fill before the last group", "QQ==QUJD"},
      {"fill then a digit", "QU=D"},
      {"unused bits set before two fill characters", "QR=="},
      {"unused bits set before one fill character", "QUJ="},
      {"zero byte inside", std::string("QU\0D", 4)},
      {"byte above ASCII", "QU\xC3\xA9"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Crypto::Base64Decode(text).has_value());
  }
}

}  // namespace

namespace {

// A file that cannot be opened reads as an empty string, with no error raised.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(CryptoCertificates, APeerIsTrustedWhenItIsInTheFileOrSignedByOneThere) {
  testsupport::TempDir dir("certificates");
  std::string error;
  using testsupport::TestCertificate;
  auto authority = TestCertificate::SelfSigned(dir.path(), "authority", {"Test Authority"}, &error);
  ASSERT_TRUE(authority) << error;
  // The same name as the authority, another key: it names the authority as issuer, cannot sign as it.
  auto impostor = TestCertificate::SelfSigned(dir.path(), "impostor", {"Test Authority"}, &error);
  ASSERT_TRUE(impostor) << error;
  auto server = TestCertificate::SignedBy(*authority, dir.path(), "server", {"chat.localhost"}, &error);
  auto forged = TestCertificate::SignedBy(*impostor, dir.path(), "forged", {"chat.localhost"}, &error);
  auto other = TestCertificate::SelfSigned(dir.path(), "other", {"chat.localhost"}, &error);
  // All three are checked together before any is dereferenced; `error` is shared by the calls, so
  // it gives one message for whichever failed.
  ASSERT_TRUE(server && forged && other) << error;
  const std::string a = ReadText(authority->certificate()), s = ReadText(server->certificate()),
                    f = ReadText(forged->certificate()), o = ReadText(other->certificate());
  struct Row {
    const char* why;
    // Both are PEM text: `peer` is the certificate presented, `trusted` the content of the trust
    // file. Joining two texts, as in `o + a`, makes a file with two entries.
    std::string peer, trusted;
    bool expected;
  };
  for (const Row& r : {Row{"the file's own certificate", o, o, true},
                       Row{"signed by the file's authority", s, a, true},
                       Row{"the authority listed second", s, o + a, true},
                       Row{"signed by another key under the authority's name", f, a, false},
                       Row{"another certificate of the same name", o, s, false},
                       Row{"an authority is not trusted by what it signed", a, s, false},
                       Row{"no certificate in the file", s, "not a certificate", false},
                       Row{"an empty file", s, "", false},
                       Row{"a peer that is no certificate", "-----BEGIN CERTIFICATE-----\nAAAA\n", a, false}}) {
    // The forged and same-name rows show that a matching name is not enough and the signature or
    // the certificate itself must match. Trust also runs one way, from signer to signed.
    // Unreadable input on either side gives false.
    EXPECT_EQ(Crypto::CertificateIsTrusted(r.peer, r.trusted), r.expected) << r.why;
  }
}

}  // namespace
