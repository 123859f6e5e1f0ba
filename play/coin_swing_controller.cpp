/*
 * Flies a coin towards a seat corner by a fixed step per update and plays its closing animation on
 * arrival, whose event destroys it. SetPosition supplies both the start and the target that Update
 * compares.
 */
#include "play/coin_swing_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/move_towards.h"
#include "play/seat_corner.h"
#include "state/storage_local.h"

namespace {

bool SoundOff() { return StorageLocal::getInt(StorageLocal::sound) == 1; }

// Spherical interpolation of two points as vectors from the origin: the direction turns by the
// fraction t of the angle between them and the length moves linearly.
engine::Vector3 Slerp(engine::Vector3 a, engine::Vector3 b, float t) {
  // For a = (2, 0, 0), b = (0, 4, 0) and t = 0.5, the length is 3 and the angle 45 degrees, about
  // (2.12, 2.12, 0).
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = a.Length();
  const float lb = b.Length();
  // A zero vector has no direction to divide out, so the points are blended linearly.
  if (la == 0.0f || lb == 0.0f) return a + (b - a) * t;
  const engine::Vector3 ua = a * (1.0f / la);
  const engine::Vector3 ub = b * (1.0f / lb);
  // Rounding can push the product just past 1, where acos gives NaN.
  const float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
  const float omega = std::acos(dot);
  const float length = la + (lb - la) * t;
  // For nearly equal directions sin(omega) approaches 0 and the division below would break down.
  if (omega < 1e-5f) return ua * length;
  const float so = std::sin(omega);
  const engine::Vector3 u = ua * (std::sin((1.0f - t) * omega) / so) + ub * (std::sin(t * omega) / so);
  return u * length;
}

}  // namespace

void CoinSwingController::SetPosition(engine::Vector3 pos, std::int32_t shooter) {
  if (auto corner = SeatCorner::WorldPoint(shooter)) endPoint = *corner;
  gameObject().SetPosition(pos);
}

void CoinSwingController::DestroyCoin() { engine().Destroy(gameObject()); }

void CoinSwingController::Awake() {
  auto* found = gameObject().GetComponent<engine::Animator>();
  animator = found ? found->ref<engine::Animator>() : engine::Ref<engine::Animator>();
  if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) audio->mute = SoundOff();
}

void CoinSwingController::Start() {
  if (SoundOff()) return;
  if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) audio->Play();
}

void CoinSwingController::Update() {
  const engine::Vector3 p = gameObject().position();
  if (!engine::ApproximatelyEqual(p, endPoint)) {
    gameObject().SetPosition(engine::MoveTowards(p, endPoint, speed));
  } else if (animator) {
    animator->Play("coinbig");
  }
}

void CoinSwingController::OnGUI() {
  if (!engine().input().GetMouseButtonUp(0)) return;
  // endPoint stays as it was, so the next Update flies on to the corner from the new place.
  gameObject().SetPosition(Slerp(gameObject().position(), {-5.0f, -5.0f, 0.0f}, engine().time().deltaTime()));
}

void CoinSwingController::OnAnimationEvent(std::string_view name) {
  if (name == "DestroyCoin") DestroyCoin();
}
