#pragma once

#include <cstdint>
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
  static void onReceivedResponse(engine::Engine& engine, std::int32_t requestID, bool isError,
                                 const std::string& response);

  // The DataService component of the scene object "DataService" or of one of its children;
  // nullptr when the scene has none.
  static DataService* getScript(engine::Engine& engine);

  static void DefaultLoadScene(engine::Engine& engine, const std::string& scene);

 protected:
  std::int32_t requestCount() const override { return m_RequestCount; }
  std::optional<std::string> cookieHeader() const override;
  void storeCookie(const std::string& cookie) override;
  void dispatch(std::int32_t requestID, bool isError, const std::string& response) override;
};
