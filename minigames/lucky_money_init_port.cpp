/*
 * Starts the flight of an envelope through the controller found on it. Without that component
 * nothing would move, pay or remove the envelope, so after the warning it is destroyed at once.
 */
#include "minigames/lucky_money_init_port.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "minigames/lucky_money_controller.h"

void LuckyMoneyInitPort::initLuckyMoney(engine::GameObject& envelope, engine::Vector3 from, engine::Vector3 to,
                                        std::int32_t shooter) {
  if (auto* controller = envelope.GetComponent<LuckyMoneyController>()) {
    controller->Init(from, to, shooter);
    return;
  }
  engine::Log::Warning("the lucky-money envelope \"" + envelope.name() + "\" has no LuckyMoneyController");
  envelope.scene().engine().Destroy(envelope);
}
