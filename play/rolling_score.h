#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/vector.h"
#include "play/pending_win.h"

namespace engine {
class Engine;
}

// The rolling score of the big fish (types 14 to 19) and of the dragon event, on a scene object made
// from the catalogue template `rollingScore` ("Prefabs/rollingScore"), with a child
// "scoreInRollingCircle" whose children "chucnghin", "nghin" and "tram" show three digits.
//
// For about 2 s it rolls random numbers between its bounds (one roll each time more than 0.2 s of the
// fixed-step clock has passed, ten rolls) while it swings; on the frame after the tenth roll it shows
// the real score, credits realScore x timeBunus x Constant::timeScore[guntype] to its seat with the
// kind FishDied, makes a growing score pop-up of that pay, and flies to the seat corner by at most
// 0.2 world units per frame; there it destroys itself.
//
// A win is never lost: a rolling score removed before it has paid (a scene change) credits the pay
// as it goes, and one whose application is sent to the background credits at once (it still rolls
// and flies, without paying again). It credits exactly once.
class RollingScore : public engine::Component, public PendingWin {
 public:
  void CreditPending() override { CreditIfOwed(); }
  std::int32_t maxScore = 0;
  std::int32_t minScore = 0;
  // The number finally shown and paid.
  std::int32_t realScore = 0;
  // The seat that is paid.
  std::int32_t shooter = 0;
  // The gun type whose multiplier applies.
  std::int32_t guntype = 0;
  // The kill's bonus multiplier (1, or 2 for a full-power bullet).
  std::int32_t timeBunus = 1;
  // The world point of the seat corner; (0, 0, 0) for a seat outside 0..3.
  engine::Vector3 endPoint;
  std::int32_t delta = 1;
  float localAngle = 0.0f;
  float m_lastTimeChangeNum = 0.0f;
  float m_delataTime = 0.2f;
  // Rolls made: 0..9 rolling, 10 the real score is due, 11 flying to the seat corner.
  std::int32_t m_changeCount = 0;

  // Makes a rolling score from the catalogue's `rollingScore` at `position` with no rotation and
  // calls InitParam. nullptr when the template is missing.
  static RollingScore* Show(engine::Engine& engine, engine::Vector3 position, std::int32_t _realScore,
                            std::int32_t _time, std::int32_t _shooter, std::int32_t _type, std::int32_t _maxScore,
                            std::int32_t _minScore);

  // Called by the creator right after making it: stores the values and the seat corner of _shooter.
  // The bounds may come in either order.
  void InitParam(std::int32_t _realScore, std::int32_t _time, std::int32_t _shooter, std::int32_t _type,
                 std::int32_t _maxScore, std::int32_t _minScore);
  // Shows value / 100, value mod 100 / 10 and value mod 10 on the three digit children. Values
  // above 999 show 999, negative ones 0.
  void setNumber(std::int32_t value);
  void DestroyMe();

  // realScore x timeBunus x Constant::timeScore[guntype], in 64 bits and clamped to the int32 range;
  // 0 for a gun type outside 0..13.
  std::int32_t Pay() const;
  // Whether the win has been credited.
  bool paid() const { return paid_; }
  // Credits a win not yet paid, outside the regular moment (the user is leaving the play); a pay
  // of 0 is not a win. It still rolls and flies afterwards, without paying again.
  void CreditIfOwed();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Credit();
  void Swing();
  bool paid_ = false;
};
