#include "net/request_client.h"

#include "engine/engine.h"
#include "engine/http.h"
#include "net/server_reply.h"

std::shared_ptr<engine::HttpRequest> RequestClient::POST(std::string url, Fields fields) {
  if (!isActiveAndEnabled()) return nullptr;
  engine::HttpHeaders headers;
  if (std::optional<std::string> cookie = cookieHeader()) headers.emplace_back("Cookie", std::move(*cookie));
  std::shared_ptr<engine::HttpRequest> request =
      engine().http().PostForm(std::move(url), std::move(fields), std::move(headers));
  WaitForRequest(request);
  return request;
}

std::shared_ptr<engine::HttpRequest> RequestClient::POST_LOGIN(std::string url, Fields fields) {
  if (!isActiveAndEnabled()) return nullptr;
  if (m_wwwLogin) m_wwwLogin->Cancel();
  // Must be set before the wait starts, because WaitForRequest recognises a login by comparing
  // against this pointer.
  m_wwwLogin = engine().http().PostForm(std::move(url), std::move(fields));
  WaitForRequest(m_wwwLogin);
  return m_wwwLogin;
}

std::shared_ptr<engine::HttpRequest> RequestClient::GET(std::string url) {
  if (!isActiveAndEnabled()) return nullptr;
  std::shared_ptr<engine::HttpRequest> request = engine().http().Get(std::move(url));
  WaitForRequest(request);
  return request;
}

void RequestClient::WaitForRequest(std::shared_ptr<engine::HttpRequest> request) {
  if (!request) return;
  // Evaluated before the pointer is moved into the routine; inside the call below, the order of
  // the two arguments would be unspecified.
  const bool isLogin = request == m_wwwLogin;
  StartRoutine(Await(std::move(request), isLogin));
}

engine::Routine RequestClient::Await(std::shared_ptr<engine::HttpRequest> request, bool isLogin) {
  // A named awaiter: GCC 12 destroys a temporary awaiter's members twice when a routine is
  // cancelled while it waits on it.
  engine::WaitUntil completed{[request] { return request->isDone(); }};
  co_await completed;
  // A login replaced by a later one is never handled, even when it finished before the
  // replacement could cancel it.
  if (request->isCancelled() || (isLogin && request != m_wwwLogin)) co_return;
  for (std::int32_t k = 0; k < requestCount(); ++k) {
    const std::int32_t id = kFirstRequestID + k;
    if (request->url().find("RequestID=" + std::to_string(id)) == std::string::npos) continue;
    const bool error = ServerReply::IsError(*request);
    dispatch(id, error, request->text(), request.get());
    if (!error && id == kRequestLogin) {
      if (std::optional<std::string> cookie = request->header("Set-Cookie")) {
        storeCookie(*cookie);
        ServerReply::Diagnostic("WWW! responseHeaders: Set-Cookie: " + *cookie);
      }
    }
    break;
  }
}
