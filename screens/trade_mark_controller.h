#pragma once

#include "engine/component.h"

// The trade market's window, opened by the play screen's button; its close button hides it again
// (the listings stay while the scene lives).
class TradeMarkController : public engine::Component {
 public:
  void onCloseClick();
};
