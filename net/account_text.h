#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text rules of the account requests: the login name's lower case, character counts, the
// new-account name pattern, and the texts of the new-account and login checks. Pure functions.
class AccountText {
 public:
  // The new-account checks' texts, shared by the play scene and the main menu.
  static constexpr const char* kNameSpecialText =
      "Tên người dùng không được dùng những ký tự viết hoa và ký tự đặc biệt. [A-Z,#,',\",\\]";
  static constexpr const char* kNameLengthText = "Tên người dùng phải nhiều hơn 3 ký tự.";
  static constexpr const char* kPasswordLengthText = "Mật khẩu phải nhiều hơn 3 ký tự.";
  static constexpr const char* kPasswordEmptyText = "Chưa nhập mật khẩu.";
  static constexpr const char* kTelephoneText = "Nhập số điện thoại sai đinh dạng:";
  static constexpr const char* kNameExistsText =
      "Tên đăng nhập này đã tồn tại.\nXin vui lòng chọn tên đăng nhập khác.";
  static constexpr const char* kWaitingText = "Waiting...";
  static constexpr const char* kGuestTelephone = "0000000000";

  // Lower case of ASCII and of the Latin letters that Vietnamese and Western European names use
  // (Latin-1, Latin Extended-A, Ơ/Ư and the Vietnamese block U+1EA0..U+1EF9); every other
  // character, and every byte that is not valid UTF-8, is kept as it is.
  static std::string ToLower(std::string_view text);
  // The number of characters (code points) of UTF-8 text; a stray byte counts as one.
  static std::size_t Length(std::string_view text);
  // True when the text holds A-Z, '#', ',', '\'', '"' or a space (the pattern [A-Z#,'" ]).
  static bool HasSpecialCharacter(std::string_view text);
};
