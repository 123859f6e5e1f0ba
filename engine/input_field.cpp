#include "engine/input_field.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offsets where each code point starts; a stray byte counts as a point of its own.
std::vector<std::size_t> PointStarts(std::string_view s) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size();) {
    starts.push_back(i);
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t k = 1;
    while (k < n && i + k < s.size() && IsContinuation(static_cast<unsigned char>(s[i + k]))) ++k;
    i += k;
  }
  return starts;
}

// The first `limit` code points; walks no further than it keeps, so a huge text costs little.
std::string CutToPoints(std::string_view s, int limit) {
  if (limit <= 0) return std::string();
  std::size_t points = 0;
  std::size_t i = 0;
  while (i < s.size() && points < static_cast<std::size_t>(limit)) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t k = 1;
    while (k < n && i + k < s.size() && IsContinuation(static_cast<unsigned char>(s[i + k]))) ++k;
    i += k;
    ++points;
  }
  return std::string(s.substr(0, i));
}

// Typed text without control characters (a pasted line break or tab is not part of one line).
std::string Printable(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  }
  return out;
}

}  // namespace

void InputField::SetText(std::string_view text) { text_ = CutToPoints(text, character_limit_); }

void InputField::SetCharacterLimit(int limit) {
  character_limit_ = limit <= 0 || limit > kMaxCharacters ? kMaxCharacters : limit;
  text_ = CutToPoints(text_, character_limit_);
}

std::string InputField::displayText() const {
  if (text_.empty()) return placeholder;
  if (contentType == ContentType::Password) return std::string(PointStarts(text_).size(), '*');
  return text_;
}

bool InputField::isFocused() const {
  return HasObject() && engine().input().selectedUIElement() == &gameObject();
}

void InputField::ReplaceAndEndEdit(std::string_view text) {
  const std::string before = text_;
  SetText(text);
  if (text_ != before) onValueChanged.Invoke(text_);
  editing_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::EndEdit() {
  editing_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  Input& input = engine().input();
  const bool focused = interactable && isFocused();
  if (!focused) {
    if (editing_) EndEdit();
    return;
  }
  editing_ = true;
  const std::string before = text_;
  if (!input.textThisFrame().empty()) {
    // No more than the limit can be kept: a huge paste is cut before it is copied.
    const std::string_view typed = input.textThisFrame();
    const std::size_t room = static_cast<std::size_t>(character_limit_) * 4;
    SetText(text_ + Printable(typed.substr(0, std::min(typed.size(), room))));
  }
  if (input.GetKeyDown(Key::Backspace) && !text_.empty()) text_.resize(PointStarts(text_).back());
  if (text_ != before) onValueChanged.Invoke(text_);
  if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::KeypadEnter)) {
    input.SetSelectedUIElement(nullptr);
    EndEdit();
  }
}

void InputField::OnDisable() {
  editing_ = false;
  if (isFocused()) engine().input().SetSelectedUIElement(nullptr);
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (interactable) engine().input().SetSelectedUIElement(&gameObject());
}

}  // namespace engine
