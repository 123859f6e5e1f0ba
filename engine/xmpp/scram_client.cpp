/*
 * Plays the client's side of a SCRAM login over SHA-1 or SHA-256. ClientFirst gives the opening
 * message, ClientFinal checks the server's challenge and answers it with a proof, and
 * CheckServerFinal compares the server's closing signature with the one ClientFinal left in
 * serverSignature_. One object must serve the whole exchange in that order, because the user name
 * and nonce of the opening message are part of the signed text. On failure the two checking calls
 * give nullopt or false, and a reason in `why` unless it is null.
 */
#include "engine/xmpp/scram_client.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>

#include "engine/crypto.h"

namespace engine {
namespace {

const EVP_MD* Md(ScramClient::Hash hash) { return hash == ScramClient::Hash::Sha1 ? EVP_sha1() : EVP_sha256(); }

// A comma separates attributes and "=" starts an escape, so neither may appear raw in the name:
// "a,b=c" becomes "a=2Cb=3Dc".
std::string SaslName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '=') {
      out += "=3D";
    } else if (c == ',') {
      out += "=2C";
    } else {
      out += c;
    }
  }
  return out;
}

// The value of attribute `key` ("r", "s", "i", "v", "e") of a SCRAM message, or nullopt.
std::optional<std::string_view> Attribute(std::string_view message, char key) {
  std::size_t start = 0;
  while (start <= message.size()) {
    std::size_t end = message.find(',', start);
    if (end == std::string_view::npos) end = message.size();
    std::string_view part = message.substr(start, end - start);
    // Only the "=" after the key is a separator, so Base64 padding stays in the value: "s=QQ=="
    // yields "QQ==". The first match wins, and the result is a view into `message`.
    if (part.size() >= 2 && part[0] == key && part[1] == '=') return part.substr(2);
    start = end + 1;
  }
  return std::nullopt;
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

ScramClient::ScramClient(Hash hash, std::string user, std::string password, std::string nonce)
    : hash_(hash), user_(std::move(user)), password_(std::move(password)), nonce_(std::move(nonce)) {
  if (nonce_.empty()) {
    std::vector<std::uint8_t> random(24);
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
      // No randomness: the login fails at the server's check rather than going on with a guessable nonce.
      random.assign(random.size(), 0);
    }
    nonce_ = Crypto::Base64Encode(random);
  }
}

const char* ScramClient::mechanism() const { return hash_ == Hash::Sha1 ? "SCRAM-SHA-1" : "SCRAM-SHA-256"; }

std::string ScramClient::ClientFirst() const { return "n,,n=" + SaslName(user_) + ",r=" + nonce_; }

// The buffer starts at OpenSSL's largest digest size and is cut to the length written; an empty
// result means failure.
std::vector<std::uint8_t> ScramClient::Hmac(const std::vector<std::uint8_t>& key, std::string_view data) const {
  std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (!HMAC(Md(hash_), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), out.data(), &length)) {
    return {};
  }
  out.resize(length);
  return out;
}

std::vector<std::uint8_t> ScramClient::Digest(const std::vector<std::uint8_t>& data) const {
  std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, Md(hash_), nullptr) != 1) return {};
  out.resize(length);
  return out;
}

std::optional<std::string> ScramClient::ClientFinal(std::string_view serverFirst, std::string* why) {
  auto fail = [why](const char* text) -> std::optional<std::string> {
    if (why) *why = text;
    return std::nullopt;
  };
  if (serverFirst.size() > 4096) return fail("the server's SCRAM challenge is too long");
  if (serverFirst.rfind("m=", 0) == 0) return fail("the server's SCRAM challenge asks for an unknown extension");
  const auto r = Attribute(serverFirst, 'r');
  const auto s = Attribute(serverFirst, 's');
  const auto i = Attribute(serverFirst, 'i');
  if (!r || !s || !i) return fail("the server's SCRAM challenge lacks its nonce, salt or iteration count");
  // The server must add at least one character of its own: for the nonce "abc", "abcX" passes and
  // "abc" does not.
  if (r->size() <= nonce_.size() || r->substr(0, nonce_.size()) != nonce_) {
    return fail("the server's SCRAM nonce does not extend the client's");
  }
  // Nine digits make at most 999999999, which fits a 32-bit int, so the loop below cannot overflow
  // before the range is checked.
  if (i->empty() || i->size() > 9) return fail("the server's SCRAM iteration count is out of range");
  int iterations = 0;
  for (char c : *i) {
    if (c < '0' || c > '9') return fail("the server's SCRAM iteration count is not a number");
    iterations = iterations * 10 + (c - '0');
  }
  if (iterations < 1 || iterations > kMaxIterations) return fail("the server's SCRAM iteration count is out of range");
  const std::optional<std::vector<std::uint8_t>> salt = Crypto::Base64Decode(*s);
  if (!salt || salt->empty()) return fail("the server's SCRAM salt is not Base64");

  const std::size_t keyLength = static_cast<std::size_t>(EVP_MD_get_size(Md(hash_)));
  std::vector<std::uint8_t> salted(keyLength);
  // The size test comes first because the length is then cast to int. The derived key is as long
  // as one digest, 20 bytes for SHA-1 or 32 for SHA-256.
  if (password_.size() > static_cast<std::size_t>(INT_MAX) ||
      PKCS5_PBKDF2_HMAC(password_.data(), static_cast<int>(password_.size()), salt->data(),
                        static_cast<int>(salt->size()), iterations, Md(hash_), static_cast<int>(keyLength),
                        salted.data()) != 1) {
    return fail("the SCRAM key cannot be derived");
  }
  const std::vector<std::uint8_t> clientKey = Hmac(salted, "Client Key");
  const std::vector<std::uint8_t> storedKey = Digest(clientKey);
  const std::vector<std::uint8_t> serverKey = Hmac(salted, "Server Key");
  const std::string withoutProof = "c=biws,r=" + std::string(*r);
  // The signed text is the opening message without its leading "n,,", the challenge exactly as
  // received, and the final message without its proof. Both ends must build it byte for byte
  // alike, or the signatures differ.
  const std::string authMessage = ClientFirst().substr(3) + "," + std::string(serverFirst) + "," + withoutProof;
  const std::vector<std::uint8_t> signature = Hmac(storedKey, authMessage);
  // Equal sizes also keep the XOR loop below inside both buffers.
  if (clientKey.empty() || signature.size() != clientKey.size()) return fail("the SCRAM proof cannot be computed");
  std::vector<std::uint8_t> proof(clientKey.size());
  // The server, which keeps only the stored key, can compute the same signature, XOR it away and
  // hash the result to compare it with that key.
  for (std::size_t k = 0; k < proof.size(); ++k) proof[k] = clientKey[k] ^ signature[k];
  // Assigned after the last failure exit, so it stays empty until a challenge has been answered.
  serverSignature_ = Hmac(serverKey, authMessage);
  return withoutProof + ",p=" + Crypto::Base64Encode(proof);
}

bool ScramClient::CheckServerFinal(std::string_view serverFinal, std::string* why) const {
  // Tested before the comparison, so that an empty expected signature is never matched against an
  // empty value from the server.
  if (serverSignature_.empty()) {
    if (why) *why = "the server ended SCRAM before its challenge";
    return false;
  }
  // An error attribute ends the check even if a signature comes with it.
  if (const auto e = Attribute(serverFinal, 'e')) {
    if (why) *why = "the server refused the SCRAM proof";
    return false;
  }
  const auto v = Attribute(serverFinal, 'v');
  const std::optional<std::vector<std::uint8_t>> signature = v ? Crypto::Base64Decode(*v) : std::nullopt;
  if (!signature || AsText(*signature) != AsText(serverSignature_)) {
    if (why) *why = "the server's SCRAM signature is wrong: it does not know the account's secret";
    return false;
  }
  return true;
}

}  // namespace engine
