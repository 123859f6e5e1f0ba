#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A TLS certificate and its private key, made by the openssl command in a test's temporary
// folder: self-signed, or signed by another such certificate (a test's own authority). An elliptic
// curve key (P-256), valid for two days, for the names given (the first is also the common name).
class TestCertificate {
 public:
  // `stem` names the files: FOLDER/STEM.crt and FOLDER/STEM.key. std::nullopt, with the reason in
  // *error, when openssl is missing or fails.
  static std::optional<TestCertificate> SelfSigned(const std::filesystem::path& folder, const std::string& stem,
                                                   const std::vector<std::string>& dnsNames, std::string* error);
  static std::optional<TestCertificate> SignedBy(const TestCertificate& authority,
                                                 const std::filesystem::path& folder, const std::string& stem,
                                                 const std::vector<std::string>& dnsNames, std::string* error);

  const std::filesystem::path& certificate() const { return certificate_; }
  const std::filesystem::path& key() const { return key_; }

 private:
  static std::optional<TestCertificate> Make(const TestCertificate* authority, const std::filesystem::path& folder,
                                             const std::string& stem, const std::vector<std::string>& dnsNames,
                                             std::string* error);

  std::filesystem::path certificate_, key_;
};

}  // namespace testsupport
