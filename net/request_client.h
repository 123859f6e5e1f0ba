#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class HttpRequest;
}

// What the two request clients (`DataService` of the play scene, `MMDataService` of the main menu)
// share: the transports, the wait routine that matches a completed request to its kind by the
// request id in its address, and the capture of the login reply's cookie. A client lives as long as
// its scene; its requests live in the engine's HTTP client and outlive it, but a reply that comes
// after the client is gone is never dispatched. Main thread only.
class RequestClient : public engine::Component {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::int32_t kFirstRequestID = 100;
  static constexpr std::int32_t kRequestLogin = 102;

  // The request ids both clients know (the play scene's client adds 114 to 117).
  static constexpr std::int32_t m_RequestGuest = 100;
  static constexpr std::int32_t m_RequestCreateAccount = 101;
  static constexpr std::int32_t m_RequestLogin = 102;
  static constexpr std::int32_t m_RequestSaveStore = 103;
  static constexpr std::int32_t m_RequestCheckNetwork = 104;
  static constexpr std::int32_t m_RequestChangePass = 105;
  static constexpr std::int32_t m_RequestTransferCoin = 106;
  static constexpr std::int32_t m_RequestUpdateRatio = 108;
  static constexpr std::int32_t m_RequestCheckAuthorization = 109;
  static constexpr std::int32_t m_RequestCardCharge = 110;
  static constexpr std::int32_t m_RequestTrackingCardCharge = 111;
  static constexpr std::int32_t m_RequestTrackingLevelUp = 112;
  static constexpr std::int32_t m_RequestSubmitSpin = 113;

  // A form POST of the fields with the client's "Cookie" header (see cookieHeader); starts the wait
  // routine. nullptr when the client is not active.
  std::shared_ptr<engine::HttpRequest> POST(std::string url, Fields fields);
  // Cancels the pending login request (its reply is never dispatched), then a form POST without a
  // "Cookie" header that becomes the pending login request.
  std::shared_ptr<engine::HttpRequest> POST_LOGIN(std::string url, Fields fields);
  // A plain GET without headers.
  std::shared_ptr<engine::HttpRequest> GET(std::string url);
  // Starts the wait routine of a request: once it has completed, the first id 100, 101, ... below
  // 100 + requestCount() whose "RequestID=" + id occurs in its address is dispatched with the
  // failure flag and the reply text; after a login reply (102) without failure the reply header
  // "Set-Cookie" (when present) becomes the client's cookie. A cancelled request, a replaced login
  // request and an address without any id are dropped.
  void WaitForRequest(std::shared_ptr<engine::HttpRequest> request);

  // The pending login request (the last one sent with POST_LOGIN).
  std::shared_ptr<engine::HttpRequest> m_wwwLogin;

 protected:
  // How many ids, from 100 on, the client recognises.
  virtual std::int32_t requestCount() const = 0;
  // The "Cookie" header of POST; nullopt sends none.
  virtual std::optional<std::string> cookieHeader() const = 0;
  virtual void storeCookie(const std::string& cookie) = 0;
  // `request` names the request of the reply (its acknowledgement bounds, its transfer).
  virtual void dispatch(std::int32_t requestID, bool isError, const std::string& response, const void* request) = 0;

 private:
  engine::Routine Await(std::shared_ptr<engine::HttpRequest> request, bool isLogin);
};
