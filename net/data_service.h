#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <functional>
#include <optional>
#include <string>

#include "net/request_client.h"

namespace engine {
class Engine;
}

// The play scene's request client, the component of the scene object "DataService": the
// interface controller and the card shop send every request to the game server through it, and
// its dispatcher handles the replies (request ids 100 to 117). Its "Cookie" header carries the
// play scene's own cookie (none in debug mode).
class DataService : public RequestClient {
 public:
  static constexpr std::int32_t m_RequestReceiveCard = 114;
  static constexpr std::int32_t m_RequestTopWeek = 115;
  static constexpr std::int32_t m_RequestTopMonth = 116;
  static constexpr std::int32_t m_RequestEventInfo = 117;
  static constexpr std::int32_t m_RequestCount = 18;

  static constexpr const char* kSceneObject = "DataService";

  // The dispatcher reaches the play scene's panels and the fader through RequestScreensPort; the
  // login load's scene load is the engine's own.

  // The dispatcher: the diagnostic line (none for 104), then the branch of the request id: 101 and
  // 102 (the login load), 103 (the score acknowledgement), 104 (the network probe), 108 (ratio
  // update) and 109 (authorisation check); every other id is ignored. A JSON reply is read and
  // checked whole before anything is written; one that cannot be read shows the server-error
  // text, except over a running balance operation (message type 7), and changes nothing.
  // 105 and 106 (the password change and the transfer), 110 (the top-up), 114 (the card exchange),
  // 115 and 116 (the top lists) are AccountReplies'. `request` names the request of the reply (the
  // transfer it refuses); the diagnostic line leaves out the top-up's reply, which may carry the
  // card's numbers.
  static void onReceivedResponse(engine::Engine& engine, std::int32_t requestID, bool isError,
                                 const std::string& response, const void* request = nullptr);

  // The payment gateway's texts by its result code 0 to 20 (7 to 20 are shown to the user).
  static const std::array<const char*, 21> m_error;
  // The second card service's texts by its status.
  static const std::map<std::string, const char*, std::less<>> listServerZKError;

  // The DataService component of the scene object "DataService" or of one of its children;
  // nullptr when the scene has none.
  static DataService* getScript(engine::Engine& engine);

  // A form POST (with the client's "Cookie" header when `withCookie`) or a GET whose reply is
  // dispatched as `requestID` by KeptRequests, even after this scene is gone: the requests that move
  // points or card secrets. nullptr when the client is not active.
  std::shared_ptr<engine::HttpRequest> PostKept(std::int32_t requestID, std::string url, Fields fields,
                                                bool withCookie);
  std::shared_ptr<engine::HttpRequest> GetKept(std::int32_t requestID, std::string url);

  static void DefaultLoadScene(engine::Engine& engine, const std::string& scene);

 protected:
  std::int32_t requestCount() const override { return m_RequestCount; }
  std::optional<std::string> cookieHeader() const override;
  void storeCookie(const std::string& cookie) override;
  void dispatch(std::int32_t requestID, bool isError, const std::string& response, const void* request) override;
};
