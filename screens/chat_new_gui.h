#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/chat_client.h"
#include "engine/component.h"
#include "engine/input_field.h"
#include "engine/ref.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include <functional>

namespace engine {
class Settings;
}

// The play scene's chat window and the listener of its chat client: it connects with the user's
// name, joins the scene's channels, shows the selected channel's history, sends what the user
// types (a line, or a command beginning with a backslash) and follows the client's events.
//
// The panel owns its client: a new connection closes the one it replaces, and destroying the
// panel closes its connection. Names and lines from other players are shown with their markup
// escaped; only the panel's own colour tag colours the sender.
class ChatNewGui : public engine::Component, public engine::ChatClientListener {
 public:
  // Where and how the panel connects (the settings' chat values).
  struct Config {
    // Makes the client of the chat service (installed by the content with the service's address).
    std::function<std::unique_ptr<engine::ChatClient>(engine::ChatClientListener&)> makeClient;
    std::string appId;
    std::vector<std::string> friends;   // user ids followed on connecting
    std::vector<std::string> channels;  // the public channels of the play scene
  };
  static Config config;
  // Reads chatAppId, chatFriends and chatChannels (lists separated by commas).
  static void LoadSettings(const engine::Settings& settings);
  static constexpr const char* kAppVersion = "1.0";
  // The room between two channels' labels, which stand side by side.
  static constexpr float kLabelGap = 2.0f;
  // The preference key of this install's chat secret.
  static constexpr const char* kSecretKey = "chatSecret";

  std::vector<std::string> ChannelsToJoinOnConnect;
  int HistoryLengthToFetch = 0;
  std::string selectedChannelName;
  bool doingPrivateChat = false;
  std::unique_ptr<engine::ChatClient> chatClient;
  engine::Ref<engine::GameObject> ChatPanel;
  engine::Ref<engine::InputField> InputFieldChat;
  engine::Ref<engine::Text> CurrentChannelText;
  engine::Ref<engine::Toggle> ChannelToggleToInstantiate;
  // The template that a channel's label is built from (a toggle with a ChannelSelector).
  std::string channelToggleTemplate;
  std::map<std::string, engine::Ref<engine::Toggle>> channelToggles;
  bool ShowState = true;
  engine::Ref<engine::Text> StateText;
  std::string userIdInput;
  static const std::string WelcomeText;
  static const std::string HelpText;

  // What the panel received from other players (channel histories included), for the run's report:
  // how many lines, and the last kReceivedKept of them as "channel|sender: message".
  static constexpr std::size_t kReceivedKept = 5;
  int receivedCount() const { return receivedCount_; }
  const std::deque<std::string>& lastReceived() const { return lastReceived_; }

  const std::string& UserName() const { return userName_; }
  void SetUserName(std::string name) { userName_ = std::move(name); }

  // Closes the connection this panel holds, if any.
  void Disconnect();

  void ConnectToChat();
  void ShowChannel(const std::string& channelName);
  void OnEnterSend();
  void OnClickSend();
  void SendChatMessage(const std::string& inputLine);
  void PostHelpToCurrentChannel();
  void InstantiateChannelButton(const std::string& channelName);
  void AddMessageToSelectedChannel(const std::string& msg);

  // One line per message, oldest first: the sender in red (or "Guest" for a name of 32 characters
  // or more), a colon, the message, a line break; markup in both escaped.
  static std::string ToStringMessages(const engine::ChatChannel& channel);
  // The id a guest chats under: opaque, never its login name.
  static std::string GuestChatId(const std::string& secret);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  void DebugReturn(engine::ChatDebugLevel level, const std::string& message) override;
  void OnConnected() override;
  void OnChatStateChange(engine::ChatState state) override;
  void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channelName) override;
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
  void OnUnsubscribed(const std::vector<std::string>& channels) override;

 private:
  static std::string Secret();
  void NoteReceived(const std::string& channel, const std::string& sender, const std::string& message);
  std::string userName_;
  int receivedCount_ = 0;
  std::deque<std::string> lastReceived_;
};
