/*
 * Forwards connect and disconnect requests to the chat panel found in the running play scene,
 * looking it up afresh on each call and keeping no pointer between calls.
 */
#include "content/panel_chat_port.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "play/game_update.h"
#include "screens/chat_new_gui.h"

namespace {

// The panel of the play scene that started last.
ChatNewGui* PlayChat() {
  engine::Engine* engine = GameUpdate::Instance().playEngine();
  return engine ? engine->activeScene().FindObjectOfType<ChatNewGui>(true) : nullptr;
}

}  // namespace

void PanelChatPort::connectChat(const std::string& userName) {
  ChatNewGui* chat = PlayChat();
  if (!chat) {
    engine::Log::Warning("the play scene has no chat panel");
    return;
  }
  // The name goes in first, so that it is in place when ConnectToChat runs.
  chat->SetUserName(userName);
  chat->SetEnabled(true);
  chat->ConnectToChat();
}

void PanelChatPort::disconnectChat() {
  if (ChatNewGui* chat = PlayChat()) {
    chat->Disconnect();
    chat->SetEnabled(false);
  }
}
