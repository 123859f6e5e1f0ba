/*
 * Closes the window by deactivating its object rather than destroying it.
 */
#include "screens/trade_mark_controller.h"

#include "engine/game_object.h"

void TradeMarkController::onCloseClick() { gameObject().SetActive(false); }
