/*
 * Swims a fish across the menu by keeping its position in screen pixels and converting it to a
 * world point each frame. Init places it just beyond one side, Update moves it and lets FishBody
 * steer, and IsOutOfScreen sends it back to Init. Nothing moves until Init has set body.alive.
 */
#include "screens/mm_fish_controller.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// An angle about the axis pointing away from the viewer, as the object's Euler z.
float AboutViewAxis(float degrees) { return -degrees; }

}  // namespace

MMFishController::MMFishController() {
  body.alive = false;
  body.hurtColor = {1.0f, 0.0f, 0.0f, 1.0f};
}

// The table holds two entries per type, so 10 entries allow types 0 to 4; a type of 7 or -1 reads
// as 0.
std::size_t MMFishController::TypeIndex() const {
  const std::size_t types = Constant::minmaxSpeedFishType.size() / 2;
  return (body.type >= 0 && static_cast<std::size_t>(body.type) < types) ? static_cast<std::size_t>(body.type) : 0;
}

void MMFishController::Awake() {
  engine::GameObject& self = gameObject();
  if (auto* a = self.GetComponent<engine::Animator>()) {
    animator = a->ref<engine::Animator>();
    a->SetInteger("m_state", 0);
  }
  if (auto* s = self.GetComponent<engine::SpriteRenderer>()) sr = s->ref<engine::SpriteRenderer>();
  self.SetPosition({-100.0f, 0.0f, 0.0f});
  body.x = -500.0f;
  body.y = -500.0f;
}

void MMFishController::Start() { Init(); }

void MMFishController::Init() {
  engine::Random& random = engine().random();
  const float W = Util::WorldSize.x;
  const float H = Util::WorldSize.y;
  random.Range(0, 100);  // drawn and unused, so the later draws keep their places
  // Both heights are drawn although one is used, so either side consumes the same number of draws.
  // WorldSize acts as half extents: H = 5 gives heights from -3.5 to 3.5.
  const float y1 = random.Range(1.5f - H, H - 1.5f);
  const float y2 = random.Range(1.5f - H, H - 1.5f);
  const int a = random.Range(0, 100);
  const float m = random.Range(0.4f, 1.0f);
  engine::Vector3 world;
  if (a % 2 == 1) {
    world = {-W - m, random.Range(y1 + 0.2f, y1 - 0.2f), 0.0f};
    body.direction = 1;
  } else {
    world = {W + m, random.Range(y2 + 0.2f, y2 - 0.2f), 0.0f};
    body.direction = -1;
  }
  const engine::Vector3 screen = Util::WorldToScreenPoint(world);
  body.x = screen.x;
  body.y = screen.y;
  isInParty = false;
  body.hurtColor = {1.0f, 0.0f, 0.0f, 1.0f};

  m_state = FishState::Swimming;
  if (animator) {
    animator->SetInteger("m_state", 0);
    animator->speed = 0.0f;
  }
  body.speed = 0.0f;
  body.speedX = 0.5f;
  body.speedY = -0.5f;
  body.moving = true;
  // Drops a turn still pending from the previous crossing.
  body._destRotation = kNoTurn;
  body.alive = true;
  changeDirection(kNoTurn);
}

FishSteering MMFishController::Steering() { return FishSteering(body, engine().random()); }

void MMFishController::changeDirection(float deg) {
  FishSteering steering = Steering();
  steering.ChangeDirection(deg);
  if (deg != kNoTurn) steering.NewCountdown();  // the menu's fish counts down again after a set heading
}

void MMFishController::setDirection(float deg) { Steering().SetDirection(deg); }

// The side edges count only in the direction of travel. A fish that has just entered from the left
// may lie further out than its own width; testing that edge too would restart it every frame.
bool MMFishController::IsOutOfScreen() const {
  const engine::Vector3 p = Util::ScreenToWorldPoint(body.x, body.y);
  engine::Vector3 s;
  if (sr) s = sr->WorldBounds().size();
  const float W = Util::WorldSize.x;
  const float H = Util::WorldSize.y;
  if (body.direction == -1 && p.x < -W - s.x) return true;
  if (body.direction == 1 && p.x > W + s.x) return true;
  return p.y < -H - s.y || p.y > H + s.y;
}

void MMFishController::Update() {
  if (!body.alive) return;
  if (IsOutOfScreen()) {
    Init();
    return;
  }
  engine::GameObject& self = gameObject();
  if (body.moving) {
    body.x += static_cast<float>(body.direction) * body.speedX;
    body.y += body.speedY;
    // With a rotation of 10 the object's z becomes -370 when swimming left and -170 when swimming
    // right.
    self.SetEulerZ(AboutViewAxis(body.direction == -1 ? 360.0f + body.rotation : 180.0f - body.rotation));
    engine::Vector3 world = Util::ScreenToWorldPoint(body.x, body.y);
    world.z = 0.0f;
    self.SetPosition(world);
  }
  // Steering comes after the move, so a new heading or speed shows from the next frame.
  body.Steer(engine().random(), animator.get(), static_cast<float>(engine().camera().ScreenHeight()), TypeIndex());
}

void MMFishController::Score() { engine().Destroy(gameObject()); }

void MMFishController::StartHurt() {
  if (sr) sr->color = body.hurtColor;
  Invoke("EndHurt", 0.1f, [this] {
    if (sr) sr->color = engine::Color::White();
    m_state = FishState::Swimming;
  });
}

void MMFishController::OnAnimationEvent(std::string_view name) {
  if (name == "DoneDieAnim") DoneDieAnim();
}
