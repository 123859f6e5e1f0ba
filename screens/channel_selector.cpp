/*
 * Puts a channel's name on its label and, on a click, asks the scene's chat panel to show that
 * channel.
 */
#include "screens/channel_selector.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "screens/chat_new_gui.h"

void ChannelSelector::SetChannel(const std::string& channel) {
  Channel = channel;
  for (engine::GameObject* child : gameObject().children()) {
    if (auto* text = child->GetComponentInChildren<engine::Text>(true)) {
      // Escaped so that a name like "<b>" is shown as typed.
      text->text = engine::Text::EscapeMarkup(channel);
      return;
    }
  }
}

void ChannelSelector::OnPointerClick(const engine::PointerEvent&) {
  if (auto* chat = scene().FindObjectOfType<ChatNewGui>(true)) chat->ShowChannel(Channel);
}
