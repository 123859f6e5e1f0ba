/*
 * Gives reply handlers common ways to judge a request, read its code, limit the length of server
 * texts and write log lines. The functions keep no state of their own and read the hotline and the
 * log switch from Constant at each call.
 */
#include "net/server_reply.h"

#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/redaction.h"
#include "engine/text_bounds.h"
#include "state/constant.h"

// Built on demand rather than held as a constant, so it shows the hotline number current at the
// call.
std::string ServerReply::ServerErrorText() {
  return "Server đang bị lỗi.\nXin vui lòng liên lạc tới số điện thoại " + Constant::m_HotLine +
         " để biết thêm chi tiết.";
}

bool ServerReply::IsError(const engine::HttpRequest& request) {
  return request.hasError() || request.status() >= 400;
}

std::optional<std::int32_t> ServerReply::ResponseCode(const engine::Json& reply) {
  if (!reply.isObject()) return std::nullopt;
  return reply.GetInt32("ResponseCode");
}

std::string ServerReply::Text(const engine::Json& reply, std::string_view key) {
  return engine::TextBounds::Bound(reply.GetText(key), kTextCharacters, kTextLines);
}

std::string ServerReply::Name(const engine::Json& reply, std::string_view key) {
  return engine::TextBounds::Bound(reply.GetText(key), kNameCharacters, 1);
}

const char* ServerReply::FlagText(bool value) { return value ? "True" : "False"; }

void ServerReply::Diagnostic(std::string_view line) {
  // Leaves before any bounding or redaction, so disabled logging skips that work.
  if (!Constant::isEnableLog) return;
  // A reply of a megabyte makes no readable log line: the start tells what it was.
  constexpr std::size_t kDiagnosticCharacters = 4000;
  engine::Log::Diagnostic(engine::RedactSecrets(engine::TextBounds::Bound(line, kDiagnosticCharacters, 1000)));
}
