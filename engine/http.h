#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class Http;

// One transfer. The game keeps the shared_ptr and polls it, or waits for it in a routine:
//   WaitUntil done{[r] { return r->isDone(); }};
//   co_await done;
// (a named awaiter: GCC 12 mishandles a temporary awaiter whose predicate owns heap memory, such as a
// lambda holding the shared_ptr, and frees it twice).
// Its state changes only inside Http::Poll, Http::Drain or Cancel, all on the main thread, so what
// a routine reads between two frames stays put. A request may outlive the Http that sent it: it
// then reads as failed ("the HTTP client closed before the reply").
class HttpRequest {
 public:
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  const std::string& url() const { return url_; }
  // Finished, failed or cancelled.
  bool isDone() const { return done_; }
  bool isCancelled() const { return cancelled_; }
  // A transport error (no connection, TLS, reset, a refused request...) or cancelled; an HTTP error
  // status is NOT a transport error.
  bool hasError() const { return failed_ || cancelled_; }
  // One line, never holding the URL's query, the headers or the body; "" when none.
  const std::string& error() const { return error_; }
  // The HTTP status of the reply; 0 without a reply.
  long status() const { return status_; }
  // The reply body as received (no decoding of any kind).
  const std::string& text() const { return text_; }
  // A reply header by name, case-insensitive; repeated headers (Set-Cookie) are joined with "; " in
  // the order received. nullopt when the reply has no such header.
  std::optional<std::string> header(std::string_view name) const;
  // The reply headers as received, names as the server wrote them.
  const HttpHeaders& headers() const { return headers_; }
  // Stops the transfer: isDone and isCancelled turn true at once, and the request never gets a
  // reply (text and headers stay empty, status 0). On a finished request it changes nothing.
  void Cancel();

 private:
  friend class Http;
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}
  void Fail(std::string message);
  void Release();  // frees the libcurl handles

  std::string url_;
  std::string error_;
  std::string text_;
  HttpHeaders headers_;
  long status_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
  bool failed_ = false;
  bool too_large_ = false;
  std::size_t max_reply_bytes_ = 0;
  Http* owner_ = nullptr;        // set while the transfer is in flight
  void* easy_ = nullptr;         // CURL*
  void* header_list_ = nullptr;  // curl_slist*
  std::array<char, 256> error_buffer_{};
};

// The HTTP client: libcurl's multi interface, advanced by Poll once a frame, so no call blocks the
// frame (only Drain waits, and only when asked to). Certificate and host checks stay on; only http
// and https are spoken; redirects are not followed; libcurl keeps no cookies (the caller sends its
// own "Cookie" header); nothing is retried. Every transfer is bounded (see Limits): a connection
// attempt, the whole transfer, a reply that trickles in too slowly and the size of the reply; a
// transfer past a bound fails as a transport error. An address under the reserved domain
// ".invalid" fails at once, without asking the resolver. Http writes nothing to the log: requests carry
// secrets. Not thread-safe: use it from the main thread only.
class Settings;

class Http {
 public:
  // The bounds of every transfer. A value of 0 or less in a setting keeps the default.
  struct Limits {
    long connectTimeoutSeconds = 30;  // setting "requestConnectTimeoutSeconds"
    long totalTimeoutSeconds = 60;    // setting "requestTimeoutSeconds": the whole transfer
    long lowSpeedBytes = 1;           // setting "requestLowSpeedBytes": a reply slower than this
    long lowSpeedSeconds = 30;        //   many bytes a second for "requestLowSpeedSeconds" fails
    std::size_t maxReplyBytes = 1024u * 1024u;  // a larger reply fails before it is read whole

    static Limits FromSettings(const Settings& settings);
  };

  // Initialises libcurl once per process.
  Http();
  // Requests still in flight end as failed; their shared_ptrs stay valid.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // A GET with the given request headers. A request that cannot even start (a bad URL, a header
  // holding a line break, a protocol other than http/https) completes with hasError and a message,
  // at once or at the next Poll; nothing throws.
  std::shared_ptr<HttpRequest> Get(std::string url, HttpHeaders headers = {});
  // A POST of application/x-www-form-urlencoded text; names and values are URL-encoded here
  // (see UrlEncode) and joined as name=value&name=value in the given order.
  std::shared_ptr<HttpRequest> PostForm(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                                        HttpHeaders headers = {});

  // Advances transfers without blocking; completed ones become isDone, in completion order.
  void Poll();
  // Transfers started and not yet done.
  std::size_t inFlight() const { return active_.size(); }
  // Blocks up to `seconds` while transfers are in flight (the app calls it before exit so that a
  // last forced score submission reaches the server). Returns true when none is left. A negative or
  // NaN time polls once without waiting.
  bool Drain(double seconds);

  // Percent-encoding of UTF-8 bytes for form fields and query values: A-Z a-z 0-9 - . _ ~ stay,
  // every other byte becomes %XX with upper-case hex digits (a space is "%20").
  static std::string UrlEncode(std::string_view text);

  // The bounds of the transfers started from now on.
  void SetLimits(const Limits& limits) { limits_ = limits; }
  const Limits& limits() const { return limits_; }

 private:
  friend class HttpRequest;
  std::shared_ptr<HttpRequest> Start(std::string url, const HttpHeaders& headers, const std::string* body);
  void Abandon(HttpRequest& request);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* request);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<HttpRequest>> active_;
  Limits limits_;
};

}  // namespace engine
