#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "minigames/slot/slot_game.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Zor {

enum class MsgType { None = -1, Ok = 0, OkCancel = 1, Max = 2 };

// The slot panel's message dialog: a title, a line of text and OK / Cancel / close buttons, whose
// answer (0, 1, -1) goes to the callback given to Show. The scene builds it hidden; the back key hides it.
class UISGMessage : public engine::Component {
 public:
  static engine::Ref<UISGMessage> instance;

  engine::Ref<engine::Image> Dialog;
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> Info;
  engine::Ref<engine::GameObject> buttonOk;
  engine::Ref<engine::GameObject> buttonCancel;
  engine::Ref<engine::GameObject> buttonExit;
  MsgType Type = MsgType::None;
  IntEvent ButtonCallback;

  // Rewrites the one dialog (a second message replaces the first) and shows it; uiState = 1.
  static void Show(const std::string& title, const std::string& info, MsgType type,
                   std::function<void(int)> callback);

  void OnButtonOk();
  void OnButtonCancel();
  void OnButtonClose();
  // The pop once more, then hidden 0.1 s later with uiState = 0.
  void Hide();

  void Awake() override;
  // Hidden unless shown already (the scene builds the dialog inside the panel, shown).
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool shown_ = false;
  void Answer(int answer);
  bool hiding_ = false;
  long long shownAt_ = -1;
};

}  // namespace Zor
