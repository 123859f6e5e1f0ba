#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/vector.h"
#include "play/pending_win.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// The score pop-up: a number with a plus sign in seven digit slots, on a scene object made from the
// catalogue template `scoreNumber` ("Prefabs/score"). It shows a number that somebody else has
// already credited, except a level-bonus pop-up, which credits its number to the user's seat
// (PlayerController::m_posShooter at that moment) with the kind UpLevel when it ends.
//
// A creator makes the pop-up and sets its number in the same frame, before the pop-up's first frame
// (Show does both). On its first frame the pop-up moves at least 2.5 world units inside the visible
// world and fills its slots; its animation ("scoreAppear", "scoreAppearBigger" or "levelBonusAppear")
// ends with the event "DestroyMe".
//
// A level bonus is never lost: a level-bonus pop-up removed before its animation ends (a scene
// change) credits its number as it goes, and one whose application is sent to the background
// credits at once; either way it credits exactly once.
class ScoreEffectController : public engine::Component, public PendingWin {
 public:
  // The digit slots, units first; each is a child of the pop-up with a sprite renderer.
  static constexpr std::array<std::string_view, 7> NumberName{"donvi",     "chuc",      "tram", "nghin",
                                                              "chucnghin", "tramnghin", "trieu"};
  // The sprite path of the plus sign.
  static constexpr std::string_view kPlusSprite = "num/plus";

  // The number shown; writing it directly is the same as SetNumber(n).
  std::int32_t m_num = 0;
  // Marks a level-bonus pop-up; never cleared.
  bool _isLevelUpBonus = false;

  // Makes a pop-up from the catalogue's `scoreNumber` at `position` with no rotation and sets its
  // number (as a level bonus when levelUp is set). nullptr when the template is missing.
  static ScoreEffectController* Show(engine::Engine& engine, engine::Vector3 position, std::int32_t number,
                                     bool levelUp = false);

  void SetNumber(std::int32_t _num) { m_num = _num; }
  // With isLevelUp true the pop-up becomes a level-bonus pop-up.
  void SetNumber(std::int32_t _num, bool isLevelUp);
  // Plays the animation state "scoreAppearBigger" (the rolling score's pop-up).
  void PlayBiggerAnim();
  // The end of the pop-up's animation: destroys the pop-up; a level-bonus pop-up then credits m_num.
  void DestroyMe();

  // Moves an effect's object so that it stays at least 2.5 world units inside every edge of the
  // visible world (Util::WorldSize), testing right, top, left, bottom in that order; z becomes 0
  // for an axis that moved.
  static void HoldInsideScreen(engine::GameObject& object);

  // Whether a level-bonus pop-up has credited its number.
  bool credited() const { return credited_; }
  // A level-bonus pop-up credits its number now, once (the user is leaving the play); any other
  // pop-up does nothing.
  void CreditPending() override {
    if (_isLevelUpBonus) CreditLevelBonus();
  }

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  // The animation event "DestroyMe" ends the pop-up.
  void OnAnimationEvent(std::string_view name) override;

 private:
  // The level bonus, once.
  void CreditLevelBonus();
  bool credited_ = false;
};
