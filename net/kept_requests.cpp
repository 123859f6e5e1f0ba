#include "net/kept_requests.h"

#include <algorithm>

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
  auto waiting = std::make_shared<Waiting>();
  waiting->request = std::move(request);
  waiting->requestID = requestID;
  keeper->waiting_.push_back(waiting);
  keeper->StartRoutine(keeper->Wait(std::move(waiting)));
}

bool KeptRequests::DispatchCompleted(engine::Engine& engine) {
  auto* keeper = engine.FindObjectOfType<KeptRequests>(true);
  if (!keeper) return false;
  bool any = false;
  // A copy: a dispatched reply may keep a new request.
  for (const std::shared_ptr<Waiting>& waiting : std::vector<std::shared_ptr<Waiting>>(keeper->waiting_)) {
    if (waiting->handled || !waiting->request->isDone()) continue;
    keeper->Handle(waiting);
    any = true;
  }
  return any;
}

engine::Routine KeptRequests::Wait(std::shared_ptr<Waiting> waiting) {
  std::shared_ptr<engine::HttpRequest> request = waiting->request;
  engine::WaitUntil completed{[request] { return request->isDone(); }};
  co_await completed;
  Handle(waiting);
}

void KeptRequests::Handle(std::shared_ptr<Waiting> waiting) {
  if (waiting->handled) return;
  waiting->handled = true;
  std::erase(waiting_, waiting);
  const std::shared_ptr<engine::HttpRequest>& request = waiting->request;
  if (request->isCancelled()) return;
  const bool error = ServerReply::IsError(*request);
  // A login kept here (the refresh of the balance) brings the play scene's client a new cookie.
  if (!error && waiting->requestID == DataService::m_RequestLogin) {
    if (std::optional<std::string> cookie = request->header("Set-Cookie")) SessionStore::SetGameCookie(*cookie);
  }
  DataService::onReceivedResponse(engine(), waiting->requestID, error, request->text(), request.get());
}
