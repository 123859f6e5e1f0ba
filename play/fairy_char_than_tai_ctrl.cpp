/*
 * Walks the character in, holds it while its coins show and walks it out, one state per Update.
 * Update itself passes from the walk in to the coins and from the walk out to idle; the other two
 * changes wait for FairyCharAppear and FairyCharDisappear. The appearance sets the play state's
 * special event and the end of the walk out ends it, so the event spans the whole visit.
 */
#include "play/fairy_char_than_tai_ctrl.h"

#include <string>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_names.h"
#include "play/game_update.h"
#include "play/prefab_manager.h"
#include "state/util.h"

namespace {

std::string CoinName(int i) { return i == 0 ? std::string("coin") : "coin" + std::to_string(i); }

// The character's coins, "coin", "coin1" to "coin11".
std::vector<std::string> CoinNames() {
  std::vector<std::string> names;
  for (int i = 0; i < FairyChar_ThanTaiCtrl::kCoins; ++i) names.push_back(CoinName(i));
  return names;
}
const engine::WiredNames kCoinNames{{"Prefabs/thantai"}, {}, CoinNames()};

// A missing child, or one without a renderer, is passed over, so a template with fewer coins still
// works.
void ShowRenderer(engine::GameObject* object, bool shown) {
  if (!object) return;
  if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(shown);
}

}  // namespace

void FairyChar_ThanTaiCtrl::Awake() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) animator = own->ref<engine::Animator>();
}

void FairyChar_ThanTaiCtrl::Start() {
  // An appearance asked for before the character's first frame goes on.
  if (m_state == FairyChar_Idle) Init();
}

// The sprite itself is left as it is here; the next Update in the idle state hides it.
void FairyChar_ThanTaiCtrl::Init() {
  gameObject().SetPosition({kStartX, 0.0f, 0.0f});
  ShowCoins(false);
  m_state = FairyChar_Idle;
}

void FairyChar_ThanTaiCtrl::ShowSprite(bool shown) { ShowRenderer(&gameObject(), shown); }

void FairyChar_ThanTaiCtrl::ShowCoins(bool shown) {
  for (std::size_t i = 0; i < kCoinNames.size(); ++i) ShowRenderer(kCoinNames.Below(gameObject(), i), shown);
}

void FairyChar_ThanTaiCtrl::RemoveMoneyFalling() {
  if (moneyFalling) engine().Destroy(*moneyFalling);
  // Emptied so that the idle state, which calls this every frame, destroys the effect only once.
  moneyFalling.reset();
}

// The current state is not checked: a call during a walk starts the entrance again from kStartX.
void FairyChar_ThanTaiCtrl::FairyCharAppear() {
  GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::thantai;
  // A second appearance before the first effect was removed must not leave the first on screen.
  RemoveMoneyFalling();
  if (const std::string& path = PrefabManager::Instance().moneyFalling; !path.empty()) {
    if (engine::GameObject* effect = engine().Instantiate(path)) moneyFalling = effect->ref();
  }
  gameObject().SetPosition({kStartX, 0.0f, 0.0f});
  ShowSprite(true);
  ShowCoins(false);
  // The walk in's own animation, whose events belong to the entrance (its voice).
  if (animator && animator->HasState(kEnterState)) animator->Play(kEnterState);
  m_state = FairyChar_MoveToMidScreen;
}

void FairyChar_ThanTaiCtrl::FairyCharDisappear() {
  if (animator && animator->HasState("fairycharanim")) animator->Play("fairycharanim");
  ShowCoins(false);
  m_state = FairyChar_MoveToEdgeScreen;
}

bool FairyChar_ThanTaiCtrl::IsOutOfScreen() const { return gameObject().position().x > Util::WorldSize.x; }

void FairyChar_ThanTaiCtrl::Update() {
  GameUpdate& play = GameUpdate::Instance();
  switch (m_state) {
    case FairyChar_MoveToMidScreen: {
      engine::Vector3 p = gameObject().position();
      // The step is per frame, not per second: with midPos.x at 0, the way from -10 takes about
      // 200 updates.
      p.x += kWalkIn;
      gameObject().SetPosition(p);
      if (p.x >= midPos.x) {
        play.PlaySound(SoundManagerCtrl::hundredpoints);
        m_state = FairyChar_ShowCoin;
        ShowCoins(true);
        play.fairyCharBeginActionTime = engine().time().time();
      }
      break;
    }
    // Nothing in Update ends this state; it lasts until FairyCharDisappear is called.
    case FairyChar_ShowCoin:
      // Playing the state that already plays goes on with it.
      if (animator && animator->HasState("fairyCharActionAnim")) animator->Play("fairyCharActionAnim");
      break;
    case FairyChar_MoveToEdgeScreen: {
      engine::Vector3 p = gameObject().position();
      p.x += kWalkOut;
      gameObject().SetPosition(p);
      if (IsOutOfScreen()) {
        // Idle is set before the two calls below, so an appearance begun inside them would keep
        // its own state.
        m_state = FairyChar_Idle;
        play.ChangeScreen(0.5f, 0.5f);
        play.EndEvent(GameUpdate::SpecialEvent::thantai);
      }
      break;
    }
    case FairyChar_Idle:
      RemoveMoneyFalling();
      ShowSprite(false);
      ShowCoins(false);
      break;
  }
}
