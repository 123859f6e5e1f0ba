#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The client side of a SCRAM login (RFC 5802, RFC 7677) without channel binding: it writes the
// client's two messages and checks the server's, whose every field is validated before use. The
// server's iteration count is bounded (kMaxIterations), so that a hostile server cannot make the
// key derivation take minutes.
class ScramClient {
 public:
  enum class Hash { Sha1, Sha256 };
  static constexpr int kMaxIterations = 100000;

  // `nonce` is the client's nonce (printable ASCII without a comma); empty draws 24 random bytes.
  ScramClient(Hash hash, std::string user, std::string password, std::string nonce = {});

  // The SASL mechanism's name: "SCRAM-SHA-1" or "SCRAM-SHA-256".
  const char* mechanism() const;
  // "n,,n=USER,r=NONCE" (the user's '=' and ',' escaped).
  std::string ClientFirst() const;
  // The answer to the server's first message, or nullopt (with `why` set) when that message is
  // malformed, its nonce does not extend the client's, its salt is empty or its iteration count is
  // below 1 or above kMaxIterations.
  std::optional<std::string> ClientFinal(std::string_view serverFirst, std::string* why);
  // Whether the server's final message proves that it knows the password ("v=" with the right
  // signature). False before ClientFinal succeeded, or on an "e=" error.
  bool CheckServerFinal(std::string_view serverFinal, std::string* why) const;

 private:
  std::vector<std::uint8_t> Hmac(const std::vector<std::uint8_t>& key, std::string_view data) const;
  std::vector<std::uint8_t> Digest(const std::vector<std::uint8_t>& data) const;

  Hash hash_;
  std::string user_, password_, nonce_;
  std::vector<std::uint8_t> serverSignature_;
};

}  // namespace engine
