#include "play/background_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/vector.h"
#include "engine/wired_name.h"

BackgroundController::Statics BackgroundController::statics_;

void BackgroundController::SetShake(float degree) { SetShake(degree, false); }

void BackgroundController::SetShake(float degree, bool looping) {
  isLooping = looping;
  shake = degree;
}

void BackgroundController::StopLoopingShake() { isLooping = false; }

void BackgroundController::ResetForTests() { statics_ = Statics{}; }

namespace {

// The play field's picture, which the shake moves.
const engine::WiredName kBackground{{"game"}, "background"};

}  // namespace

void BackgroundController::Start() {
  if (engine::GameObject* background = kBackground.Active(engine())) img = background->ref();
}

namespace {

// A uniform point of the unit ball by rejection from the cube; the bound on tries only guards a
// scripted generator that never lands inside.
engine::Vector3 InsideUnitSphere(engine::Random& random) {
  for (int attempt = 0; attempt < 32; ++attempt) {
    const engine::Vector3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
  return {};
}

}  // namespace

void BackgroundController::Update() {
  if (!(shake > 0.0f || isLooping)) return;
  const engine::Vector3 offset = InsideUnitSphere(engine().random()) * shakeAmount;
  if (img) img->SetLocalPosition(offset);
  shake -= engine().time().deltaTime() * decreaseFactor;
}
