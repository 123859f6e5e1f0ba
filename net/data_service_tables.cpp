// The texts of the top-up services' result codes.
#include "net/data_service.h"

// The position in this list is the result code, so inserting, removing or moving an entry
// renumbers the ones after it. Codes 4 and 19 are each written as two adjacent literals, which the
// language joins into one text. A comma lost between two entries would still compile: it would
// join two texts, shift the later codes down by one and leave slot 20 null.
const std::array<const char*, 21> DataService::m_error = {
    "Giao dịch thành công",
    "Lỗi, địa chỉ IP truy cập API của Zelvant bị từ chối",
    "Lỗi, tham số gửi từ merchant tới Zelvant chưa chính xác (thường sai tên tham số hoặc thiếu tham số)",
    "Lỗi, Mã merchant không tồn tại hoặc merchant đang bị khóa kết nối tới Zelvant",
    "Lỗi, Mã checksum không chính xác (lỗi này thường xảy ra khi mật khẩu giao tiếp giữa merchant và Zelvant không "
    "chính xác, hoặc cách sắp xếp các tham số trong biến params không đúng)",
    "Tài khoản nhận tiền nạp của merchant không tồn tại",
    "Tài khoản nhận tiền nạp của merchant đang bị khóa hoặc bị phong tỏa, không thể thực giao dịch nạp tiền",
    "Thẻ đã được sử dụng",
    "Thẻ bị khóa",
    "Thẻ hết hạn sử dụng",
    "Thẻ chưa được kích hoạt hoặc không tồn tại",
    "Mã thẻ sai định dạng",
    "Sai số serial của thẻ",
    "Thẻ chưa được kích hoạt hoặc không tồn tại",
    "Thẻ không tồn tại",
    "Thẻ không sử dụng được",
    "Số lần thử (nhập sai liên tiếp) của thẻ vượt quá giới hạn cho phép",
    "Hệ thống Telco bị lỗi hoặc quá tải, thẻ chưa bị trừ",
    "Hệ thống Telco bị lỗi hoặc quá tải, thẻ có thể bị trừ, cần phối hợp với Zelvant để tra soát",
    "Kết nối từ Zelvant tới hệ thống Telco bị lỗi, thẻ chưa bị trừ (thường do lỗi kết nối giữa Zelvant với Telco, "
    "ví dụ sai tham số kết nối, mà không liên quan đến merchant)",
    "Kết nối tới telco thành công, thẻ bị trừ nhưng chưa cộng tiền trên Zelvant",
};

namespace {

// Keys are compared as text, so "7" and "-7" are separate entries and "07" would find nothing.
std::map<std::string, const char*, std::less<>> ServiceErrors() {
  std::map<std::string, const char*, std::less<>> table;
  for (const char* code : {"-33", "-44", "-55", "-66", "-6", "-9", "-10", "-11", "3", "7", "8", "10", "11", "12",
                           "13", "56", "57", "58", "60", "61", "62", "63", "64", "65", "70", "97", "98", "99"}) {
    table[code] = "Hệ thống đang bị lỗi.";
  }
  // None of these codes is in the list above. Assignment replaces an existing entry, so a code
  // given in both places keeps its specific text only while these lines come second.
  table["-7"] = "Mã pin của thẻ không hợp lệ.";
  table["-8"] = "Mã seri của thẻ không hợp lệ.";
  table["-24"] = "Thông tin thẻ không đúng định dạng.";
  table["9999"] = "Giao dịch không thành công.";
  table["2"] = "Giao dịch bị timeout quá thời gian trả kết quả.";
  table["4"] = "Thông tin thẻ không hợp lệ.";
  table["5"] = "Nhập sai mã thẻ quá 5 lần.";
  table["9"] = "Kênh thẻ quá tải.";
  table["-2"] = "Thẻ bị khóa bởi nhà mạng.";
  table["-3"] = "Thẻ quá thời hạn sử dụng.";
  table["50"] = "Thẻ đã sử dụng hoặc không tồn tại.";
  table["51"] = "Mã seri của thẻ không hợp lệ.";
  table["52"] = "Mã seri hoặc mã pin của thẻ không tương thích.";
  table["53"] = "Mã seri hoặc mã pin của thẻ không đúng.";
  table["55"] = "Thẻ đang bị khóa trong 2 giờ.";
  table["59"] = "Thẻ chưa được kích hoạt.";
  return table;
}

}  // namespace

// The map is const, which rules out operator[]; a lookup goes through find or at and has to deal
// with a code that is absent.
const std::map<std::string, const char*, std::less<>> DataService::listServerZKError = ServiceErrors();
