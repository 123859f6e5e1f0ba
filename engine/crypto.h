#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Cryptographic primitives and Base64, backed by OpenSSL's libcrypto. Game code reaches OpenSSL
// only through this class. Every member is a pure function of its arguments and never throws.
class Crypto {
 public:
  // PBKDF2 with HMAC-SHA1 (RFC 2898): `length` bytes derived from the password's and salt's bytes.
  // Returns an empty vector when iterations < 1, length is 0, or an input is too long for OpenSSL.
  static std::vector<std::uint8_t> Pbkdf2HmacSha1(std::string_view password, std::string_view salt,
                                                  int iterations, std::size_t length);

  // AES-256 in CBC mode with cipher padding off: data must be whole 16-byte blocks (zero blocks
  // is allowed and gives an empty result), key32 exactly 32 bytes and iv16 exactly 16 bytes;
  // anything else, or a failure inside OpenSSL, gives std::nullopt.
  static std::optional<std::vector<std::uint8_t>> Aes256CbcEncrypt(std::span<const std::uint8_t> key32,
                                                                   std::span<const std::uint8_t> iv16,
                                                                   std::span<const std::uint8_t> data);
  // The inverse of Aes256CbcEncrypt, under the same rules; every deciphered byte is kept.
  static std::optional<std::vector<std::uint8_t>> Aes256CbcDecrypt(std::span<const std::uint8_t> key32,
                                                                   std::span<const std::uint8_t> iv16,
                                                                   std::span<const std::uint8_t> data);

  // AES-256 in ECB mode with PKCS#7 padding: any data in, whole blocks out; key32 exactly 32
  // bytes. Decrypting needs whole blocks whose padding checks out. Anything else gives std::nullopt.
  // ECB shows equal blocks as equal: only for formats that are fixed to it.
  static std::optional<std::vector<std::uint8_t>> Aes256EcbPkcs7Encrypt(std::span<const std::uint8_t> key32,
                                                                        std::span<const std::uint8_t> data);
  static std::optional<std::vector<std::uint8_t>> Aes256EcbPkcs7Decrypt(std::span<const std::uint8_t> key32,
                                                                        std::span<const std::uint8_t> data);

  // MD5 (RFC 1321) of the bytes as 32 lower-case hexadecimal digits, leading zeros kept.
  static std::string Md5Hex(std::string_view bytes);

  // Standard Base64 (RFC 4648 alphabet "A-Za-z0-9+/"), "=" fill, no line breaks.
  static std::string Base64Encode(std::span<const std::uint8_t> bytes);
  // Strict inverse of Base64Encode: the text must be exactly what Base64Encode produces for some
  // bytes. Whitespace, a character outside the alphabet, a length that is not a multiple of 4,
  // "=" anywhere but the last one or two places, or non-zero unused bits before the fill give
  // std::nullopt. "" decodes to no bytes.
  static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

  // Whether the X.509 certificate `peerPem` (PEM) is one of the certificates in `trustedPem`
  // (PEM, one or more) or was issued and signed by one of them. A text that holds no certificate
  // trusts nothing.
  static bool CertificateIsTrusted(std::string_view peerPem, std::string_view trustedPem);
};

}  // namespace engine
