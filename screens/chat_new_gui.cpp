/*
 * Runs the play scene's chat panel on top of a chat client that it creates and services on every
 * update. ConnectToChat opens the connection, OnConnected joins the channels, and OnSubscribed
 * builds their labels and picks the one to show. Arriving messages then go through ShowChannel,
 * which rewrites the visible text from the client's stored history. Typed lines take the other
 * way, through SendChatMessage. selectedChannelName links the two directions: it is both the
 * channel shown and the target of public lines.
 */
#include "screens/chat_new_gui.h"

#include <algorithm>
#include <random>

#include "engine/crypto.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "screens/channel_selector.h"
#include "state/constant.h"
#include "state/util.h"
#include "state/storage_local.h"

ChatNewGui::Config ChatNewGui::config;
const std::string ChatNewGui::WelcomeText = "Chào mừng bạn tới cộng đồng bắn cá!";
const std::string ChatNewGui::HelpText;

namespace {

// Splits at every space or comma; empty parts are kept.
std::vector<std::string> SplitList(const std::string& text) {
  // Starting with one part means the result is never empty: "" gives one empty string, and "a, b"
  // gives "a", "" and "b".
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == ' ' || c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::vector<std::string> SettingList(const engine::Settings& settings, const char* key) {
  std::vector<std::string> out;
  for (std::string& s : SplitList(settings.GetString(key))) {
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

}  // namespace

void ChatNewGui::LoadSettings(const engine::Settings& settings) {
  config.appId = settings.GetString("chatAppId");
  config.friends = SettingList(settings, "chatFriends");
  config.channels = SettingList(settings, "chatChannels");
}

std::string ChatNewGui::Secret() {
  std::string secret = StorageLocal::getString(kSecretKey);
  // The 40 digits generated below pass this length test on the next start, so the same secret, and
  // the guest id derived from it, survive between runs; a shorter stored value is replaced.
  if (secret.size() >= 32) return secret;
  // A random secret of this install: the chat account's password, made once.
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  secret.clear();
  for (int i = 0; i < 40; ++i) secret += kHex[device() % 16];
  StorageLocal::setString(kSecretKey, secret);
  return secret;
}

std::string ChatNewGui::GuestChatId(const std::string& secret) {
  // The secret doubles as the chat password, so the id carries a digest of it instead of the
  // secret itself. The same secret gives the same id on each connection.
  return "guest-" + engine::Crypto::Md5Hex("chat-id:" + secret);
}

void ChatNewGui::Start() {
  if (ChatPanel) ChatPanel->SetActive(true);
  if (ChannelToggleToInstantiate) ChannelToggleToInstantiate->gameObject().SetActive(false);
}

void ChatNewGui::Update() {
  if (chatClient) chatClient->Service();
}

void ChatNewGui::Disconnect() {
  if (chatClient) chatClient->Disconnect();
}

void ChatNewGui::OnDestroy() { chatClient.reset(); }  // the client closes its connection

void ChatNewGui::OnApplicationQuit() { Disconnect(); }

void ChatNewGui::ConnectToChat() {
  engine().device().SetRunInBackground(true);
  if (userName_.empty()) userName_ = "user" + std::to_string(engine::Device::TickCount() % 99);
  // The client replaced goes first, so no connection stays open under this user.
  chatClient.reset();
  const std::string secret = Secret();
  // A guest's name is its login (the device's id): it never goes to the chat service.
  const std::string chatId = Constant::m_UserType == "demo" ? GuestChatId(secret) : userName_;
  // Calling an empty std::function throws, so a missing client factory is logged and shown as
  // disconnected instead. The previous client is already closed by then.
  if (!config.makeClient) {
    engine::Log::Warning("the chat panel has no chat service to connect to");
    if (StateText) StateText->text = engine::ChatStateName(engine::ChatState::Disconnected);
    return;
  }
  chatClient = config.makeClient(*this);
  if (chatClient) chatClient->Connect({config.appId, kAppVersion, chatId, secret});
}

std::string ChatNewGui::ToStringMessages(const engine::ChatChannel& channel) {
  std::string out;
  for (std::size_t i = 0; i < channel.messageCount(); ++i) {
    const std::string& sender = channel.senders()[i];
    const std::string shown = Util::ShownName(sender);
    out += "<color=#ff0000ff>" + engine::Text::EscapeMarkup(shown) + "</color>: " +
           engine::Text::EscapeMarkup(channel.messages()[i]) + "\n";
  }
  return out;
}

void ChatNewGui::ShowChannel(const std::string& channelName) {
  if (channelName.empty() || !chatClient) return;
  engine::ChatChannel* channel = chatClient->FindPublicChannel(channelName);
  if (!channel) return;
  // The selection moves after the channel has been found, so a failed lookup leaves the previous
  // channel selected and on display.
  selectedChannelName = channelName;
  if (CurrentChannelText) CurrentChannelText->text = ToStringMessages(*channel);
  // The labels say which channel is shown.
  if (channelToggles.count(channelName)) {
    for (auto& [name, toggle] : channelToggles) {
      if (toggle) toggle->SetIsOn(name == channelName);
    }
  }
}

void ChatNewGui::OnEnterSend() {
  const engine::Input& input = engine().input();
  if (!input.GetKey(engine::Key::Return) && !input.GetKey(engine::Key::KeypadEnter)) return;
  if (!InputFieldChat) return;
  SendChatMessage(InputFieldChat->text());
  InputFieldChat->SetText("");
}

void ChatNewGui::OnClickSend() {
  if (!InputFieldChat) return;
  SendChatMessage(InputFieldChat->text());
  InputFieldChat->SetText("");
}

void ChatNewGui::SendChatMessage(const std::string& inputLine) {
  if (inputLine.empty() || !chatClient) return;
  if (inputLine[0] != '\\') {
    if (doingPrivateChat) {
      chatClient->SendPrivateMessage(userIdInput, inputLine);
    } else {
      chatClient->PublishMessage(selectedChannelName, inputLine);
    }
    return;
  }
  // Without a space, find returns npos and substr takes the whole line: "\clear" is a command with
  // an empty argument, while "\subscribe a,b" splits into "\subscribe" and "a,b".
  const std::size_t space = inputLine.find(' ');
  const std::string command = inputLine.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : inputLine.substr(space + 1);
  if (command == "\\help") {
    PostHelpToCurrentChannel();
  } else if (command == "\\state") {
    if (argument.empty()) return;
    std::size_t used = 0;
    int state = 0;
    try {
      state = std::stoi(argument, &used);
    } catch (...) {
      return;
    }
    // stoi throws for text that does not start with a number and for values outside int, but it
    // accepts trailing characters: "2x" gives 2 with one of two characters used, and is rejected
    // here.
    if (used != argument.size()) return;
    chatClient->SetOnlineStatus(state, "i am state " + std::to_string(state));
  } else if (command == "\\subscribe") {
    if (!argument.empty()) chatClient->Subscribe(SplitList(argument));
  } else if (command == "\\unsubscribe") {
    if (!argument.empty()) chatClient->Unsubscribe(SplitList(argument));
  } else if (command == "\\clear") {
    if (doingPrivateChat) {
      chatClient->RemovePrivateChannel(selectedChannelName);
    } else if (engine::ChatChannel* channel = chatClient->FindPublicChannel(selectedChannelName)) {
      channel->ClearMessages();
    }
  } else if (command == "\\msg") {
    if (argument.empty()) return;
    const std::size_t cut = argument.find_first_of(" ,");
    if (cut == std::string::npos) return;  // a user id alone: nothing to send
    // "\msg bob hello there" sends "hello there" to "bob": the cut is at the first separator, so
    // later spaces and commas stay in the message.
    chatClient->SendPrivateMessage(argument.substr(0, cut), argument.substr(cut + 1));
  }
}

void ChatNewGui::PostHelpToCurrentChannel() {
  if (CurrentChannelText) CurrentChannelText->text += HelpText;
}

void ChatNewGui::InstantiateChannelButton(const std::string& channelName) {
  // OnSubscribed can name a channel that already has a label, for instance after a reconnect, so a
  // second request is ignored.
  if (channelToggles.count(channelName) || !ChannelToggleToInstantiate) return;
  const auto* build = engine().resources().FindTemplate(channelToggleTemplate);
  if (!build) {
    engine::Log::Warning("the chat panel has no channel label template \"" + channelToggleTemplate + "\"");
    return;
  }
  engine::GameObject& label = (*build)(scene());
  // The label stays hidden until OnSubscribed has given it its place in the row.
  label.SetActive(false);
  if (auto* selector = label.GetComponent<ChannelSelector>()) selector->SetChannel(channelName);
  label.SetParent(ChannelToggleToInstantiate->gameObject().parent(), false);
  auto* toggle = label.GetComponent<engine::Toggle>();
  // A label without a toggle is recorded with an empty reference. That keeps it from being built
  // again, and it is why loops over the map test each entry.
  channelToggles[channelName] = toggle ? toggle->ref<engine::Toggle>() : engine::Ref<engine::Toggle>();
}

void ChatNewGui::AddMessageToSelectedChannel(const std::string& msg) {
  if (!chatClient) return;
  if (engine::ChatChannel* channel = chatClient->FindPublicChannel(selectedChannelName)) channel->Add("Admin", msg);
}

void ChatNewGui::DebugReturn(engine::ChatDebugLevel level, const std::string& message) {
  switch (level) {
    case engine::ChatDebugLevel::Error:
      engine::Log::Warning("chat error: " + message);
      break;
    case engine::ChatDebugLevel::Warning:
      engine::Log::Warning(message);
      break;
    default:
      engine::Log::Diagnostic(message);
  }
}

void ChatNewGui::OnConnected() {
  if (ChannelsToJoinOnConnect.empty()) return;
  chatClient->Subscribe(ChannelsToJoinOnConnect, HistoryLengthToFetch);
  chatClient->AddFriends(config.friends);
  chatClient->SetOnlineStatus(2);
}

void ChatNewGui::OnChatStateChange(engine::ChatState state) {
  if (StateText) StateText->text = engine::ChatStateName(state);
}

void ChatNewGui::NoteReceived(const std::string& channel, const std::string& sender, const std::string& message) {
  if (!chatClient || sender == chatClient->userId()) return;
  ++receivedCount_;
  lastReceived_.push_back(channel + "|" + sender + ": " + message);
  // One entry comes in per call, so removing one is enough to hold the limit: the sixth line
  // pushes out the first, while receivedCount_ keeps growing.
  if (lastReceived_.size() > kReceivedKept) lastReceived_.pop_front();
}

void ChatNewGui::OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                               const std::vector<std::string>& messages) {
  // The loop stops at the end of the shorter list, so neither list is read out of range if their
  // sizes differ.
  for (std::size_t i = 0; i < senders.size() && i < messages.size(); ++i)
    NoteReceived(channelName, senders[i], messages[i]);
  if (channelName == selectedChannelName) ShowChannel(selectedChannelName);
}

void ChatNewGui::OnPrivateMessage(const std::string& sender, const std::string& message,
                                  const std::string& channelName) {
  NoteReceived(channelName, sender, message);
  InstantiateChannelButton(channelName);
  if (channelName == selectedChannelName) ShowChannel(channelName);
}

void ChatNewGui::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>&) {
  for (const std::string& channel : channels) {
    if (ChannelToggleToInstantiate) InstantiateChannelButton(channel);
  }
  const std::vector<std::string> names = chatClient->PublicChannelNames();  // ascending
  if (names.empty()) return;
  // The choice follows the client's full list, not the channels just reported, so joining another
  // channel can move the view back to the first name in order.
  const std::string& first = names.front();
  auto label = channelToggles.find(first);
  // The first channel has no label when the pattern toggle or the template is missing; the handler
  // then ends without changing the view.
  if (label == channelToggles.end()) return;
  ShowChannel(first);
  for (auto& [name, toggle] : channelToggles) {
    if (toggle) toggle->SetIsOn(false);
  }
  if (label->second) label->second->SetIsOn(true);
  // The labels show once there is a channel to show, side by side in the channels' order from the
  // template's place on: a click on one shows its channel.
  const auto* from = ChannelToggleToInstantiate ? ChannelToggleToInstantiate->gameObject().GetComponent<engine::RectTransform>()
                                                : nullptr;
  // The running offset restarts at zero on each subscription and the map iterates by name, so the
  // whole row is laid out again. After a label 50 wide, the next one stands 52 to the right of it.
  float step = 0.0f;
  for (auto& [name, toggle] : channelToggles) {
    if (!toggle) continue;
    if (auto* place = toggle->gameObject().GetComponent<engine::RectTransform>(); place && from) {
      place->anchoredPosition = from->anchoredPosition + engine::Vector2{step, 0.0f};
      step += place->width + kLabelGap;
    }
    toggle->gameObject().SetActive(true);
  }
  AddMessageToSelectedChannel(WelcomeText);
}

void ChatNewGui::OnUnsubscribed(const std::vector<std::string>& channels) {
  for (const std::string& channel : channels) {
    auto it = channelToggles.find(channel);
    if (it == channelToggles.end()) continue;
    // The reference may be empty, because the label had no toggle or its object is gone. The map
    // entry is erased either way, so that a later subscription builds a new label.
    if (it->second) scene().Destroy(it->second->gameObject());
    channelToggles.erase(it);
  }
}
