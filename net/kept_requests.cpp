#include "net/kept_requests.h"

#include "engine/engine.h"
#include "engine/http.h"
#include "net/data_service.h"
#include "net/server_reply.h"
#include "net/session_store.h"

void KeptRequests::Await(engine::Engine& engine, std::shared_ptr<engine::HttpRequest> request,
                         std::int32_t requestID) {
  if (!request) return;
  auto* keeper = engine.FindObjectOfType<KeptRequests>(true);
  if (!keeper) {
    engine::GameObject& object = engine.activeScene().CreateObject(kObjectName);
    keeper = &object.AddComponent<KeptRequests>();
    engine.DontDestroyOnLoad(object);
  }
  keeper->StartRoutine(keeper->Wait(std::move(request), requestID));
}

engine::Routine KeptRequests::Wait(std::shared_ptr<engine::HttpRequest> request, std::int32_t requestID) {
  engine::WaitUntil completed{[request] { return request->isDone(); }};
  co_await completed;
  if (request->isCancelled()) co_return;
  const bool error = ServerReply::IsError(*request);
  // A login kept here (the refresh of the balance) brings the play scene's client a new cookie.
  if (!error && requestID == DataService::m_RequestLogin) {
    if (std::optional<std::string> cookie = request->header("Set-Cookie")) SessionStore::SetGameCookie(*cookie);
  }
  DataService::onReceivedResponse(engine(), requestID, error, request->text(), request.get());
}
