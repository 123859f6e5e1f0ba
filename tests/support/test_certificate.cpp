/*
 * Makes short-lived test certificates by running the openssl command in a child process.
 * SelfSigned and SignedBy both lead to Make, which differs by whether an authority is given: one
 * command for a self-signed certificate, or a request that is then signed with the authority's
 * key. Files are named after the stem, so two certificates in one folder need different stems. The
 * commands' output gathers in a log that becomes the error text on failure.
 */
#include "tests/support/test_certificate.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

// Runs openssl with `args`, its output into `log`; true when it ends with status 0.
bool RunOpenssl(const std::vector<std::string>& args, const std::filesystem::path& log) {
  std::vector<char*> argv;
  std::vector<std::string> all = {"openssl"};
  all.insert(all.end(), args.begin(), args.end());
  // The pointers refer to the strings in `all`, so they are taken only once it is complete; adding
  // a string later could move the others. execvp needs the null pointer at the end.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // Append mode keeps the output of an earlier command for the same certificate, so that the
    // error text shows both.
    FILE* o = std::freopen(log.c_str(), "a", stdout);
    FILE* e = std::freopen(log.c_str(), "a", stderr);
    (void)o;
    (void)e;
    execvp("openssl", argv.data());
    // Reached only when openssl could not be executed. _exit leaves the test's exit handlers and
    // copied stdio buffers alone in the child.
    _exit(127);
  }
  if (pid < 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  // A child ended by a signal has no exit status and counts as a failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Read(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

std::optional<TestCertificate> TestCertificate::SelfSigned(const std::filesystem::path& folder,
                                                           const std::string& stem,
                                                           const std::vector<std::string>& dnsNames,
                                                           std::string* error) {
  return Make(nullptr, folder, stem, dnsNames, error);
}

std::optional<TestCertificate> TestCertificate::SignedBy(const TestCertificate& authority,
                                                         const std::filesystem::path& folder, const std::string& stem,
                                                         const std::vector<std::string>& dnsNames,
                                                         std::string* error) {
  return Make(&authority, folder, stem, dnsNames, error);
}

std::optional<TestCertificate> TestCertificate::Make(const TestCertificate* authority,
                                                     const std::filesystem::path& folder, const std::string& stem,
                                                     const std::vector<std::string>& dnsNames, std::string* error) {
  // An error here is not reported by itself: openssl then cannot write its files, and the failure
  // comes out below.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  TestCertificate c;
  c.certificate_ = folder / (stem + ".crt");
  c.key_ = folder / (stem + ".key");
  const std::filesystem::path log = folder / (stem + ".openssl.log");
  std::string names;
  // The names a.test and b.test become "DNS:a.test,DNS:b.test".
  for (const std::string& n : dnsNames) names += (names.empty() ? "DNS:" : ",DNS:") + n;
  const std::string subject = "/CN=" + (dnsNames.empty() ? stem : dnsNames.front());
  // Shared by both ways: a new P-256 key and the subject. -nodes leaves the key file unencrypted,
  // so no command stops to ask for a passphrase.
  std::vector<std::string> key = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                                  "-keyout", c.key_.string(), "-subj", subject};
  bool ok = false;
  if (!authority) {
    std::vector<std::string> args = {"req", "-x509", "-days", "2", "-out", c.certificate_.string()};
    args.insert(args.end(), key.begin(), key.end());
    if (!names.empty()) args.insert(args.end(), {"-addext", "subjectAltName=" + names});
    // An authority may sign others; a server's certificate is one too (it is its own issuer).
    args.insert(args.end(), {"-addext", "basicConstraints=critical,CA:TRUE"});
    ok = RunOpenssl(args, log);
  } else {
    const std::filesystem::path request = folder / (stem + ".csr");
    const std::filesystem::path extensions = folder / (stem + ".ext");
    {
      // The names go into a file because "x509 -req" takes extensions from -extfile and does not
      // by default copy them from the request. The block closes the file before openssl reads it.
      std::ofstream f(extensions);
      f << "basicConstraints=critical,CA:FALSE\n";
      if (!names.empty()) f << "subjectAltName=" << names << "\n";
    }
    std::vector<std::string> req = {"req", "-new", "-out", request.string()};
    req.insert(req.end(), key.begin(), key.end());
    // The signing runs only when the request was made. -CAcreateserial makes the authority's
    // serial number file if there is none yet.
    ok = RunOpenssl(req, log) &&
         RunOpenssl({"x509", "-req", "-in", request.string(), "-CA", authority->certificate_.string(), "-CAkey",
                     authority->key_.string(), "-CAcreateserial", "-days", "2", "-extfile", extensions.string(),
                     "-out", c.certificate_.string()},
                    log);
  }
  if (!ok) {
    // The caller may pass a null `error`; the empty result alone then tells of the failure.
    if (error) *error = "openssl could not make the certificate " + stem + " (is it installed?): " + Read(log);
    return std::nullopt;
  }
  return c;
}

}  // namespace testsupport
