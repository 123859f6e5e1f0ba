/*
 * Hands a request to a coroutine on an object that survives scene changes, then passes the
 * finished reply to DataService's dispatcher. Await finds or creates that object and starts one
 * Wait routine per request, so several can be pending together.
 */
#include "net/kept_requests.h"

#include "engine/engine.h"
#include "engine/http.h"
#include "net/data_service.h"
#include "net/server_reply.h"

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
  // The lambda's copy of the shared pointer keeps the request alive while polled.
  engine::WaitUntil completed{[request] { return request->isDone(); }};
  co_await completed;
  if (request->isCancelled()) co_return;
  DataService::onReceivedResponse(engine(), requestID, ServerReply::IsError(*request), request->text(),
                                  request.get());
}
