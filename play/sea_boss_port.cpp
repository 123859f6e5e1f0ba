/*
 * Connects callers that know a boss only as a game object and a type number to the two concrete
 * boss controllers. ready decides whether a boss may come, start registers and launches it, and
 * place gives it a position and direction. GameUpdate holds the shared state: the flags that ready
 * reads and the controller references that start writes and frozenMermaidDying reads.
 */
#include "play/sea_boss_port.h"

#include "engine/game_object.h"
#include "play/boss_chrono_fish_ctrl.h"
#include "play/boss_frozen_mermaid_ctrl.h"
#include "play/game_update.h"

bool SeaBossPort::ready(std::int32_t type) {
  // One boss at a time: a draw while one is still on the sea makes ordinary fish.
  const GameUpdate& play = GameUpdate::Instance();
  if (play.frozenMermaid || play.chronoFish) return false;
  return type == Boss_FrozenMermaidCtrl::kType || type == Boss_ChronoFishCtrl::kType;
}

void SeaBossPort::start(engine::GameObject& boss, std::int32_t type) {
  if (type == Boss_ChronoFishCtrl::kType) {
    if (auto* chrono = boss.GetComponent<Boss_ChronoFishCtrl>()) {
      // The reference is stored before Init and the state change, so code they run can already
      // reach the boss through GameUpdate.
      GameUpdate::Instance().chronoFishCtrl = chrono->ref<Boss_ChronoFishCtrl>();
      chrono->Init();
      chrono->ChangeBossState(Boss_ChronoFishCtrl::Boss_Appear);
    }
    return;
  }
  // Other types are ignored, as is an object that lacks the controller for its type.
  if (type != Boss_FrozenMermaidCtrl::kType) return;
  auto* mermaid = boss.GetComponent<Boss_FrozenMermaidCtrl>();
  if (!mermaid) return;
  GameUpdate::Instance().frozenMermaidCtrl = mermaid->ref<Boss_FrozenMermaidCtrl>();
  mermaid->Init();
  mermaid->ChangeBossState(Boss_FrozenMermaidCtrl::Boss_Appear);
}

void SeaBossPort::place(engine::GameObject& boss, float x, float y, std::int32_t direction, engine::Color hurt,
                        std::int32_t type) {
  if (type == Boss_ChronoFishCtrl::kType) {
    if (auto* chrono = boss.GetComponent<Boss_ChronoFishCtrl>()) {
      chrono->Init(x, y, direction, 0, false, hurt);
      // Written after Init, so the caller's type stands whatever Init puts in the body.
      chrono->body.type = type;
    }
    return;
  }
  if (type != Boss_FrozenMermaidCtrl::kType) return;
  if (auto* mermaid = boss.GetComponent<Boss_FrozenMermaidCtrl>()) {
    mermaid->Init(x, y, direction, 0, false, hurt);
    mermaid->body.type = type;
  }
}

bool SeaBossPort::frozenMermaidDying() {
  const Boss_FrozenMermaidCtrl* mermaid = GameUpdate::Instance().frozenMermaidCtrl.get();
  // No mermaid on record counts as not dying. The chrono fish has no part in this answer.
  if (!mermaid) return false;
  const auto state = mermaid->GetFishState();
  return state == Boss_FrozenMermaidCtrl::Die || state == Boss_FrozenMermaidCtrl::Explose;
}
