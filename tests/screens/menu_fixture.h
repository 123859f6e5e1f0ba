#pragma once

// The fixture of the main menu's screen tests: the request tests' fixture (a real loopback game
// server, the game's content, a memory preference store), with the menu and the play scene read
// and driven through their real widgets: input fields typed, buttons clicked by handler name.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/input_script.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "tests/net/net_fixture.h"

namespace menutest {

class MenuFixture : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
  }

  engine::InputField* Field(const char* name) { return engine::InputScript::FindInputField(engine, name); }
  // Replaces a field's text as a user who typed it; false when no active field has that name.
  bool Type(const char* name, const std::string& text) {
    engine::InputField* field = Field(name);
    if (!field) return false;
    field->ReplaceAndEndEdit(text);
    return true;
  }
  std::string FieldText(const char* name) {
    engine::GameObject* object = engine.activeScene().FindIncludingInactive(name);
    engine::InputField* field = object ? object->GetComponent<engine::InputField>() : nullptr;
    return field ? field->text() : "<no field " + std::string(name) + ">";
  }
  // Clicks the first active button bound to that handler (or named so); false when none ran.
  bool Click(const char* name) {
    engine::InputScript::ClickTarget target = engine::InputScript::FindClickTarget(engine, name);
    return target.button && target.button->Click();
  }

  // The object at a path whose first name is anywhere in the active scene ("PanelThongBao/Panel/Text").
  engine::GameObject* At(const std::string& path) {
    const std::size_t slash = path.find('/');
    engine::GameObject* first = engine.activeScene().FindIncludingInactive(path.substr(0, slash));
    if (!first || slash == std::string::npos) return first;
    return first->Find(path.substr(slash + 1));
  }
  // The text shown on an object found by path (a UI text or a text mesh); "" when none.
  std::string TextAt(const std::string& path) {
    engine::GameObject* object = At(path);
    if (!object) return "";
    if (auto* text = object->GetComponent<engine::Text>()) return text->text;
    if (auto* mesh = object->GetComponent<engine::TextMesh>()) return mesh->text;
    return "";
  }
  static std::string Digits(const std::string& text) {
    std::string digits;
    for (char c : text) {
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    }
    return digits;
  }

  bool Active(const char* name) {
    engine::GameObject* object = engine.activeScene().FindIncludingInactive(name);
    return object && object->activeInHierarchy();
  }
  bool InScene(const char* name, double seconds = 5.0) {
    return StepUntil([&] { return engine.activeScene().name() == name; }, seconds);
  }
};

}  // namespace menutest
