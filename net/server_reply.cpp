#include "net/server_reply.h"

#include "engine/http.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/redaction.h"
#include "state/constant.h"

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

const char* ServerReply::FlagText(bool value) { return value ? "True" : "False"; }

void ServerReply::Diagnostic(std::string_view line) {
  if (!Constant::isEnableLog) return;
  engine::Log::Diagnostic(engine::RedactSecrets(line));
}
