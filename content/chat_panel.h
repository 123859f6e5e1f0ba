#pragma once

namespace engine {
class Engine;
class GameObject;
class Settings;
}  // namespace engine

namespace content {

class UiKit;

// The template of a chat channel's label.
inline constexpr const char* kChannelToggleTemplate = "Prefabs/ChannelToggle";

// The play scene's chat window, in the lower left of the canvas: the channel's history, the
// connection state, the input field with its send button, and the labels' row.
void BuildChatPanel(UiKit& kit, engine::GameObject* canvas);
void RegisterChatTemplates(engine::Engine& engine);
// The chat panel's settings, and its client: XMPP on chatHost:chatPort for users of chatDomain and
// rooms of chatRoomDomain. Without a domain the panel stays offline (and says so once).
// chatAllowUnencryptedLoopback (off unless set) lets a local development server on a loopback
// address go without TLS; chatCaFile names the certificate file trusted for the server's TLS.
void LoadChatSettings(const engine::Settings& settings);

}  // namespace content
