/*
 * Checks sizes, hands the work to OpenSSL and turns each failure into an empty result,
 * std::nullopt or false. The four AES entry points share one helper and differ only in the cipher
 * and two flags they pass. Base64 runs in chunks, and decoding validates the whole text before
 * OpenSSL sees it. The certificate check wraps a helper so that its clean-up runs whichever way
 * the helper returns.
 */
#include "engine/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t kAesKeyBytes = 32;
constexpr std::size_t kAesBlockBytes = 16;

// OpenSSL takes lengths as int; a chunk this size keeps every call far below INT_MAX.
constexpr std::size_t kBase64ChunkBytes = 3 * (std::size_t{1} << 20);
// The text length of one full byte chunk: 3145728 bytes encode to 4194304 characters. Change the
// two together, and keep them multiples of 3 and 4, or a chunk would end inside a Base64 group.
constexpr std::size_t kBase64ChunkChars = 4 * (std::size_t{1} << 20);

// Lets unique_ptr release the context on each early return of Aes256.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// AES-256 through OpenSSL: CBC without padding (whole blocks in and out), or ECB with PKCS#7
// padding (any length in; a ciphertext of whole blocks whose padding must check out on the way back).
std::optional<std::vector<std::uint8_t>> Aes256(const EVP_CIPHER* cipher, bool pkcs7, bool encrypt,
                                                std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                                std::span<const std::uint8_t> data) {
  if (key.size() != kAesKeyBytes) return std::nullopt;
  // The ECB callers pass an empty iv, so its size is checked for CBC alone.
  if (!pkcs7 && iv.size() != kAesBlockBytes) return std::nullopt;
  // Only PKCS#7 encryption accepts a partial block: 20 bytes encrypt to 32 there, while the other
  // three uses refuse them.
  if ((!pkcs7 || !encrypt) && data.size() % kAesBlockBytes != 0) return std::nullopt;
  // Leaves room for a block of padding, so the output length fits an int as well.
  if (data.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockBytes) return std::nullopt;

  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(), encrypt ? 1 : 0) !=
      1) {
    return std::nullopt;
  }
  // CBC callers pad (or not) themselves; PKCS#7 would change every ciphertext.
  if (EVP_CIPHER_CTX_set_padding(ctx.get(), pkcs7 ? 1 : 0) != 1) return std::nullopt;

  // PKCS#7 adds 1 to 16 bytes, so 16 bytes of input need 32 of output. The spare block covers
  // this, and the resize below trims what was not used.
  std::vector<std::uint8_t> out(data.size() + kAesBlockBytes);
  int written = 0;
  // Empty data skips the update but still reaches the final call: CBC then gives no bytes, PKCS#7
  // encryption gives one block of padding, and PKCS#7 decryption fails for want of a block.
  if (!data.empty() &&
      EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  // Writes behind what the update produced. When decrypting with PKCS#7 this is the step that
  // checks the padding, so nothing may be returned before it succeeds.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
  return out;
}

// Value of a Base64 digit, or -1 for anything outside the standard alphabet (including "=").
int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::vector<std::uint8_t> Crypto::Pbkdf2HmacSha1(std::string_view password, std::string_view salt,
                                                 int iterations, std::size_t length) {
  if (iterations < 1 || length == 0 || length > static_cast<std::size_t>(INT_MAX)) return {};
  if (password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX)) {
    return {};
  }
  // An empty string_view may carry a null pointer; OpenSSL wants a readable one.
  static const char kEmpty[1] = {0};
  const char* pass = password.empty() ? kEmpty : password.data();
  const char* salt_bytes = salt.empty() ? kEmpty : salt.data();
  std::vector<std::uint8_t> out(length);
  if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt_bytes),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                        out.data()) != 1) {
    return {};
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Crypto::Aes256CbcEncrypt(std::span<const std::uint8_t> key32,
                                                                  std::span<const std::uint8_t> iv16,
                                                                  std::span<const std::uint8_t> data) {
  return Aes256(EVP_aes_256_cbc(), false, true, key32, iv16, data);
}

std::optional<std::vector<std::uint8_t>> Crypto::Aes256CbcDecrypt(std::span<const std::uint8_t> key32,
                                                                  std::span<const std::uint8_t> iv16,
                                                                  std::span<const std::uint8_t> data) {
  return Aes256(EVP_aes_256_cbc(), false, false, key32, iv16, data);
}

std::optional<std::vector<std::uint8_t>> Crypto::Aes256EcbPkcs7Encrypt(std::span<const std::uint8_t> key32,
                                                                       std::span<const std::uint8_t> data) {
  return Aes256(EVP_aes_256_ecb(), true, true, key32, {}, data);
}

std::optional<std::vector<std::uint8_t>> Crypto::Aes256EcbPkcs7Decrypt(std::span<const std::uint8_t> key32,
                                                                       std::span<const std::uint8_t> data) {
  return Aes256(EVP_aes_256_ecb(), true, false, key32, {}, data);
}

std::string Crypto::Md5Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != 16) {
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    // The high half goes first, so a byte 0x0A becomes "0a" and keeps its zero.
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
}

std::string Crypto::Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::vector<unsigned char> buffer;
  // Each chunk but the last is a multiple of 3 bytes, so "=" can appear only at the very end and
  // the joined text equals that of a single encoding.
  for (std::size_t at = 0; at < bytes.size(); at += kBase64ChunkBytes) {
    const std::size_t n = std::min(kBase64ChunkBytes, bytes.size() - at);
    buffer.resize((n + 2) / 3 * 4 + 1);  // EVP_EncodeBlock writes a terminating NUL
    const int written = EVP_EncodeBlock(buffer.data(), bytes.data() + at, static_cast<int>(n));
    if (written < 0) return {};
    text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(written));
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Crypto::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t fill = 0;
  // The length is a non-zero multiple of 4 here, so the index size - 2 is in range.
  if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;
  // Must run before EVP_DecodeBlock, which tolerates whitespace around its input. It also refuses
  // a stray "=": "A===" counts a fill of 2 and fails on its second character.
  for (std::size_t i = 0; i + fill < text.size(); ++i) {
    if (Base64Digit(text[i]) < 0) return std::nullopt;
  }
  // The bits that the fill leaves unused must be zero, so that every byte string has one text.
  if (fill == 2 && (Base64Digit(text[text.size() - 3]) & 0x0F) != 0) return std::nullopt;
  if (fill == 1 && (Base64Digit(text[text.size() - 2]) & 0x03) != 0) return std::nullopt;

  // Sized with the fill still counted: "QQ==" decodes to three bytes here and is cut to one at the
  // end.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  std::size_t out = 0;
  for (std::size_t at = 0; at < text.size(); at += kBase64ChunkChars) {
    const std::size_t n = std::min(kBase64ChunkChars, text.size() - at);
    const int written = EVP_DecodeBlock(bytes.data() + out, reinterpret_cast<const unsigned char*>(text.data() + at),
                                        static_cast<int>(n));
    if (written < 0 || static_cast<std::size_t>(written) != n / 4 * 3) return std::nullopt;
    out += static_cast<std::size_t>(written);
  }
  // EVP_DecodeBlock counts each "=" as a zero byte of output.
  bytes.resize(out - fill);
  return bytes;
}

namespace {

// Compares the first certificate in peerPem with those in trustedPem in turn, stopping at the
// first match.
bool PeerIsAmong(std::string_view peerPem, std::string_view trustedPem) {
  if (peerPem.empty() || trustedPem.empty() || peerPem.size() > INT_MAX || trustedPem.size() > INT_MAX) return false;
  using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
  using Cert = std::unique_ptr<X509, decltype(&X509_free)>;
  // The BIO reads the caller's text in place, so the text must outlive it; the explicit length
  // means no terminating NUL is needed.
  Bio peerBio(BIO_new_mem_buf(peerPem.data(), static_cast<int>(peerPem.size())), &BIO_free);
  if (!peerBio) return false;
  Cert peer(PEM_read_bio_X509(peerBio.get(), nullptr, nullptr, nullptr), &X509_free);
  if (!peer) return false;
  Bio trustedBio(BIO_new_mem_buf(trustedPem.data(), static_cast<int>(trustedPem.size())), &BIO_free);
  if (!trustedBio) return false;
  while (true) {
    // Each read continues where the previous one stopped in the BIO, which is what moves the loop
    // along; a null result ends it.
    Cert trusted(PEM_read_bio_X509(trustedBio.get(), nullptr, nullptr, nullptr), &X509_free);
    if (!trusted) break;
    if (X509_cmp(peer.get(), trusted.get()) == 0) return true;
    // The key is borrowed from the certificate, so it is not freed here and must not be used after
    // this turn of the loop.
    EVP_PKEY* key = X509_get0_pubkey(trusted.get());
    // X509_check_issued takes the issuer first and matches names and extensions without checking
    // the signature; X509_verify then proves that this key signed the peer.
    if (X509_check_issued(trusted.get(), peer.get()) == X509_V_OK && key && X509_verify(peer.get(), key) == 1)
      return true;
  }
  return false;
}

}  // namespace

bool Crypto::CertificateIsTrusted(std::string_view peerPem, std::string_view trustedPem) {
  bool trusted = PeerIsAmong(peerPem, trustedPem);
  // The read that ends the list leaves its "no start line" on the thread's error queue, where the
  // TLS code that runs next would take it for its own.
  ERR_clear_error();
  return trusted;
}

}  // namespace engine
