#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

// The replies of the account operations of the play scene: the password change (105), the point
// transfer (106), the scratch-card top-up (110, from the second card service or the payment
// gateway), the card exchange (114) and the weekly and monthly top lists (115, 116). Every reply
// ends with a message of type 0 or the type its code names, so the type-7 "in progress" message of
// a transfer, a top-up or an exchange never outlives its reply; a reply that cannot be read shows
// the server-error text and changes nothing else. Main thread only.
class AccountReplies {
 public:
  static constexpr const char* kChangePassDoneText = "Thay đổi mật khẩu thành công.";
  static constexpr const char* kChangePassFailedText =
      "Thay đổi mật khẩu thất bại.\nThông tin của bạn không chính xác. Xin vui lòng kiểm tra lại.";
  static constexpr const char* kTransferDoneText = "Chuyển điểm thành công.";
  static constexpr const char* kTransferNoUserText = "Chuyển điểm thất bại.\nTên người dùng này không có thực.";
  static constexpr const char* kTransferNoScoreText =
      "Chuyển điểm thất bại.\nBạn không có đủ số điểm cần thiết để chuyển.";
  static constexpr const char* kTransferElsewhereText =
      "Chuyển điểm thất bại.\nTài khoản này vừa mới được đăng nhập từ một thiết bị khác,\nBạn không thể tiếp tục "
      "chơi vớ tài khoản này.";
  static constexpr const char* kTransferMaintenanceText =
      "Chuyển điểm thất bại.\nMáy chủ đang bao trì phần chuyển điểm,\nBạn không thể chuyển điểm vào thời điểm này.";
  static constexpr const char* kTransferRetryText = "Chuyển điểm thất bại.\nMời bạn thử lại.";
  static constexpr const char* kChargeFailedText = "Có lỗi khi nạp thẻ, mã lỗi ";
  static constexpr const char* kCardNoScoreText = "Đổi điểm thất bại.\nBạn không đủ điểm để đổi thẻ.";
  static constexpr const char* kCardSoldOutText =
      "Đổi điểm thất bại.\nXin lỗi hiện tại thẻ đã hết bạn hãy báo cho AD để được hỗ trợ đổi nhanh nhất.\nĐiện "
      "Thoại: ";
  static constexpr const char* kTopListFailedText = "Đã có lỗi xảy ra.\nXin vui lòng thử lại.";

  // Where the card exchange's message starts to show the card's PIN and serial.
  static constexpr const char* kCardSecretsMarker = "\nSố Pin:";
  // "Nạp thẻ thành công: $" + amount + "\nTài khoản của bạn vừa mới công thêm: " + points + " điểm"
  static std::string ChargeDoneText(std::string_view amount, std::int32_t points);
  // "Đổi thẻ thành công\nLoai thẻ:" + type + "\nMệnh Giá:" + amount + "\nSố Pin:" + pin +
  // "\nSố CardSerial:" + serial
  static std::string CardDoneText(std::string_view type, std::string_view amount, std::string_view pin,
                                  std::string_view serial);

  static void onChangePass(bool isError, const std::string& response);
  // `request` names the transfer's request (PendingTransfers).
  static void onTransferCoin(const void* request, bool isError, const std::string& response);
  static void onCardCharge(engine::Engine& engine, bool isError, const std::string& response);
  static void onReceiveCard(bool isError, const std::string& response);
  static void onTopList(std::int32_t requestID, bool isError, const std::string& response);

 private:
  static void TransferReply(const void* request, bool isError, const std::string& response);
  static void CardChargeReply(engine::Engine& engine, bool isError, const std::string& response);
  static void ReceiveCardReply(bool isError, const std::string& response);
};
