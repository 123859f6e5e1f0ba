#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class HttpRequest;
class Json;
}

// What the game server's replies have in common: the reply codes with a rule of their own, the
// common message texts, how a completed request counts as failed, and the diagnostic line.
class ServerReply {
 public:
  // Reply codes that every branch knows.
  static constexpr std::int32_t kSuccess = 0;
  static constexpr std::int32_t kNeedNewVersion = 1000;
  static constexpr std::int32_t kAccountBusy = 2000;
  static constexpr std::int32_t kServerMessage = 3000;

  // Message types of the play scene's message panel that the dispatchers use.
  static constexpr std::int32_t kMessageUnkow = 0;
  static constexpr std::int32_t kMessageLostConnect = 1;
  static constexpr std::int32_t kMessageAccountBusy = 2;
  static constexpr std::int32_t kMessageStopServer = 6;
  static constexpr std::int32_t kMessageTransferCoin = 7;
  static constexpr std::int32_t kMessageNeedNewVersion = 8;

  // The kinds under which the run's tally counts the balance changes that the server's operations
  // make (Constant::SetScoreUser): a top-up's credit, a card exchange's balance, a transfer's amount
  // and fee, what a refused or never-taken transfer gives back, and any other balance set from a
  // reply (a login, a guest's acknowledgement, a refresh of the balance).
  static constexpr std::string_view kOtherTopUp = "top_up";
  static constexpr std::string_view kOtherExchange = "exchange";
  static constexpr std::string_view kOtherTransfer = "transfer";
  static constexpr std::string_view kOtherRefund = "refund";
  static constexpr std::string_view kOtherServer = "server";

  // The common message texts.
  static constexpr const char* kNetworkErrorText =
      "Không thể kết nối đến máy chủ.\nXin vui lòng kiểm tra đường truyền và thử lại.";
  static constexpr const char* kNewVersionText =
      "Đã có phiên bản mới. Bạn phải cập nhật phiên bản mới để có thể tiếp tục trò chơi.";
  static constexpr const char* kNewVersionMenuText =
      "Đã có phiên bản mới.\nBạn phải cập nhật phiên bản mới để có thể tiếp tục trò chơi.";
  static constexpr const char* kNewVersionCardText =
      "Đã có phiên bản mới, Bạn phải cập nhật phiên bản mới để có thể tiếp tục trò chơi.";
  static constexpr const char* kLoginElsewhereText = "Tài khoản của bạn đang được đăng nhập trên một thiết bị khác.";
  static constexpr const char* kOtherElsewhereText = "Tài khoản của bạn vừa mới được đăng nhập trên một thiết bị khác.";
  // "Server đang bị lỗi.\nXin vui lòng liên lạc tới số điện thoại " + Constant::m_HotLine + " để biết thêm chi tiết."
  static std::string ServerErrorText();

  // A completed request failed when it has a transport error or its reply has an HTTP status of
  // 400 or above (a server or proxy error page is no reply of the game server).
  static bool IsError(const engine::HttpRequest& request);

  // The reply as a JSON object with an int32 "ResponseCode"; nullopt for anything else.
  static std::optional<std::int32_t> ResponseCode(const engine::Json& reply);

  // Texts of a reply that are stored or shown: a message at most kTextCharacters characters on
  // kTextLines lines, a name at most kNameCharacters on one line (longer ones are cut, ending with
  // "…"); "" when the member is missing.
  static constexpr std::size_t kTextCharacters = 1000;
  static constexpr std::size_t kTextLines = 12;
  static constexpr std::size_t kNameCharacters = 64;
  static std::string Text(const engine::Json& reply, std::string_view key);
  static std::string Name(const engine::Json& reply, std::string_view key);

  // "True" or "False", as the diagnostic lines write flags.
  static const char* FlagText(bool value);
  // Writes a diagnostic line that carries a request or a reply: only while Constant::isEnableLog
  // is set, and always through engine::RedactSecrets.
  static void Diagnostic(std::string_view line);
};
