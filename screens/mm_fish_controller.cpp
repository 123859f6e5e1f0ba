/*
 * Swims a decorative fish across the screen, over and over. Init picks a side and a height and
 * resets the motion; Update then moves x and y in screen pixels, turns them into a world position
 * and lets FishSteering adjust heading and speed. Once IsOutOfScreen is true, Update calls Init
 * again instead of moving. The steering works on this object's own members, so they must be set
 * before it is used.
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

std::size_t MMFishController::TypeIndex() const {
  // The table holds a lower and an upper speed for each type, hence the division: 10 entries make
  // 5 types, and type 5 or -1 falls back to 0.
  const std::size_t types = Constant::minmaxSpeedFishType.size() / 2;
  return (type >= 0 && static_cast<std::size_t>(type) < types) ? static_cast<std::size_t>(type) : 0;
}

void MMFishController::Awake() {
  engine::GameObject& self = gameObject();
  if (auto* a = self.GetComponent<engine::Animator>()) {
    animator = a->ref<engine::Animator>();
    a->SetInteger("m_state", 0);
  }
  if (auto* s = self.GetComponent<engine::SpriteRenderer>()) sr = s->ref<engine::SpriteRenderer>();
  self.SetPosition({-100.0f, 0.0f, 0.0f});
  x = -500.0f;
  y = -500.0f;
}

void MMFishController::Start() { Init(); }

void MMFishController::Init() {
  engine::Random& random = engine().random();
  const float W = Util::WorldSize.x;
  const float H = Util::WorldSize.y;
  random.Range(0, 100);  // drawn and unused, so the later draws keep their places
  // Both heights are drawn although one is used, so the number of draws is the same for either
  // side. The 1.5 margin keeps them off the edges: with H = 5 they lie between -3.5 and 3.5.
  const float y1 = random.Range(1.5f - H, H - 1.5f);
  const float y2 = random.Range(1.5f - H, H - 1.5f);
  const int a = random.Range(0, 100);
  const float m = random.Range(0.4f, 1.0f);
  engine::Vector3 world;
  if (a % 2 == 1) {
    // The fish starts m beyond the edge, out of view: with W = 10 and m = 0.5 it enters at x =
    // -10.5, heading right.
    world = {-W - m, random.Range(y1 + 0.2f, y1 - 0.2f), 0.0f};
    direction = 1;
  } else {
    world = {W + m, random.Range(y2 + 0.2f, y2 - 0.2f), 0.0f};
    direction = -1;
  }
  // Update moves the fish in pixels, so the world start point is converted once here.
  const engine::Vector3 screen = Util::WorldToScreenPoint(world);
  x = screen.x;
  y = screen.y;
  isInParty = false;
  hurtColor = {1.0f, 0.0f, 0.0f, 1.0f};

  m_state = FishState::Swimming;
  if (animator) {
    animator->SetInteger("m_state", 0);
    animator->speed = 0.0f;
  }
  speed = 0.0f;
  speedX = 0.5f;
  speedY = -0.5f;
  moving = true;
  _destRotation = kNoTurn;
  alive = true;
  // Runs last, because the steering reads and changes the members reset above.
  changeDirection(kNoTurn);
}

FishSteering MMFishController::Steering() { return FishSteering::Of(*this, engine().random()); }

void MMFishController::changeDirection(float deg) {
  FishSteering steering = Steering();
  steering.ChangeDirection(deg);
  if (deg != kNoTurn) steering.NewCountdown();  // the menu's fish counts down again after a set heading
}

void MMFishController::setDirection(float deg) { Steering().SetDirection(deg); }

bool MMFishController::IsOutOfScreen() const {
  const engine::Vector3 p = Util::ScreenToWorldPoint(x, y);
  engine::Vector3 s;
  if (sr) s = sr->WorldBounds().size();
  const float W = Util::WorldSize.x;
  const float H = Util::WorldSize.y;
  // Only the edge the fish swims towards counts. A new fish starts beyond the opposite edge, and
  // testing that one too could send it back to Init before it ever entered.
  if (direction == -1 && p.x < -W - s.x) return true;
  if (direction == 1 && p.x > W + s.x) return true;
  return p.y < -H - s.y || p.y > H + s.y;
}

void MMFishController::Update() {
  if (!alive) return;
  if (IsOutOfScreen()) {
    Init();
    return;
  }
  engine::GameObject& self = gameObject();
  if (moving) {
    x += static_cast<float>(direction) * speedX;
    y += speedY;
    // At rotation 0, swimming left gives -360 degrees, the same as unturned, and swimming right
    // gives -180, a half turn.
    self.SetEulerZ(AboutViewAxis(direction == -1 ? 360.0f + rotation : 180.0f - rotation));
    engine::Vector3 world = Util::ScreenToWorldPoint(x, y);
    world.z = 0.0f;
    self.SetPosition(world);
  }
  const float height = static_cast<float>(engine().camera().ScreenHeight());
  const std::size_t t = TypeIndex();
  // Limits lie in pairs, so type 1 reads entries 2 and 3.
  const float lo = Constant::minmaxSpeedFishType[2 * t];
  const float hi = Constant::minmaxSpeedFishType[2 * t + 1];
  // When Step returns true the animation follows the swim speed at half rate: a speed of 3 plays
  // at 1.5.
  if (Steering().Step(y, height, lo, hi) && animator) animator->speed = speed * 0.5f;
}

void MMFishController::Score() { engine().Destroy(gameObject()); }

void MMFishController::StartHurt() {
  if (sr) sr->color = hurtColor;
  Invoke("EndHurt", 0.1f, [this] {
    if (sr) sr->color = engine::Color::White();
    m_state = FishState::Swimming;
  });
}

void MMFishController::OnAnimationEvent(std::string_view name) {
  if (name == "DoneDieAnim") DoneDieAnim();
}
