#pragma once

#include <string>

#include "engine/component.h"

// The clickable label of a chat channel: a click shows its channel in the scene's chat panel.
class ChannelSelector : public engine::Component {
 public:
  std::string Channel;

  // Names the label's channel and shows the name in the first text below the label.
  void SetChannel(const std::string& channel);
  void OnPointerClick(const engine::PointerEvent& event) override;
};
