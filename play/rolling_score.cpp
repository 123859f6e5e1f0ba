/*
 * Rolls random numbers on a swinging display, then shows the real score, pays it to the seat and
 * flies to the seat's corner. Show creates the object and hands it its values through InitParam;
 * Update then walks m_changeCount from 0 to 11, which serves as both roll counter and phase.
 * Payment can also come early, from a pause or from destruction, so each path goes through Credit,
 * where paid_ lets just the first one change the balance.
 */
#include "play/rolling_score.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "engine/move_towards.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/prefab_manager.h"
#include "play/score_effect_controller.h"
#include "play/seat_corner.h"
#include "state/constant.h"

namespace {

constexpr const char* kCircle = "scoreInRollingCircle";
constexpr float kFlightStep = 0.2f;

// The circle that turns with the score, and its three digits.
const engine::WiredName kCircleObject{{"Prefabs/rollingScore"}, kCircle};
const engine::WiredName kHundreds{{"Prefabs/rollingScore"}, {kCircle}, "chucnghin"};
const engine::WiredName kTens{{"Prefabs/rollingScore"}, {kCircle}, "nghin"};
const engine::WiredName kUnits{{"Prefabs/rollingScore"}, {kCircle}, "tram"};

// A missing circle, child or renderer just leaves that digit as it was, so a template without one
// of them still rolls and pays.
void ShowDigit(engine::GameObject* circle, const engine::WiredName& name, std::int32_t digit) {
  if (!circle) return;
  engine::GameObject* slot = name.Below(*circle);
  auto* renderer = slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (renderer) renderer->sprite = PrefabManager::Instance().DigitSprite(digit);
}

}  // namespace

RollingScore* RollingScore::Show(engine::Engine& engine, engine::Vector3 position, std::int32_t _realScore,
                                 std::int32_t _time, std::int32_t _shooter, std::int32_t _type,
                                 std::int32_t _maxScore, std::int32_t _minScore) {
  const std::string& path = PrefabManager::Instance().rollingScore;
  if (path.empty()) return nullptr;
  engine::GameObject* object = engine.Instantiate(path);
  if (!object) return nullptr;
  object->SetPosition(position);
  object->SetEulerZ(0.0f);
  auto* rolling = object->GetComponent<RollingScore>();
  if (rolling) rolling->InitParam(_realScore, _time, _shooter, _type, _maxScore, _minScore);
  return rolling;
}

void RollingScore::InitParam(std::int32_t _realScore, std::int32_t _time, std::int32_t _shooter, std::int32_t _type,
                             std::int32_t _maxScore, std::int32_t _minScore) {
  realScore = _realScore;
  timeBunus = _time;
  shooter = _shooter;
  guntype = _type;
  maxScore = _maxScore;
  minScore = _minScore;
  // A seat without a corner leaves endPoint as it was, so the flight still has a target.
  if (auto corner = SeatCorner::WorldPoint(_shooter)) endPoint = *corner;
}

void RollingScore::setNumber(std::int32_t value) {
  // The display has three digits: 507 shows 5, 0 and 7, while 1234 shows 999. Only the picture is
  // limited; Pay uses the full realScore.
  const std::int32_t v = std::clamp<std::int32_t>(value, 0, 999);
  engine::GameObject* circle = kCircleObject.Below(gameObject());
  // The children's names do not match their places: they show hundreds, tens and units.
  ShowDigit(circle, kHundreds, v / 100);
  ShowDigit(circle, kTens, v % 100 / 10);
  ShowDigit(circle, kUnits, v % 10);
}

void RollingScore::DestroyMe() { engine().Destroy(gameObject()); }

std::int32_t RollingScore::Pay() const {
  // The gun type is checked before it indexes the multiplier table.
  if (guntype < 0 || guntype >= Constant::totalGunType) return 0;
  // The cast comes first so that the products are made in 64 bits. A score of 50 with bonus 2 and
  // a gun multiplier of 3 pays 300; a product of 4000000000 would be cut to 2147483647.
  const std::int64_t pay = static_cast<std::int64_t>(realScore) * timeBunus *
                           Constant::timeScore[static_cast<std::size_t>(guntype)];
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pay, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void RollingScore::Credit() {
  if (paid_) return;
  // Set before the balance changes, so a call that comes back here during the change cannot pay
  // twice.
  paid_ = true;
  Constant::ChangeScoreByShooter(shooter, Pay(), Constant::FishDied);
}

void RollingScore::CreditIfOwed() {
  // A pay of 0 leaves paid_ false, so an object removed before InitParam gave it a score credits
  // nothing.
  if (!paid_ && Pay() != 0) Credit();
}

// Resets only the rolling and swinging state. The values from InitParam are already stored by now
// and must not be cleared here.
void RollingScore::Start() {
  delta = 1;
  localAngle = 0.0f;
  m_delataTime = 0.2f;
  m_changeCount = 0;
  // Counting from now puts the first roll more than 0.2 s after the start.
  m_lastTimeChangeNum = engine().time().time();
  ScoreEffectController::HoldInsideScreen(gameObject());
}

void RollingScore::Swing() {
  if (localAngle < -50.0f) delta = 1;
  // The limits are tested before the step, so the angle overshoots by one: 50 is not above 50 and
  // goes to 55, the next frame turns back to 50, and the other side likewise reaches -55.
  if (localAngle > 50.0f) {
    delta = -1;
    localAngle -= 5.0f;
  } else {
    localAngle += 5.0f * static_cast<float>(delta);
  }
  // A turn about (0, 0, -1) is the opposite turn about the view axis.
  gameObject().SetEulerZ(-localAngle);
  if (engine::GameObject* circle = kCircleObject.Below(gameObject())) circle->SetEulerZ(localAngle);
}

void RollingScore::Update() {
  const float now = engine().time().time();
  if (m_changeCount >= 0 && m_changeCount <= 9) {
    if (now - m_lastTimeChangeNum > m_delataTime) {
      setNumber(engine().random().Range(minScore, maxScore));
      // Taking the current time, not the previous time plus 0.2, means a long frame makes one roll
      // and no catch-up rolls.
      m_lastTimeChangeNum = now;
      ++m_changeCount;
    }
    Swing();
  } else if (m_changeCount == 10) {
    // Moving on to 11 first makes this step run once; the tenth roll set the count to 10 on an
    // earlier frame.
    m_changeCount = 11;
    setNumber(realScore);
    if (engine::GameObject* circle = kCircleObject.Below(gameObject())) circle->SetEulerZ(0.0f);
    // Kept for the pop-up, which shows the pay even when a pause has already credited it and
    // Credit does nothing.
    const std::int32_t pay = Pay();
    Credit();
    if (ScoreEffectController* popup = ScoreEffectController::Show(engine(), gameObject().position(), pay)) {
      popup->PlayBiggerAnim();
    }
  } else if (m_changeCount == 11) {
    const engine::Vector3 p = gameObject().position();
    if (engine::ApproximatelyEqual(p, endPoint)) {
      DestroyMe();
    } else {
      // The step is per frame, not per second: 10 world units take about 50 frames. Arrival is
      // noticed on the frame after the last step.
      gameObject().SetPosition(engine::MoveTowards(p, endPoint, kFlightStep));
    }
  }
}

void RollingScore::OnApplicationPause(bool paused) {
  // The score is submitted as the application leaves; the win must be in the balance by then.
  if (paused) CreditIfOwed();
}

void RollingScore::OnDestroy() {
  // Removed before it paid (the scene went while it rolled): the win is still the seat's.
  CreditIfOwed();
}
