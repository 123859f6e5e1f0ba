#include "net/mm_data_service.h"

#include "engine/engine.h"
#include "engine/ports.h"
#include "net/login_load.h"
#include "net/request_screens_port.h"
#include "net/server_reply.h"
#include "net/session_store.h"

void MMDataService::DefaultLoadScene(engine::Engine& engine, const std::string& scene) { engine.LoadScene(scene); }

void MMDataService::onReceivedResponse(engine::Engine& engine, std::int32_t requestID, bool isError,
                                       const std::string& response) {
  ServerReply::Diagnostic("MM-WWW! onReceivedResponse - requestID: " + std::to_string(requestID) + "   isError:" +
                          ServerReply::FlagText(isError) + "   response:" + response);
  // The diagnostic above is written before this filter, so replies of other kinds still leave a
  // log line.
  if (requestID != m_RequestCreateAccount && requestID != m_RequestLogin) return;
  LoginLoad::Client client;
  client.isMenu = true;
  client.showMessage = [](std::int32_t type, const std::string& text) {
    engine::Ports::Get<RequestScreensPort>().showMenuMessage(type, false, text);
  };
  // Captures the engine by reference, so the callback must not outlive it.
  client.loadScene = [&engine](const std::string& scene) { DefaultLoadScene(engine, scene); };
  LoginLoad::onAccountResponse(client, requestID, isError, response, engine.time().FrameClockMs());
}

MMDataService* MMDataService::getScript(engine::Engine& engine) {
  engine::GameObject* object = engine.Find(kSceneObject);
  return object ? object->GetComponentInChildren<MMDataService>() : nullptr;
}

std::optional<std::string> MMDataService::cookieHeader() const {
  return SessionStore::CookieHeader(SessionStore::MenuCookie());
}

void MMDataService::storeCookie(const std::string& cookie) { SessionStore::SetMenuCookie(cookie); }

void MMDataService::dispatch(std::int32_t requestID, bool isError, const std::string& response,
                             const void* /*request*/) {
  onReceivedResponse(engine(), requestID, isError, response);
}
