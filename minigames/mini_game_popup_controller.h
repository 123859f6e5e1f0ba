#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"
#include "play/pending_win.h"

namespace engine {
class GameObject;
class Text;
class WiredName;
}  // namespace engine

class MiniGameUIController;

// The state of the dice game's win coins.
enum class WinEffect : std::int32_t { None = 0, Start = 1, Update = 2, End = 3 };

// The dice game, on the popup "PopupMiniGameTaiXiu": the user bets on the sum of three dice,
// "Xỉu" (the left side, 10 or less) or "Tài" (the right side, above 10). Turns follow the device's
// clock: DefaultRollsSecond seconds of bets, then a throw (DicesController); a winner gets twice
// the bet when the flying coins reach the seat. Every balance change goes through
// Constant::SetScoreUser (tallied as "dice") and nothing is sent to the server.
//
// The four per-frame operations run, in this order, once a frame while the popup's object is
// active, moved in or out. The bet is checked against the balance when it is placed as well as
// when it is chosen; a win is fixed (2 x the bet that stood at the throw) when the result is taken
// and only that is paid when the coins arrive; bets still open, and a fixed win not yet paid, are
// given back when the popup is destroyed or the application goes to the background, and before
// the forced score submission of every way out of the play (PendingWin), which then carries them.
class MiniGamePopupController : public engine::Component, public PendingWin {
 public:
  static constexpr std::string_view kOtherKind = "dice";
  static constexpr std::array<std::string_view, 7> NumberName{"donvi",     "chuc",      "tram", "nghin",
                                                              "chucnghin", "tramnghin", "trieu"};

  // The process-wide values, with their start values as member initialisers: a fresh Statics is
  // a process that has just started, and the test world's reset assigns one.
  struct Statics {
    bool isOpen = false;
    engine::Ref<MiniGamePopupController> ObjScript;
    engine::Ref<MiniGameUIController> ObjAnimScript;
  };

 private:
  static Statics statics_;

 public:
  static inline bool& isOpen = statics_.isOpen;
  static inline engine::Ref<MiniGamePopupController>& ObjScript = statics_.ObjScript;
  static inline engine::Ref<MiniGameUIController>& ObjAnimScript = statics_.ObjAnimScript;

  engine::Ref<engine::GameObject> PopupMiniGameTaiXiu;
  std::int32_t DefaultRollsSecond = 20;
  double defaultRollTime = 0.0;  // seconds, as minutes and seconds of DefaultRollsSecond
  double cooldowmTime = 0.0;     // seconds left in the turn
  engine::Ref<engine::GameObject> cooldowmTime_Minimized;  // the small timer, a text
  bool isClaimReward = false;
  std::int32_t left_BetValue = 0;
  std::int32_t right_BetValue = 0;
  std::int32_t total_BetValue = 0;
  std::int32_t curr_BetValue = 0;
  std::string defaultImage;
  std::string highlightImage;
  WinEffect PlayerWinEffect = WinEffect::None;
  engine::Ref<engine::GameObject> m_HistoryPanel;
  // Where the popup writes the sum of the last throw ("Tổng: 12"), from its result until the next
  // throw starts (optional).
  engine::Ref<engine::Text> m_RollSum;
  bool RollResult = false;  // the last result was Xỉu
  bool isChooseLeft = false;
  engine::Vector3 offset;
  std::array<std::string, 2> TaiXiuIcon;
  std::array<std::string, 10> NumSprite;
  std::array<std::int32_t, 17> HistoryQueqe{};
  std::vector<engine::Ref<engine::GameObject>> CoinPlayerWin;
  std::vector<float> CoinMoveSpeed;
  engine::Vector3 endpoint;
  bool isAICanBet = false;
  std::array<std::int32_t, 8> LeftBetList{-1, -1, -1, -1, -1, -1, -1, -1};
  std::array<std::int32_t, 8> RightBetList{-1, -1, -1, -1, -1, -1, -1, -1};
  std::int32_t m_curLeftChoosePlayer = 0;
  std::int32_t m_curRightChoosePlayer = 0;

  // The win fixed at the result, paid when the coins arrive.
  std::int32_t pendingWin() const { return pending_win_; }

  // The clock text of a time left: its minutes and seconds components as "00:00".
  static std::string ClockText(double secondsLeft);
  // Whether a sum is Xỉu (3 to 10).
  static bool IsXiu(std::int32_t sum) { return sum <= 10; }

  static MiniGamePopupController* getScript(engine::Engine& engine);
  static MiniGameUIController* getAnimScript(engine::Engine& engine);

  void onLeftButtonClick();
  void onRightButtonClick();
  void OnChooseValue(std::int32_t value);
  void onAcceptClick();
  void onCloseChooseValueClick();
  void onClose();

  void UpdateRollTimer();
  void UpdateRollDicesResult();
  void UpdateBetList();
  void UpdateWinAnimation();

  void EnableChooseValue(bool isEnable);
  void updateLeftScore(std::int32_t value);
  void updateRightScore(std::int32_t value);
  // Lists (seat, score) on one side, after taking the seat off the other side.
  void AddToBetList(std::int32_t shooterpos, std::int32_t score, bool addleftlist);
  static void AddToBetList(std::array<std::int32_t, 8>& list, std::array<std::int32_t, 8>& other,
                           std::int32_t shooterpos, std::int32_t score);
  void ResetBetList();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  // Gives back the open bets and the fixed win not yet paid, once.
  void CreditPending() override { GiveBack(); }

  // A fresh Statics (the test world's reset).
  static void ResetForTests();

 private:
  engine::GameObject* Child(const engine::WiredName& path) const;
  void SetChildText(const engine::WiredName& path, std::string text);
  // Picks Xỉu (left) or Tài: lights its button, clears both stakes shown and offers the values.
  void ChooseSide(bool left);
  void GiveBack();
  void PayWin();
  void DestroyCoins();

  std::int32_t pending_win_ = 0;
  bool win_on_left_ = false;
};
