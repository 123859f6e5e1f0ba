#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/request_client.h"

namespace engine {
class Engine;
}

// The main menu's request client, the component of the scene object "MMDataService": the menu
// sends its login, guest login and new-account requests through it, and its dispatcher handles
// the replies to 101 and 102 (it recognises ids 100 to 113). Its "Cookie" header carries the
// menu's own cookie, in debug mode too.
class MMDataService : public RequestClient {
 public:
  static constexpr std::int32_t m_RequestCount = 14;

  static constexpr const char* kSceneObject = "MMDataService";

  // The dispatcher reaches the menu's notice panel through RequestScreensPort; the login load's
  // scene load is the engine's own.

  // The dispatcher: the diagnostic line, then the branches 101 and 102 (the login load, with the
  // menu's texts; in debug mode both use the built-in reply); every other id is ignored.
  static void onReceivedResponse(engine::Engine& engine, std::int32_t requestID, bool isError,
                                 const std::string& response);

  // The MMDataService component of the scene object "MMDataService"; nullptr when there is none.
  static MMDataService* getScript(engine::Engine& engine);

  static void DefaultLoadScene(engine::Engine& engine, const std::string& scene);

 protected:
  std::int32_t requestCount() const override { return m_RequestCount; }
  std::optional<std::string> cookieHeader() const override;
  void storeCookie(const std::string& cookie) override;
  void dispatch(std::int32_t requestID, bool isError, const std::string& response, const void* request) override;
};
