/*
 * Shows one shared message box and passes the pressed button to the caller's callback. Show
 * refills the dialog and replaces the callback; the three button handlers meet in Answer, which
 * starts hiding and then invokes the callback. Hiding takes 0.1 s, and hiding_ marks that interval
 * so that further clicks are ignored. SceneSlotGame::uiState is 1 from Show until that delay has
 * passed.
 */
#include "minigames/slot/uisg_message.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/time.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_util.h"

namespace Zor {

engine::Ref<UISGMessage> UISGMessage::instance;

void UISGMessage::Awake() { instance = ref<UISGMessage>(); }

void UISGMessage::Start() {
  instance = ref<UISGMessage>();
  if (!shown_) gameObject().SetActive(false);
}

void UISGMessage::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UISGMessage::Show(const std::string& title, const std::string& info, MsgType type,
                       std::function<void(int)> callback) {
  UISGMessage* self = instance.get();
  if (!self) {
    engine::Log::Warning("slot message dialog missing: " + title + ": " + info);
    return;
  }
  // A message shown from the previous one's callback arrives while the old hide is still waiting;
  // left alone, that timer would close the new message.
  self->CancelInvoke("hide");
  self->hiding_ = false;
  ZorUtil::PlaceAt(self->gameObject(), {0.0f, 0.0f, 0.0f});
  self->shown_ = true;
  self->gameObject().SetActive(true);
  SceneSlotGame::uiState = 1;
  if (engine::Text* t = self->Title.get()) t->text = title;
  if (engine::Text* t = self->Info.get()) t->text = info;
  self->Type = type;
  self->shownAt_ = self->engine().time().frameCount();
  // Drops the previous message's callback, so that its caller does not receive the answer to this
  // one.
  self->ButtonCallback.Clear();
  if (callback) self->ButtonCallback.Add("callback", std::move(callback));
  engine::GameObject* ok = self->buttonOk.get();
  engine::GameObject* cancel = self->buttonCancel.get();
  switch (type) {
    case MsgType::Ok:
      if (ok) {
        ok->SetActive(true);
        ZorUtil::PlaceAt(*ok, {0.0f, -120.0f, 0.0f});
      }
      if (cancel) cancel->SetActive(false);
      break;
    case MsgType::OkCancel:
      if (ok) {
        ok->SetActive(true);
        ZorUtil::PlaceAt(*ok, {-100.0f, -120.0f, 0.0f});
      }
      if (cancel) {
        cancel->SetActive(true);
        ZorUtil::PlaceAt(*cancel, {100.0f, -120.0f, 0.0f});
      }
      break;
    // None and Max show neither button.
    default:
      if (ok) ok->SetActive(false);
      if (cancel) cancel->SetActive(false);
      break;
  }
  if (engine::Image* dialog = self->Dialog.get()) {
    self->StartRoutine(ZorUtil::ImageScale(self->Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
}

void UISGMessage::Answer(int answer) {
  // A double click would otherwise deliver the answer twice.
  if (hiding_) return;
  ZorAudioManager::SoundPlay(0);
  // The answer may show the next message: hide first, so that the new one stays up.
  Hide();
  ButtonCallback.Invoke(answer);
}

void UISGMessage::OnButtonOk() { Answer(0); }
void UISGMessage::OnButtonCancel() { Answer(1); }
void UISGMessage::OnButtonClose() { Answer(-1); }

void UISGMessage::Hide() {
  if (hiding_) return;
  hiding_ = true;
  if (engine::Image* dialog = Dialog.get()) {
    StartRoutine(ZorUtil::ImageScale(Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
  // The object stays active for this time because the routine started above runs on it. shown_ and
  // uiState change only when the delay is over.
  Invoke("hide", 0.1f, [this] {
    hiding_ = false;
    shown_ = false;
    gameObject().SetActive(false);
    SceneSlotGame::uiState = 0;
  });
}

// The back key hides the dialog without going through Answer, so the callback is not called.
void UISGMessage::Update() {
  // The key that raised the question does not also answer it.
  if (engine().time().frameCount() != shownAt_ && engine().input().GetKeyDown(engine::Key::Escape)) Hide();
}

}  // namespace Zor
