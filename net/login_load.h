#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Json;
}

// The login load: the replies to a login, a guest login (request 102) and a new account (101),
// shared by both request clients. A successful reply is read and checked whole before anything is
// written; then it becomes the logged-in state (identity, balance, spin count, tuning values, fish
// hit-point tables, clocks) and the play scene "game" is loaded.
class LoginLoad {
 public:
  static constexpr std::int32_t kRequestCreateAccount = 101;
  static constexpr std::int32_t kRequestLogin = 102;

  static constexpr const char* kAccountMadeText = "Tạo tài khoản mới thành công!";
  static constexpr const char* kNameTakenText =
      "Tên đăng nhập này đã tồn tại trên hệ thống.\nXin vui lòng chọn tên đăng nhập khác.";
  static constexpr const char* kTooManyAccountsText =
      "Đã có quá nhiều tài khoản trên thiết bị này.\nBạn không thể tạo thêm tài khoản trên điện thoại này.";
  static constexpr const char* kOperationErrorText = "Thao tác lỗi";
  static constexpr const char* kWrongLoginText =
      "Đăng nhập không thành công.\nXin vui lòng kiểm tra tên đăng nhập, mật khẩu và thử lại.";
  // "Đăng nhập không thành công.\nTài khoản của bạn đã bị khóa. Xin vui lòng liên lạc tới số điện
  // thoại " + Constant::m_HotLine + " để biết thêm chi tiết."
  static std::string LockedText();

  using HitPoints = std::array<std::array<std::int32_t, 2>, 22>;

  // Every value of a successful reply, read and converted.
  struct Values {
    std::string UserType, UserName, MessageToUser, ParentName;
    std::string func, version, merchant_id, merchant_account, merchant_password;
    std::int32_t Score = 0, LoginID = 0, Ratio = 0, RatioAuto = 0, RatioDelta = 0;
    std::int32_t TimeSubmitSave = 0, TimeUpdateRatio = 0, TimeCheckNetwork = 0;
    std::int32_t TransferMinScore = 0, TransferTotalScoreNeed = 0, TransferKeepRemaing = 0;
    std::int32_t ServerTime = 0, ScoreLevel = 0, LevelUpBonus = 0, LevelUpDelta = 0;
    std::int32_t FishMax = 0, FishRatio = 0, ScoreForce = 0;
    std::int32_t IParamEx01 = 0, IParamEx07 = 0, IParamEx08 = 0, IParamEx50 = 0, IParamEx51 = 0;
    std::int32_t TaskID = 0, TaskType = 0, TaskScore = 0, TaskScoreMain = 0, TaskTimes = 0, TaskScoreStart = 0;
    std::int32_t RunningTimes = 0, RunningScore = 0, TaskRatio = 0;
    std::int32_t TransferLevelNeed = 0, TypeFishData = 0, SpinCount = 0;
    std::int32_t SubmitRuning = 0, PosBuyID = 0, PosBuyScore = 0;  // request 102 only
    // A table only when its text has 44 or 45 "|"-separated parts; otherwise the table stays.
    std::optional<HitPoints> FishTypeHP_EasyMode, FishTypeHP_HardMode;
  };

  // Reads a successful reply to `requestID` (101 or 102): every number key must be a 32-bit
  // integer (for 101 "SubmitRuning", "PosBuyID" and "PosBuyScore" are not read), and a hit-point
  // text of 44 or 45 parts must hold integers in its first 44. A missing text key reads as "".
  // nullopt when anything is missing or malformed.
  static std::optional<Values> Read(const engine::Json& reply, std::int32_t requestID);

  // Writes the values into Constant, PlayerController, the preference stores and the play state's
  // statics; nowMs is the frame clock as whole seconds x 1000. The login id is stored before the
  // spin count, so that a spin-count report (sendSpinReport, the play scene's new account) carries
  // the new session. Does not load the scene.
  static void Apply(const Values& values, std::int32_t requestID, std::int64_t nowMs, bool sendSpinReport);

  // How a request client shows what happens to its account requests.
  struct Client {
    bool isMenu = false;  // the main menu's client: its texts, and no spin report for a new account
    std::function<void(std::int32_t type, const std::string& text)> showMessage;
    std::function<void(const std::string& scene)> loadScene;
  };
  // The branches 101 and 102 of both dispatchers. In debug mode a new-account reply (and, on the
  // menu's client, a login reply) is not read: the built-in reply {"ResponseCode":"0"} is used,
  // which cannot complete a login load. A reply that is not JSON, lacks its code, or cannot be
  // loaded shows the server-error text and changes nothing.
  static void onAccountResponse(const Client& client, std::int32_t requestID, bool isError,
                                const std::string& response, std::int64_t nowMs);
};
