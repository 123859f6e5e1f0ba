/*
 * Runs HTTP transfers on libcurl's multi interface and turns their results into request objects
 * that the caller polls. Get and PostForm both go through Start, which checks the input, sets up
 * an easy handle and puts the request in active_. Poll then drives the transfers, during which
 * libcurl calls OnHeader and OnBody to fill the request, and it settles each one that has ended. A
 * request in flight is shared by the caller and active_, and its owner_ points back to the client.
 * Release needs owner_ to detach the handle, so owner_ is cleared only after the handles are
 * freed.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/settings.h"

namespace engine {
namespace {

// HttpRequest keeps libcurl's error buffer inline; it must be at least this large.
static_assert(CURL_ERROR_SIZE <= 256);


// Compares byte by byte, which suits header names. The casts matter because std::tolower is
// undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// The length 3 is passed explicitly because the set contains a NUL, at which a plain C string
// would end.
bool HoldsLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Line breaks are cut only from the end, while spaces and tabs go from both ends. The result is a
// view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Error texts end up on screens and in logs: keep them to one line.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Whether the address's host is under the top-level domain "invalid", which by its standard
// (RFC 6761) never resolves: asking the resolver anyway can cost seconds on a network that drops
// one of its answers (the shipped development configuration names such a host).
bool NamesInvalidDomain(const std::string& url) {
  // libcurl's own parser picks out the host, so a port, a path or user data in the address cannot
  // be mistaken for it. An address that does not parse gives false and is left for the transfer to
  // report.
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  char* host = nullptr;
  bool invalid = false;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
    std::string name(host);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    while (!name.empty() && name.back() == '.') name.pop_back();
    // The dot is part of the comparison: "game.invalid" matches on its last 8 characters, while
    // "notinvalid" does not. A bare "invalid" needs the separate test.
    invalid = name == "invalid" || (name.size() > 8 && name.compare(name.size() - 8, 8, ".invalid") == 0);
  }
  // host is still null when parsing failed, which curl_free accepts.
  curl_free(host);
  curl_url_cleanup(parsed);
  return invalid;
}

// curl_global_init is meant to run before other libcurl use, so the Http constructor calls this
// first; call_once keeps further clients from repeating it.
void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Uses a larger unit only when it divides evenly, so the figure is exact: 1048576 gives "1 MiB",
// 2048 gives "2 KiB" and 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes >= 1024u * 1024u && bytes % (1024u * 1024u) == 0) return std::to_string(bytes / (1024u * 1024u)) + " MiB";
  if (bytes >= 1024u && bytes % 1024u == 0) return std::to_string(bytes / 1024u) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

// Starts from the defaults and replaces a field only by a positive setting, since libcurl reads a
// total timeout of 0 as no timeout. maxReplyBytes has no setting here and keeps its default.
Http::Limits Http::Limits::FromSettings(const Settings& settings) {
  Limits limits;
  auto take = [&settings](const char* key, long& field) {
    const int value = settings.GetInt(key, 0);
    if (value > 0) field = value;
  };
  take("requestConnectTimeoutSeconds", limits.connectTimeoutSeconds);
  take("requestTimeoutSeconds", limits.totalTimeoutSeconds);
  take("requestLowSpeedBytes", limits.lowSpeedBytes);
  take("requestLowSpeedSeconds", limits.lowSpeedSeconds);
  return limits;
}

// While a transfer is in flight active_ also holds the request, so dropping the caller's pointer
// does not stop it; Cancel does.
HttpRequest::~HttpRequest() { Release(); }

std::optional<std::string> HttpRequest::header(std::string_view name) const {
  std::optional<std::string> joined;
  for (const auto& [key, value] : headers_) {
    if (!EqualsIgnoreCase(key, name)) continue;
    // Tests whether a match was found, not whether its value is empty, so an empty first header
    // still counts. Values "a=1" and "b=2" give "a=1; b=2".
    if (joined) {
      joined->append("; ");
      joined->append(value);
    } else {
      joined = value;
    }
  }
  return joined;
}

void HttpRequest::Cancel() {
  if (done_) return;
  cancelled_ = true;
  done_ = true;
  error_ = "cancelled";
  status_ = 0;
  text_.clear();
  headers_.clear();
  // Must stay the last step: when active_ held the only shared_ptr, this object is destroyed by
  // the time Abandon returns.
  if (owner_) owner_->Abandon(*this);
}

// Leaves active_ and owner_ alone, so a caller failing a started request has to clear those
// itself, as the Http destructor does.
void HttpRequest::Fail(std::string message) {
  Release();
  failed_ = true;
  done_ = true;
  error_ = OneLine(std::move(message));
}

// The order is required: the easy handle leaves the multi handle before it is cleaned up, and the
// header list is freed last because the easy handle refers to it without copying. Nulling the
// pointers makes a second call harmless, such as the one from the destructor after Poll.
void HttpRequest::Release() {
  if (easy_) {
    if (owner_ && owner_->multi_)
      curl_multi_remove_handle(static_cast<CURLM*>(owner_->multi_), static_cast<CURL*>(easy_));
    curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
  }
  if (header_list_) {
    curl_slist_free_all(static_cast<curl_slist*>(header_list_));
    header_list_ = nullptr;
  }
}

Http::Http() {
  EnsureCurlInitialised();
  multi_ = curl_multi_init();
}

Http::~Http() {
  // The list is moved out first, so active_ is already empty while the requests are being failed.
  std::vector<std::shared_ptr<HttpRequest>> left = std::move(active_);
  active_.clear();
  for (const auto& request : left) {
    // owner_ has to be set during Fail, as Release reaches multi_ through it. Clearing it
    // afterwards keeps a request that outlives the client from holding a dangling pointer.
    request->Fail("the HTTP client closed before the reply");
    request->owner_ = nullptr;
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::string Http::UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F too: byte
    // 0xC3 becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpHeaders headers) {
  return Start(std::move(url), headers, nullptr);
}

std::shared_ptr<HttpRequest> Http::PostForm(std::string url, std::vector<std::pair<std::string, std::string>> fields,
                                            HttpHeaders headers) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // An empty body reliably means the first field, because even an empty name and value add "=".
    // Fields name="a b" and score="5" give "name=a%20b&score=5".
    if (!body.empty()) body.push_back('&');
    body += UrlEncode(name);
    body.push_back('=');
    body += UrlEncode(value);
  }
  // A Content-Type passed by the caller wins over the form type, whatever its letter case.
  bool has_type = false;
  for (const auto& header : headers) has_type = has_type || EqualsIgnoreCase(header.first, "Content-Type");
  if (!has_type) headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  // The address of body is enough, since Start has libcurl copy the bytes. It is non-null even
  // without fields, so the request is still a POST.
  return Start(std::move(url), headers, &body);
}

// Returns a request in every case; one that fails here is already done and never enters active_. A
// null body selects GET.
std::shared_ptr<HttpRequest> Http::Start(std::string url, const HttpHeaders& headers, const std::string* body) {
  // Uses new because the constructor is private, which std::make_shared could not call.
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
  if (!multi_) {
    request->Fail("libcurl could not be initialised");
    return request;
  }
  // libcurl takes C strings: a NUL would silently cut the address short.
  if (request->url_.find('\0') != std::string::npos) {
    request->Fail("the address holds a NUL character; the request was not sent");
    return request;
  }
  if (NamesInvalidDomain(request->url_)) {
    request->Fail("Couldn't resolve host name: the domain .invalid never resolves; the request was not sent");
    return request;
  }
  curl_slist* list = nullptr;
  bool has_expect = false;
  for (const auto& [name, value] : headers) {
    // A line break in a header would let a stored value inject headers of its own.
    if (name.empty() || HoldsLineBreakOrNul(name) || HoldsLineBreakOrNul(value) ||
        name.find_first_of(": \t") != std::string::npos) {
      // Until the list is handed to the request below, each early return has to free it here.
      curl_slist_free_all(list);
      request->Fail("a request header has a bad name or holds a line break; the request was not sent");
      return request;
    }
    has_expect = has_expect || EqualsIgnoreCase(name, "Expect");
    // "Name:" would make libcurl drop the header; "Name;" sends it empty.
    const std::string line = Trim(value).empty() ? name + ";" : name + ": " + value;
    // curl_slist_append copies the line and returns null on failure with the old list intact, so
    // the result is kept apart until it is known to be good.
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) {
      curl_slist_free_all(list);
      request->Fail("out of memory while preparing the request headers");
      return request;
    }
    list = grown;
  }
  if (body && !has_expect) {
    // Without this libcurl waits for "100 Continue" before sending a large body.
    curl_slist* grown = curl_slist_append(list, "Expect:");
    // A failure is tolerated here: the request still works, only perhaps with the wait.
    if (grown) list = grown;
  }
  // From here on Release frees the list, so later failures only need to call Fail.
  request->header_list_ = list;

  CURL* easy = curl_easy_init();
  if (!easy) {
    request->Fail("libcurl could not make a transfer");
    return request;
  }
  request->easy_ = easy;
  HttpRequest* raw = request.get();
  CURLcode set = CURLE_OK;
  // Once an option fails the rest are skipped, so a single check of set after the last one is
  // enough and reports the first error. curl_easy_setopt is variadic, so values must have the
  // exact type expected, hence 1L and the curl_off_t casts.
  auto option = [&](CURLoption name, auto value) {
    if (set == CURLE_OK) set = curl_easy_setopt(easy, name, value);
  };
  option(CURLOPT_URL, raw->url_.c_str());
  option(CURLOPT_PRIVATE, static_cast<void*>(raw));
  // libcurl writes through this pointer during the transfer. The buffer is part of the request,
  // which active_ keeps alive until the handle is released.
  option(CURLOPT_ERRORBUFFER, raw->error_buffer_.data());
  option(CURLOPT_WRITEFUNCTION, &Http::OnBody);
  option(CURLOPT_WRITEDATA, static_cast<void*>(raw));
  option(CURLOPT_HEADERFUNCTION, &Http::OnHeader);
  option(CURLOPT_HEADERDATA, static_cast<void*>(raw));
  option(CURLOPT_NOSIGNAL, 1L);
  option(CURLOPT_FOLLOWLOCATION, 0L);
  // A fresh connection per request: libcurl silently sends a request again when a reused
  // connection closes without a reply, and a score submission must never reach the server twice.
  option(CURLOPT_FORBID_REUSE, 1L);
  option(CURLOPT_FRESH_CONNECT, 1L);
  option(CURLOPT_CONNECTTIMEOUT, limits_.connectTimeoutSeconds);
  option(CURLOPT_TIMEOUT, limits_.totalTimeoutSeconds);
  option(CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytes);
  option(CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
  raw->max_reply_bytes_ = limits_.maxReplyBytes;
  // A reply that announces a larger size is refused before its body comes.
  option(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxReplyBytes));
  option(CURLOPT_PROTOCOLS_STR, "http,https");
  option(CURLOPT_SSL_VERIFYPEER, 1L);
  option(CURLOPT_SSL_VERIFYHOST, 2L);
  if (list) option(CURLOPT_HTTPHEADER, list);
  if (body) {
    // The size must be set before CURLOPT_COPYPOSTFIELDS, which copies that many bytes at once;
    // without it libcurl would measure the body up to its first NUL.
    option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    option(CURLOPT_COPYPOSTFIELDS, body->c_str());
  } else {
    option(CURLOPT_HTTPGET, 1L);
  }
  if (set != CURLE_OK) {
    request->Fail(std::string("the request could not be prepared: ") + curl_easy_strerror(set));
    return request;
  }
  const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  if (added != CURLM_OK) {
    request->Fail(std::string("the request could not be started: ") + curl_multi_strerror(added));
    return request;
  }
  // Set only after the multi handle has accepted the transfer, so a Fail above never tries to
  // remove a handle that was not added.
  request->owner_ = this;
  active_.push_back(request);
  return request;
}

void Http::Abandon(HttpRequest& request) {
  auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == &request; });
  std::shared_ptr<HttpRequest> keep;  // the caller may hold only a raw reference
  if (it != active_.end()) {
    keep = *it;
    active_.erase(it);
  }
  // Runs while owner_ is still set, so the handle is detached from multi_ before it is freed.
  request.Release();
  request.owner_ = nullptr;
}

// Makes one pass over the transfers, then settles each one libcurl reports as ended.
void Http::Poll() {
  if (!multi_ || active_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message dies with the handle: copy what is needed first.
    CURL* easy = message->easy_handle;
    const CURLcode result = message->data.result;
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p->easy_ == easy; });
    if (it == active_.end()) {
      curl_multi_remove_handle(multi, easy);
      continue;
    }
    // This copy keeps the request alive after the erase, even if the caller has dropped its own
    // pointer.
    std::shared_ptr<HttpRequest> request = *it;
    active_.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    request->status_ = status;
    if (result != CURLE_OK) {
      std::string message_text;
      // When OnBody refuses data libcurl reports just a write error, so too_large_ tells that case
      // apart. The other code comes when the announced size is already over the limit.
      if (request->too_large_ || result == CURLE_FILESIZE_EXCEEDED) {
        message_text = "the reply is larger than " + SizeText(request->max_reply_bytes_);
      } else if (result == CURLE_OPERATION_TIMEDOUT) {
        message_text = "the server did not answer in time";
      } else {
        message_text = curl_easy_strerror(result);
        const auto& buffer = request->error_buffer_;
        // The buffer may be empty or repeat the general text, so its detail is added only when it
        // says something new.
        const std::string detail(buffer.data(), strnlen(buffer.data(), buffer.size()));
        if (!detail.empty() && detail != message_text) message_text += ": " + detail;
      }
      request->failed_ = true;
      request->error_ = OneLine(std::move(message_text));
    }
    request->done_ = true;
    // Comes after the status and error buffer have been read, as it frees the easy handle.
    request->Release();
    request->owner_ = nullptr;
  }
}

bool Http::Drain(double seconds) {
  using Clock = std::chrono::steady_clock;
  Poll();
  // Written as a negation so that NaN, which fails every comparison, also returns here.
  if (!(seconds > 0.0)) return active_.empty();
  // Beyond a day the wait is as good as unbounded, and the conversion below cannot overflow.
  const double capped = std::min(seconds, 86400.0);
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(capped));
  while (!active_.empty() && multi_) {
    const auto now = Clock::now();
    if (now >= deadline) break;
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // The lower bound of 1 keeps a remainder under a millisecond, which truncates to 0, from
    // spinning without a wait. The upper bound has the loop look at the transfers at least every
    // 100 ms or so; curl_multi_poll returns sooner on network activity.
    const int wait_ms = static_cast<int>(std::clamp<long long>(remaining, 1, 100));
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, wait_ms, nullptr);
    Poll();
  }
  return active_.empty();
}

std::size_t Http::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<HttpRequest*>(user);
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return 0;
  const std::size_t bytes = size * count;
  const std::size_t cap = request->max_reply_bytes_;
  // Compares with the room left instead of adding, so nothing can overflow, and std::min keeps the
  // subtraction from going below 0. With a cap of 1048576 and 1048000 bytes stored, 576 more fit
  // and a piece of 577 is refused.
  if (bytes > cap - std::min(request->text_.size(), cap)) {
    request->too_large_ = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  request->text_.append(data, bytes);
  return bytes;
}

// libcurl calls this once per header line. Lines that are skipped still return their full byte
// count, since any other value would abort the transfer.
std::size_t Http::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<HttpRequest*>(user);
  if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size) return 0;
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) return bytes;
  if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    // A status line starts a new reply (after "100 Continue", say): only the last one counts.
    request->headers_.clear();
    return bytes;
  }
  if (line.front() == ' ' || line.front() == '\t') {
    // An obsolete folded continuation of the previous header.
    if (!request->headers_.empty()) {
      request->headers_.back().second += " ";
      request->headers_.back().second += Trim(line);
    }
    return bytes;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return bytes;
  request->headers_.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  return bytes;
}

}  // namespace engine
