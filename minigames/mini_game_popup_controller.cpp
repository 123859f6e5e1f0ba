/*
 * Runs the betting round around the dice: countdown, bets, settlement and the flight of the
 * winning coins. Each frame Update takes these in a fixed order and polls the process-wide values
 * of DicesController, which it also tells to throw when the clock runs out. A stake leaves the
 * user's score when the bet is accepted; a win is fixed at the result but credited only when the
 * coins have landed. Until then the money lives in the bet fields or the pending win, never in
 * both, so that destroying the popup or pausing the application can give back exactly what is
 * owed.
 */
#include "minigames/mini_game_popup_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/move_towards.h"
#include "engine/random.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/wired_name.h"
#include "engine/wired_names.h"
#include "minigames/dices_controller.h"
#include "minigames/mini_game_ui_controller.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"
#include "play/seat_block.h"
#include "screens/notification_effect_controller.h"
#include "state/constant.h"
#include "state/util.h"

MiniGamePopupController::Statics MiniGamePopupController::statics_;

namespace {

constexpr const char* kPopupName = "PopupMiniGameTaiXiu";

// The dice popup of the play scene and what it finds inside itself.
const engine::WiredName kPopup{{"game"}, kPopupName};
// The paths below are resolved again at each use and may find nothing; TextOf, SetSprite and
// SpriteOf therefore accept null, so a missing label or mark is skipped.
const engine::WiredName kHistoryPanel{{"game"}, {kPopupName}, "HistoryPanel"};
const engine::WiredName kCooldown{{"game"}, {kPopupName}, "Minigame_background/Cooldown"};
const engine::WiredName kChooseBetValue{{"game"}, {kPopupName}, "ChooseBetValue"};
const engine::WiredName kChooseAccept{{"game"}, {kPopupName}, "ChooseBetValue/Btn_Accept"};
// Resolved from the ChooseBetValue panel itself, unlike kChooseAccept, which reaches a button of
// the same name from the popup.
const engine::WiredName kAccept{{"game"}, {"ChooseBetValue"}, "Btn_Accept"};
const engine::WiredName kClose{{"game"}, {"ChooseBetValue"}, "Btn_Close"};
const engine::WiredName kLeftValue{{"game"}, {kPopupName}, "Curr_LeftValue"};
const engine::WiredName kRightValue{{"game"}, {kPopupName}, "Curr_RightValue"};
const engine::WiredName kLeftValueText{{"game"}, {kPopupName}, "Curr_LeftValue/txt_Curr_LeftValue"};
const engine::WiredName kRightValueText{{"game"}, {kPopupName}, "Curr_RightValue/txt_Curr_RightValue"};
const engine::WiredName kBetLeft{{"game"}, {kPopupName}, "Btn_BetLeft"};
const engine::WiredName kBetRight{{"game"}, {kPopupName}, "Btn_BetRight"};
const engine::WiredName kBetLeftText{{"game"}, {kPopupName}, "Btn_BetLeft/Txt_ChoosingBetLeft"};
const engine::WiredName kBetRightText{{"game"}, {kPopupName}, "Btn_BetRight/Txt_ChoosingBetRight"};
const engine::WiredName kBetList{{"game"}, {kPopupName}, "BetList"};
const engine::WiredName kSystemMessage{{"game"}, "SystemMessageText"};

// The history's 17 marks, "btn_0" to "btn_16", oldest first.
std::vector<std::string> HistoryMarks() {
  std::vector<std::string> names;
  for (int k = 0; k < 17; ++k) names.push_back("btn_" + std::to_string(k));
  return names;
}
// Mark k shows entry k of HistoryQueqe, so both must be shifted together.
const engine::WiredNames kHistoryMarks{{"game"}, {"HistoryPanel"}, HistoryMarks()};

// The labels of the bet list's rows under "BetList", by side (Xiu, Tai) and row.
const engine::WiredNames kBetNames[2] = {
    {{"game"}, {"BetList"}, {"Text_Xiu_Name_1", "Text_Xiu_Name_2", "Text_Xiu_Name_3", "Text_Xiu_Name_4"}},
    {{"game"}, {"BetList"}, {"Text_Tai_Name_1", "Text_Tai_Name_2", "Text_Tai_Name_3", "Text_Tai_Name_4"}}};
// Side 0 goes with LeftBetList and side 1 with RightBetList; label row k shows the pair at 2k and
// 2k + 1 of its list.
const engine::WiredNames kBetScores[2] = {
    {{"game"}, {"BetList"}, {"Text_Xiu_Score_1", "Text_Xiu_Score_2", "Text_Xiu_Score_3", "Text_Xiu_Score_4"}},
    {{"game"}, {"BetList"}, {"Text_Tai_Score_1", "Text_Tai_Score_2", "Text_Tai_Score_3", "Text_Tai_Score_4"}}};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Clamps instead of wrapping: twice a stake of 1500000000 is 3000000000 and becomes 2147483647.
std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

std::int32_t UserScore() { return Constant::GetScoreByShooter(PlayerController::m_posShooter); }

// Callers add in 64 bits and leave the narrowing to this one place, so a large win cannot turn the
// score negative by overflow.
void SetUserScore(std::int64_t score) {
  Constant::SetScoreUser(Saturate(score), MiniGamePopupController::kOtherKind);
}

engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

void SetSprite(engine::GameObject* object, const std::string& sprite) {
  if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->sprite = sprite;
}

std::string SpriteOf(engine::GameObject* object) {
  auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
  return image ? image->sprite : std::string();
}

// The world point under the middle of an interface element (or the object's own position).
engine::Vector3 WorldOf(engine::Engine& engine, engine::GameObject& object) {
  // An interface element is laid out on the screen, so its middle goes through the camera; z is
  // then flattened to 0, as the camera's conversion may give another depth.
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    const engine::Rect r = rect->ScreenRect();
    engine::Vector3 world = engine.camera().ScreenToWorldPoint({r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0.0f});
    world.z = 0.0f;
    return world;
  }
  return object.position();
}

}  // namespace

void MiniGamePopupController::ResetForTests() { statics_ = Statics{}; }

std::string MiniGamePopupController::ClockText(double secondsLeft) {
  // The clamp keeps the cast to a 64-bit integer in range. Fractions are cut and hours dropped:
  // 75.9 gives "01:15", 3600 gives "00:00".
  const double bounded = std::clamp(secondsLeft, 0.0, 1e15);
  const auto whole = static_cast<std::int64_t>(bounded);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((whole / 60) % 60), static_cast<int>(whole % 60));
  return text;
}

MiniGamePopupController* MiniGamePopupController::getScript(engine::Engine& engine) {
  engine::GameObject* popup = kPopup.In(engine.activeScene());
  auto* script = popup ? popup->GetComponent<MiniGamePopupController>() : nullptr;
  // Also emptied when the popup is not found, so the shared reference does not keep pointing at
  // the popup of another scene.
  ObjScript = script ? script->ref<MiniGamePopupController>() : engine::Ref<MiniGamePopupController>();
  return script;
}

MiniGameUIController* MiniGamePopupController::getAnimScript(engine::Engine& engine) {
  engine::GameObject* popup = kPopup.In(engine.activeScene());
  auto* script = popup ? popup->GetComponent<MiniGameUIController>() : nullptr;
  ObjAnimScript = script ? script->ref<MiniGameUIController>() : engine::Ref<MiniGameUIController>();
  return script;
}

// Null when the popup is not set or the path finds nothing; callers have to allow for both.
engine::GameObject* MiniGamePopupController::Child(const engine::WiredName& path) const {
  return PopupMiniGameTaiXiu ? path.Below(*PopupMiniGameTaiXiu) : nullptr;
}

void MiniGamePopupController::SetChildText(const engine::WiredName& path, std::string text) {
  engine::Text* t = TextOf(Child(path));
  // Called every frame by the clock, so a label that already reads the text is not written again.
  if (t && t->text != text) t->text = std::move(text);
}

void MiniGamePopupController::Start() {
  if (!PopupMiniGameTaiXiu) PopupMiniGameTaiXiu = gameObject().ref();
  left_BetValue = right_BetValue = 0;
  m_curLeftChoosePlayer = m_curRightChoosePlayer = 0;
  // Each list holds four pairs of seat and stake; a seat of -1 marks an empty row.
  LeftBetList.fill(-1);
  RightBetList.fill(-1);
  getScript(engine());
  getAnimScript(engine());
  for (std::size_t d = 0; d < NumSprite.size(); ++d) NumSprite[d] = "num/num_" + std::to_string(d);
  engine::GameObject* history = Child(kHistoryPanel);
  m_HistoryPanel = history ? history->ref() : engine::Ref<engine::GameObject>();
  // Index 0 is Xiu and 1 is Tai, the same coding as in HistoryQueqe.
  TaiXiuIcon = {"minigameTaiXiu/btn_xiu-1", "minigameTaiXiu/btn_tai-1"};
  // The queue is not refilled here, only painted: the marks are rebuilt from whatever results it
  // holds.
  for (std::size_t k = 0; k < HistoryQueqe.size(); ++k) {
    if (history) SetSprite(kHistoryMarks.Below(*history, k), TaiXiuIcon[HistoryQueqe[k] == 0 ? 0 : 1]);
  }
  // Whole minutes plus the remaining seconds: 90 gives 1 * 60 + 30.
  defaultRollTime = static_cast<double>(DefaultRollsSecond / 60) * 60.0 + DefaultRollsSecond % 60;
  EnableChooseValue(false);
}

void MiniGamePopupController::Update() {
  // The order matters: the timer re-arms the claim before the result is looked at, and a win fixed
  // by the result step starts its coins later in the same frame.
  UpdateRollTimer();
  UpdateRollDicesResult();
  UpdateBetList();
  UpdateWinAnimation();
}

void MiniGamePopupController::UpdateRollTimer() {
  // While a throw runs the clock stays blank and isClaimReward is left alone, which is what stops
  // one sum from being settled twice.
  if (!DicesController::isFinishRollDices) {
    SetChildText(kCooldown, "");
    return;
  }
  // Measured from the end of the last throw: with a 60 second round, an end at 100 and the time
  // now 115, 45 seconds are left.
  cooldowmTime = defaultRollTime - (engine().device().Now() - DicesController::lastRollTime);
  engine::Text* small = TextOf(cooldowmTime_Minimized.get());
  auto* accept = Child(kChooseAccept);
  auto* acceptButton = accept ? accept->GetComponent<engine::Button>() : nullptr;
  // Betting is shut off before the throw starts. If RollDices cannot start one, the clock stays at
  // or below zero and this branch runs again next frame.
  if (cooldowmTime <= 0.0) {
    SetChildText(kCooldown, "");
    if (small) {
      small->text = "00:00";
      small->color = kRed;
    }
    isAICanBet = false;
    if (acceptButton) acceptButton->interactable = false;
    // A new throw: the last one's sum and side make way for the tumbling dice.
    if (engine::Text* sum = m_RollSum.get()) sum->text.clear();
    if (ObjAnimScript) ObjAnimScript->HideResultEffects();
    DicesController::RollDices();
  } else {
    isAICanBet = true;
    if (acceptButton) acceptButton->interactable = true;
    const std::string clock = ClockText(cooldowmTime);
    SetChildText(kCooldown, clock);
    if (small) {
      small->text = clock;
      small->color = kGreen;
    }
  }
  // Reached only when no throw was running at the top of the method, so the next sum can be
  // claimed once.
  isClaimReward = false;
}

void MiniGamePopupController::UpdateRollDicesResult() {
  // The sum stays published from the result event to the end of the throw, usually many frames;
  // the flag lets only the first of them settle.
  if (isClaimReward || DicesController::RollDicesResult <= 0) return;
  const std::int32_t sum = DicesController::RollDicesResult;
  engine::GameObject* history = m_HistoryPanel.get();
  // Shifts the history one place towards the oldest. The loop must run upwards, as each entry is
  // read before it is overwritten; entry 0 drops out and entry 16 is free for the new result.
  for (int k = 0; k < 16; ++k) {
    HistoryQueqe[static_cast<std::size_t>(k)] = HistoryQueqe[static_cast<std::size_t>(k + 1)];
    if (history) {
      const auto mark = static_cast<std::size_t>(k);
      SetSprite(kHistoryMarks.Below(*history, mark), SpriteOf(kHistoryMarks.Below(*history, mark + 1)));
    }
  }
  RollResult = IsXiu(sum);
  if (engine::Text* shown = m_RollSum.get()) shown->text = "Tổng: " + std::to_string(sum);
  // The coding is the inverse of the flag: true, which is Xiu, is stored as 0.
  HistoryQueqe[16] = RollResult ? 0 : 1;
  if (history) SetSprite(kHistoryMarks.Below(*history, 16), TaiXiuIcon[RollResult ? 0 : 1]);
  if (ObjAnimScript) {
    if (RollResult) {
      ObjAnimScript->gfxXiuRun();
    } else {
      ObjAnimScript->gfxTaiRun();
    }
    ObjAnimScript->RunHistoryBtn16Animation();
  }
  engine::Log::Diagnostic(std::string("RollResult : ") + (RollResult ? "True" : "False"));

  // Xiu is bet on the left and Tai on the right. References are taken so that the code below can
  // clear the side's own field.
  std::int32_t& winning = RollResult ? left_BetValue : right_BetValue;
  std::int32_t& losing = RollResult ? right_BetValue : left_BetValue;
  if (winning > 0) {
    // A win still flying from an earlier throw is paid before this one is fixed.
    if (PlayerWinEffect != WinEffect::None) PayWin();
    // The stake already left the score when it was accepted, so twice the stake is the stake back
    // plus as much again: a bet of 500 pays 1000.
    pending_win_ = Saturate(2 * static_cast<std::int64_t>(winning));
    // Remembered apart from RollResult, because the next throw may change that before the coins
    // land and PayWin clears this side's label.
    win_on_left_ = RollResult;
    // From here the money is held by pending_win_ alone; leaving the stake in place would make
    // GiveBack return it on top of the win.
    winning = 0;
    PlayerWinEffect = WinEffect::Start;
  }
  // Nothing is charged here, as a losing stake was taken at accept. Its label drops to 0 at once,
  // while the winning one stays until PayWin.
  if (losing > 0) {
    losing = 0;
    SetChildText(RollResult ? kRightValueText : kLeftValueText, "0");
  }
  isClaimReward = true;
}

void MiniGamePopupController::UpdateBetList() {
  engine::GameObject* rows = Child(kBetList);
  if (!rows) return;
  // Every frame rewrites the list; a label that already reads its text is left as it is.
  auto set = [&](const engine::WiredNames& labels, std::size_t row, std::string text) {
    engine::Text* t = TextOf(labels.Below(*rows, row));
    if (t && t->text != text) t->text = std::move(text);
  };
  const std::int32_t user = PlayerController::m_posShooter;
  auto show = [&](const std::array<std::int32_t, 8>& list, std::size_t side) {
    for (std::size_t k = 0; k < 4; ++k) {
      const std::int32_t seat = list[2 * k];
      if (seat == -1) {
        set(kBetNames[side], k, std::string());
        set(kBetScores[side], k, std::string());
        continue;
      }
      std::string who;
      // The user's own name comes from the profile. Another seat goes through two lookups, seat to
      // id and id to name, each checked for range; when one fails the name stays blank but the
      // stake is still shown.
      if (seat == user) {
        who = Util::ShownName(Constant::m_UserName);
      } else if (seat >= 0 && seat < 4) {
        const std::int32_t id = GameUpdate::Instance().userNameId[static_cast<std::size_t>(seat)];
        if (id >= 0 && static_cast<std::size_t>(id) < Constant::dsuser.size()) who = Constant::dsuser[static_cast<std::size_t>(id)];
      }
      set(kBetNames[side], k, std::move(who));
      set(kBetScores[side], k, std::to_string(list[2 * k + 1]));
    }
  };
  show(LeftBetList, 0);
  show(RightBetList, 1);
}

void MiniGamePopupController::UpdateWinAnimation() {
  // Goes from Start through Update to End and back to None, at most one state a frame, so the
  // score changes after the last coin has been seen to arrive.
  switch (PlayerWinEffect) {
    case WinEffect::None:
      return;
    case WinEffect::Start: {
      // CoinPlayerWin and CoinMoveSpeed run in parallel, so coin i moves at speed i; both start
      // empty here and grow together in the loop.
      DestroyCoins();
      engine::Engine& eng = engine();
      engine::Random& random = eng.random();
      // The upper bound is not drawn, so there are 2 to 11 coins. They rise from the winning
      // side's label, or from the minimised clock when the popup is closed.
      const int count = random.Range(2, 12);
      engine::GameObject* from = isOpen ? Child(win_on_left_ ? kLeftValue : kRightValue)
                                        : cooldowmTime_Minimized.get();
      const engine::Vector3 start = from ? WorldOf(eng, *from) : engine::Vector3{};
      const auto& coins = PrefabManager::Instance().CoinMiniGameTaiXiu;
      for (int i = 0; i < count; ++i) {
        engine::GameObject& coin = scene().CreateObject("coinMiniGameTaiXiu");
        auto& sprite = coin.AddComponent<engine::SpriteRenderer>();
        sprite.sprite = coins[static_cast<std::size_t>(random.Range(0, 6))];
        sprite.size = {0.3f, 0.3f};
        sprite.sortingOrder = 10;
        sprite.SetEnabled(true);
        // A distance per frame, different for each coin, so that they spread out on the way.
        CoinMoveSpeed.push_back(random.Range(0.05f, 0.3f));
        coin.SetPosition(start);
        coin.SetLocalScale({2.5f, 2.5f, 1.0f});
        CoinPlayerWin.push_back(coin.ref());
      }
      // The coins aim at the score label in the user's seat block; if it is not found, endpoint
      // keeps the value it had.
      if (engine::GameObject* seatBlock = SeatBlock::Of(PlayerController::m_posShooter).In(scene())) {
        if (engine::GameObject* score = SeatBlock::kScoreLabel.Below(*seatBlock)) endpoint = score->position();
      }
      PlayerWinEffect = WinEffect::Update;
      return;
    }
    case WinEffect::Update: {
      bool arrived = true;
      for (std::size_t i = 0; i < CoinPlayerWin.size(); ++i) {
        engine::GameObject* coin = CoinPlayerWin[i].get();
        // A coin that no longer exists is passed over, so it cannot hold up the payment.
        if (!coin) continue;
        if (!engine::ApproximatelyEqual(coin->position(), endpoint)) {
          coin->SetPosition(engine::MoveTowards(coin->position(), endpoint, CoinMoveSpeed[i]));
          // Set even if this step reaches the goal, so End follows in a later frame that finds all
          // the coins there.
          arrived = false;
        }
      }
      if (arrived) PlayerWinEffect = WinEffect::End;
      return;
    }
    case WinEffect::End:
      PayWin();
      return;
  }
}

void MiniGamePopupController::PayWin() {
  // The one place where a win reaches the score. It runs at the end of the flight, or early when a
  // new win is about to overwrite pending_win_ and win_on_left_.
  if (pending_win_ > 0) SetUserScore(static_cast<std::int64_t>(UserScore()) + pending_win_);
  pending_win_ = 0;
  // An amount chosen but not yet accepted is dropped together with its label.
  total_BetValue = 0;
  SetChildText(kBetLeftText, "0");
  SetChildText(kBetRightText, "0");
  SetChildText(win_on_left_ ? kLeftValueText : kRightValueText, "0");
  DestroyCoins();
  PlayerWinEffect = WinEffect::None;
}

void MiniGamePopupController::DestroyCoins() {
  for (auto& coin : CoinPlayerWin) {
    // Skips coins that are gone or already marked, so that none is destroyed twice.
    if (coin && !coin->destroyMarked()) engine().Destroy(*coin);
  }
  CoinPlayerWin.clear();
  CoinMoveSpeed.clear();
}

void MiniGamePopupController::onLeftButtonClick() { ChooseSide(true); }

void MiniGamePopupController::onRightButtonClick() { ChooseSide(false); }

// Left stands for Xiu, right for Tai. The choice only steers where the next amount goes; a bet
// already accepted on the other side stays until onAcceptClick replaces it.
void MiniGamePopupController::ChooseSide(bool left) {
  isChooseLeft = left;
  SetSprite(Child(kBetLeft), left ? highlightImage : defaultImage);
  SetSprite(Child(kBetRight), left ? defaultImage : highlightImage);
  SetChildText(kBetLeftText, "0");
  SetChildText(kBetRightText, "0");
  EnableChooseValue(true);
}

void MiniGamePopupController::OnChooseValue(std::int32_t value) {
  // Bets are frozen while the dice are thrown; onAcceptClick tests the same again, as a throw may
  // begin between the two clicks.
  if (!DicesController::isFinishRollDices) return;
  engine::Log::Diagnostic("Choosed Value : " + std::to_string(value));
  if (value < 0 || UserScore() < value) return;
  // Only noted and shown here; no score is taken until the bet is accepted.
  total_BetValue = curr_BetValue = value;
  if (isChooseLeft) {
    updateLeftScore(value);
  } else {
    updateRightScore(value);
  }
}

void MiniGamePopupController::onAcceptClick() {
  if (!DicesController::isFinishRollDices) return;
  const std::int64_t bet = total_BetValue;
  // The balance may have fallen since the value was chosen: the bet must fit what the user holds,
  // the bets given back included.
  if (bet < 0 || bet > static_cast<std::int64_t>(UserScore()) + left_BetValue + right_BetValue) return;
  // The old bet is given back before the new one is charged. With a score of 1000 and 300 on the
  // left, a bet of 1200 on the right fits the limit of 1300: the score goes to 1300, then to 100.
  if (left_BetValue + static_cast<std::int64_t>(right_BetValue) > 0) {
    SetUserScore(static_cast<std::int64_t>(UserScore()) + left_BetValue + right_BetValue);
  }
  // Both sides are cleared first, so the user holds a bet on one side at most. A bet of 0 thus
  // just takes the open one back.
  left_BetValue = right_BetValue = 0;
  (isChooseLeft ? left_BetValue : right_BetValue) = static_cast<std::int32_t>(bet);
  SetUserScore(static_cast<std::int64_t>(UserScore()) - bet);
  if (engine::GameObject* notice = kSystemMessage.Active(engine())) {
    if (engine::Text* text = TextOf(notice)) {
      text->text = Util::ShownName(Constant::m_UserName) + (isChooseLeft ? " đã đặt Xỉu : " : " đã đặt Tài : ") + std::to_string(bet);
    }
    if (auto* effect = notice->GetComponent<NotificationEffectController>()) effect->m_currStep = 0;
  }
  AddToBetList(PlayerController::m_posShooter, static_cast<std::int32_t>(bet), isChooseLeft);
  // total_BetValue is kept, so a second click gives back and charges the same amount and the score
  // ends where it was.
  curr_BetValue = 0;
  SetChildText(kBetLeftText, "0");
  SetChildText(kBetRightText, "0");
  // Both labels are written, since the bet may have moved from one side to the other.
  SetChildText(kLeftValueText, std::to_string(left_BetValue));
  SetChildText(kRightValueText, std::to_string(right_BetValue));
}

void MiniGamePopupController::onCloseChooseValueClick() { EnableChooseValue(false); }

void MiniGamePopupController::onClose() {
  engine::Log::Diagnostic("close click");
  // Read elsewhere too: RollDices draws the dice only when this is true, and winning coins start
  // from the minimised clock when it is false.
  isOpen = false;
  if (PopupMiniGameTaiXiu) PopupMiniGameTaiXiu->SetActive(false);
}

void MiniGamePopupController::EnableChooseValue(bool isEnable) {
  engine::GameObject* panel = Child(kChooseBetValue);
  if (!panel) return;
  panel->SetActive(isEnable);
  for (engine::GameObject* child : panel->children()) child->SetActive(isEnable);
  if (engine::GameObject* accept = kAccept.Below(*panel)) accept->SetActive(isEnable);
  if (engine::GameObject* close = kClose.Below(*panel)) close->SetActive(isEnable);
}

void MiniGamePopupController::updateLeftScore(std::int32_t value) {
  SetChildText(kBetLeftText, std::to_string(value));
  SetChildText(kBetRightText, "0");
}

void MiniGamePopupController::updateRightScore(std::int32_t value) {
  SetChildText(kBetRightText, std::to_string(value));
  SetChildText(kBetLeftText, "0");
}

void MiniGamePopupController::AddToBetList(std::array<std::int32_t, 8>& list, std::array<std::int32_t, 8>& other,
                                           std::int32_t shooterpos, std::int32_t score) {
  // A seat may stand on one side only, so it is first taken off the other list and the rows behind
  // it move up: {2, 500, 0, 300, -1, ...} without seat 2 becomes {0, 300, -1, ...}.
  for (std::size_t k = 0; k < 4; ++k) {
    if (other[2 * k] != shooterpos) continue;
    for (std::size_t j = k; j + 1 < 4; ++j) {
      other[2 * j] = other[2 * j + 2];
      other[2 * j + 1] = other[2 * j + 3];
    }
    // After the shift the last pair is either a copy of the one before it or the removed seat
    // itself, so it is emptied in both cases.
    other[6] = other[7] = -1;
    break;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    // Rows are filled from the front without gaps, so a seat's own row is met before an empty one
    // and its stake is replaced, not listed twice. If other seats hold all four rows, nothing is
    // written.
    if (list[2 * k] == -1 || list[2 * k] == shooterpos) {
      list[2 * k] = shooterpos;
      list[2 * k + 1] = score;
      return;
    }
  }
}

void MiniGamePopupController::AddToBetList(std::int32_t shooterpos, std::int32_t score, bool addleftlist) {
  if (addleftlist) {
    AddToBetList(LeftBetList, RightBetList, shooterpos, score);
  } else {
    AddToBetList(RightBetList, LeftBetList, shooterpos, score);
  }
}

// Called by DicesController when a throw ends. It blanks the labels at once and empties the lists
// of both sides, the other seats' rows included; the stakes themselves are not touched.
void MiniGamePopupController::ResetBetList() {
  if (engine::GameObject* rows = Child(kBetList)) {
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t k = 0; k < 4; ++k) {
        for (const engine::WiredNames* labels : {&kBetNames[side], &kBetScores[side]}) {
          engine::Text* t = TextOf(labels->Below(*rows, k));
          if (t && t->text != "") t->text.clear();
        }
      }
    }
  }
  LeftBetList.fill(-1);
  RightBetList.fill(-1);
}

void MiniGamePopupController::GiveBack() {
  // Open bets, and a win fixed at a result whose coins are still flying, go back to the user.
  const std::int64_t owed = static_cast<std::int64_t>(left_BetValue) + right_BetValue + pending_win_;
  // Cleared once the sum is taken, so a pause followed by destruction pays once. With 200 on the
  // right and a pending win of 1000, 1200 goes back and a second call finds 0.
  left_BetValue = right_BetValue = 0;
  pending_win_ = 0;
  // Stops the flight as well, so UpdateWinAnimation does not go on to PayWin for money already
  // returned.
  PlayerWinEffect = WinEffect::None;
  if (owed > 0) SetUserScore(static_cast<std::int64_t>(UserScore()) + owed);
}

void MiniGamePopupController::OnDestroy() {
  GiveBack();
  CoinPlayerWin.clear();
  CoinMoveSpeed.clear();
  // Another popup may have registered itself in the meantime; its reference must not be wiped by
  // the old one.
  if (ObjScript.get() == this) ObjScript = {};
}

void MiniGamePopupController::OnApplicationPause(bool paused) {
  if (paused) {
    GiveBack();
    // The popup lives on after a pause, so the coins and the bet labels have to be cleared to
    // match the emptied fields. Resuming restores nothing: the user bets anew.
    DestroyCoins();
    SetChildText(kLeftValueText, "0");
    SetChildText(kRightValueText, "0");
  }
}
