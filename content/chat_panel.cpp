/*
 * Builds the chat panel, registers the template for channel labels and turns the settings into a
 * factory for chat clients. The parts meet in the static ChatNewGui::config: LoadChatSettings sets
 * its client factory, and BuildChatPanel reads its channel list while building, so the settings
 * should be loaded before the panel is built. The panel's widgets are handed to the ChatNewGui
 * component as references, and input flows back through callbacks.
 */
#include "content/chat_panel.h"

#include <algorithm>

#include "content/ui_kit.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/settings.h"
#include "engine/toggle.h"
#include "engine/xmpp/xmpp_chat_client.h"
#include "screens/channel_selector.h"
#include "screens/chat_new_gui.h"

namespace content {

void BuildChatPanel(UiKit& kit, engine::GameObject* canvas) {
  engine::GameObject& root = kit.Element("ChatNewGui", canvas, -330.0f, 0.0f, 280.0f, 220.0f);
  auto& chat = root.AddComponent<ChatNewGui>();
  chat.SetEnabled(false);  // idle until the play state connects it
  const engine::Ref<ChatNewGui> c = chat.ref<ChatNewGui>();
  chat.ChannelsToJoinOnConnect = ChatNewGui::config.channels;
  chat.HistoryLengthToFetch = 20;
  chat.channelToggleTemplate = kChannelToggleTemplate;

  engine::GameObject& panel = kit.Image("ChatPanel", &root, 0.0f, 0.0f, 280.0f, 220.0f);
  panel.GetComponent<engine::Image>()->color = engine::Color{0.0f, 0.0f, 0.0f, 0.45f};
  // Only the panel is hidden. ChatNewGui and the fold button sit on the root, so they stay active
  // while the panel is closed.
  panel.SetActive(false);
  chat.ChatPanel = panel.ref();

  // The history scrolls inside its own window: wrapped to its width, the newest line at the
  // bottom, the older ones moving up and out of sight.
  engine::GameObject& view = kit.Element("ChatHistoryView", &panel, 0.0f, 10.0f, 264.0f, 150.0f);
  view.AddComponent<engine::RectMask>();
  engine::GameObject& history = kit.Label("CurrentChannelText", &view, 0.0f, 0.0f, 264.0f, 13);
  // The label is made as tall as its window, so lower-left alignment puts the last line at the
  // window's bottom edge and longer text runs out at the top, where the mask cuts it.
  history.GetComponent<engine::RectTransform>()->height = 150.0f;
  auto& historyText = *history.GetComponent<engine::Text>();
  historyText.alignment = engine::TextAnchor::LowerLeft;
  chat.CurrentChannelText = historyText.ref<engine::Text>();

  chat.StateText = kit.Label("StateText", &panel, 70.0f, 96.0f, 120.0f, 12).GetComponent<engine::Text>()->ref<engine::Text>();

  // The channels' labels, side by side from the panel's top-left corner.
  engine::GameObject& labels = kit.Element("ChannelLabels", &panel, -100.0f, 96.0f, 64.0f, 24.0f);
  engine::GameObject& labelTemplate = kit.Toggle("ChannelToggle", &labels, 0.0f, 0.0f, 64.0f, 22.0f, "ChannelToggle", {});
  chat.ChannelToggleToInstantiate = labelTemplate.GetComponent<engine::Toggle>()->ref<engine::Toggle>();

  engine::GameObject& field = kit.Field("InputFieldChat", &panel, -30.0f, -92.0f, 210.0f, 28.0f, "", false, 200);
  auto& input = *field.GetComponent<engine::InputField>();
  // The callback holds a reference and tests it, so an edit that ends after the component is gone
  // does nothing. The text passed in is ignored.
  input.onEndEdit.Add("OnEnterSend", [c](const std::string&) {
    if (c) c.get()->OnEnterSend();
  });
  chat.InputFieldChat = input.ref<engine::InputField>();
  kit.Button("btnChatSend", &panel, 105.0f, -92.0f, 56.0f, 28.0f, "OnClickSend", UiKit::Call(c, &ChatNewGui::OnClickSend),
             "Gửi");

  // The tab above the panel's right corner folds the panel away, freeing the sea under it, and opens it
  // again.
  const engine::Ref<engine::GameObject> shown = panel.ref();
  // A child of the root, not of the panel, or it would vanish with the panel and could not open it
  // again. It spans y 112 to 140, just above the panel's top edge at 110.
  engine::GameObject& fold = kit.Button("btnChatFold", &root, 110.0f, 126.0f, 60.0f, 28.0f, "onClickChatFold",
                                        [shown] {
                                          if (shown) shown->SetActive(!shown->activeSelf());
                                        },
                                        "Chat");
  fold.GetComponentInChildren<engine::Text>()->fontSize = 14;
}

void RegisterChatTemplates(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kChannelToggleTemplate, [](engine::Scene& scene) -> engine::GameObject& {
    // The kit is made inside the function because it is bound to the scene that the label is being
    // built in.
    UiKit kit(scene);
    engine::GameObject& label = kit.Toggle("ChannelToggle", nullptr, 0.0f, 0.0f, 64.0f, 22.0f, "ChannelToggle", {});
    label.AddComponent<ChannelSelector>();
    kit.Label("Text", &label, 0.0f, 0.0f, 64.0f, 12);
    return label;
  });
}

void LoadChatSettings(const engine::Settings& settings) {
  ChatNewGui::LoadSettings(settings);
  engine::XmppServer server;
  server.host = settings.GetString("chatHost", "127.0.0.1");
  server.port = settings.GetInt("chatPort", 5222);
  server.domain = settings.GetString("chatDomain");
  server.roomDomain = settings.GetString("chatRoomDomain");
  server.allowUnencrypted = settings.GetBool("chatAllowUnencryptedLoopback", false);
  server.caFile = settings.GetString("chatCaFile");
  // A missing setting gives 15 seconds; zero or a negative value is raised to 1.
  server.timeoutSeconds = std::max(1, settings.GetInt("chatTimeoutSeconds", 15));
  // Host and port have fallbacks but the two domains do not, so either one missing turns the chat
  // off. The factory is cleared so that one from an earlier load does not remain in use.
  if (server.domain.empty() || server.roomDomain.empty()) {
    engine::Log::Warning("the settings give no chat domain (chatDomain, chatRoomDomain): the chat stays offline");
    ChatNewGui::config.makeClient = nullptr;
    return;
  }
  // The server data is captured by value, as the local is gone when the factory runs. Each call
  // makes a new client owned by the caller, and later settings changes need another load.
  ChatNewGui::config.makeClient = [server](engine::ChatClientListener& listener) {
    return std::make_unique<engine::XmppChatClient>(listener, server);
  };
}

}  // namespace content
