#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/named_handlers.h"

namespace engine {

// A one-line text entry. A click selects it (Input's selected UI element); while selected, text
// injected through Input::InjectText is appended, Backspace removes the last code point, and
// Return or KeypadEnter ends the edit (onEndEdit runs with the text, the field is deselected).
// Selecting another element also ends the edit. characterLimit is counted in code points and
// applies to typed and set text alike; a field never holds more than kMaxCharacters (a limit of 0
// or above it means that). A password field shows one "*" per code point.
class InputField : public Component {
 public:
  enum class ContentType { Standard, Password };

  std::string placeholder;
  ContentType contentType = ContentType::Standard;
  bool interactable = true;

  const std::string& text() const { return text_; }
  // Replaces the text (cut to characterLimit); runs no handler.
  void SetText(std::string_view text);
  static constexpr int kMaxCharacters = 256;
  // The limit in force: 1 to kMaxCharacters.
  int characterLimit() const { return character_limit_; }
  // A limit of 0 or less, or above kMaxCharacters, reads as kMaxCharacters; the current text is
  // cut to a new limit.
  void SetCharacterLimit(int limit);

  // What the field shows: the placeholder while empty, the mask for a password, else the text.
  std::string displayText() const;
  bool showingPlaceholder() const { return text_.empty(); }
  bool isFocused() const;

  // Replaces the text and ends the edit, as a user who typed it and left the field (the script
  // runner's "type").
  void ReplaceAndEndEdit(std::string_view text);

  NamedHandlers<const std::string&> onEndEdit;
  NamedHandlers<const std::string&> onValueChanged;

  void Update() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  void EndEdit();

  std::string text_;
  int character_limit_ = kMaxCharacters;
  bool editing_ = false;
};

}  // namespace engine
