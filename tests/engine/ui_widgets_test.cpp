/*
 * Drives the input field, rich text, toggle, dropdown, scrolling and image components directly and
 * reads their state back, with nothing drawn. The input field tests go through the Field helper,
 * which puts text or keys into the engine's input and then steps a frame before the test looks at
 * the field. The other tests call setters and check the result at once. Change handlers append to
 * vectors, so a test sees the order of the notifications and also that none came when nothing
 * changed.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/dropdown.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/scroll_rect.h"
#include "engine/scrollbar.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::InputField;
using engine::Key;
using engine::Text;

// A scene with one input field under a canvas, and a record of the texts its end-of-edit event
// reported. The handler captures `this`, so a Field must stay where it was built: a copy would
// leave the handler writing into the old object.
struct Field {
  Engine engine;
  InputField* field = nullptr;
  std::vector<std::string> ended;

  Field() {
    GameObject& root = engine.activeScene().CreateObject("GuiMM");
    root.AddComponent<engine::Canvas>();
    GameObject& o = engine.activeScene().CreateObject("inputPassLogin", &root);
    o.AddComponent<engine::RectTransform>(200.0f, 30.0f);
    field = &o.AddComponent<InputField>();
    field->onEndEdit.Add("onEndEditPassword", [this](const std::string& t) { ended.push_back(t); });
    engine.Step();
  }
  void Type(const std::string& text) {
    engine.input().InjectText(text);
    engine.Step();
  }
  // Both the press and the release come before the step, so they fall into one frame and no key
  // stays held for the next call.
  void Press(Key key) {
    engine.input().PressKey(key);
    engine.input().ReleaseKey(key);
    engine.Step();
  }
};

TEST(UiInputField, PasswordsShowOneStarPerCodePointAndTheLimitCountsCodePoints) {
  struct Case {
    const char* text;
    int limit;
    const char* kept;
    const char* shown;
  };
  const Case cases[] = {
      {"abc", 0, "abc", "***"},                // 0 is the largest limit
      {"mậtkhẩu", 0, "mậtkhẩu", "*******"},   // precomposed: 7 code points, 11 bytes
      {"e\xCC\x81", 0, "e\xCC\x81", "**"},     // e + combining acute: two code points
      {"việtnam", 4, "việt", "****"},          // the limit never cuts inside a character
      {"\xF0\x9F\x90\x9F" "fish", 2, "\xF0\x9F\x90\x9F" "f", "**"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new field for each row, so that one row's limit cannot cut the next row's text.
    Field f;
    f.field->contentType = InputField::ContentType::Password;
    // The limit is set before the text, so it is SetText that cuts: "việtnam" with a limit of 4
    // keeps "việt", which is 4 code points in 6 bytes.
    f.field->SetCharacterLimit(c.limit);
    f.field->SetText(c.text);
    EXPECT_EQ(f.field->text(), c.kept);
    EXPECT_EQ(f.field->displayText(), c.shown);
  }
}

TEST(UiInputField, TheSelectedFieldTakesTypedTextBackspaceAndEndsOnReturn) {
  Field f;
  f.field->placeholder = "Mật khẩu";
  EXPECT_EQ(f.field->displayText(), "Mật khẩu");
  f.Type("ignored");  // not selected yet
  EXPECT_EQ(f.field->text(), "");

  f.engine.input().SetSelectedUIElement(&f.field->gameObject());
  // The newline inside typed text is dropped and does not end the edit; that takes an Enter key,
  // as the empty `ended` below confirms.
  f.Type("ab\tc\n");  // control characters are no part of one line
  EXPECT_EQ(f.field->text(), "abc");
  f.Type("ệ");
  f.Press(Key::Backspace);  // removes the whole three-byte character
  EXPECT_EQ(f.field->text(), "abc");
  EXPECT_TRUE(f.ended.empty());
  // Enter reports the text once and also clears the selection, which is why "more" is ignored
  // afterwards.
  f.Press(Key::KeypadEnter);
  EXPECT_EQ(f.ended, std::vector<std::string>{"abc"});
  EXPECT_EQ(f.engine.input().selectedUIElement(), nullptr);
  f.Type("more");
  EXPECT_EQ(f.field->text(), "abc");

  // Selecting something else ends the edit too.
  f.engine.input().SetSelectedUIElement(&f.field->gameObject());
  // A new edit goes on from the kept text instead of starting empty, so this gives "abcd".
  f.Type("d");
  f.engine.input().SetSelectedUIElement(nullptr);
  f.engine.Step();
  EXPECT_EQ(f.ended, (std::vector<std::string>{"abc", "abcd"}));
}

TEST(UiInputField, ReplacingTheTextEndsTheEditWithTheNewText) {
  Field f;
  f.field->SetCharacterLimit(14);
  // The field was never selected, yet the event runs. It carries the text after the cut to 14 code
  // points, not the argument as it was passed.
  f.field->ReplaceAndEndEdit("tên_rất_dài_quá_mười_bốn");
  EXPECT_EQ(f.field->text(), "tên_rất_dài_qu");
  EXPECT_EQ(f.ended, std::vector<std::string>{"tên_rất_dài_qu"});
}

TEST(UiText, ColourTagsCutTheTextIntoRunsAndMalformedTagsStayText) {
  const Color white = Color::White();
  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  const Color green{0.0f, 1.0f, 0.0f, 1.0f};
  struct Case {
    const char* text;
    std::vector<Text::Run> runs;
  };
  // Colours nest like a stack: closing the green tag returns to red, not to white. A closing tag
  // with nothing open and a colour of two digits stay in the text, and an unclosed tag colours the
  // rest. Eight digits add an alpha, so 80 becomes 128 / 255.
  const Case cases[] = {
      {"plain", {{"plain", white}}},
      {"Bạn có <color=#ff0000>1.000</color> điểm", {{"Bạn có ", white}, {"1.000", red}, {" điểm", white}}},
      {"<color=#ff0000>a<color=#00ff00>b</color>c</color>d", {{"a", red}, {"b", green}, {"c", red}, {"d", white}}},
      {"<color=#ff0000>open to the end", {{"open to the end", red}}},
      {"</color>x<color=#12>y", {{"</color>x<color=#12>y", white}}},
      {"<color=red>r</color>", {{"r", red}}},
      {"<color=#ff000080>half</color>", {{"half", Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text t;
    t.text = c.text;
    EXPECT_EQ(t.Runs(), c.runs);
  }
  Text t;
  t.text = "<color=#ff0000>ab</color>c";
  t.fontSize = 20;
  EXPECT_EQ(t.PlainText(), "abc");
  // Only the three visible characters count: at size 20 each takes half the size, 3 * 10 = 30.
  // Counting the tags would give far more.
  EXPECT_FLOAT_EQ(t.preferredWidth(), 30.0f);
  t.richText = false;
  EXPECT_EQ(t.PlainText(), t.text);
}

TEST(UiToggle, ClicksFlipItAndOnlyChangesRunTheHandlers) {
  Engine engine;
  GameObject& o = engine.activeScene().CreateObject("cbSound");
  auto& toggle = o.AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  toggle.onValueChanged.Add("onClickOptionSound", [&](bool on) { seen.push_back(on); });
  toggle.SetIsOn(true);  // already on
  EXPECT_TRUE(toggle.Click());
  toggle.SetIsOnWithoutNotify(true);
  toggle.interactable = false;
  EXPECT_FALSE(toggle.Click());
  toggle.SetIsOn(false);  // code may still set it
  // The two entries come from the first click and from the last SetIsOn. Setting the value it
  // already had, the silent set and the refused click add nothing.
  EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST(UiDropdownScroll, ValuesStayInsideTheirRanges) {
  Engine engine;
  GameObject& o = engine.activeScene().CreateObject("dd");
  auto& dd = o.AddComponent<engine::Dropdown>();
  std::vector<int> seen;
  dd.onValueChanged.Add("onChoose", [&](int v) { seen.push_back(v); });
  dd.SetValue(3);  // no options: stays 0
  EXPECT_EQ(dd.captionText(), "");
  dd.SetOptions({"Viettel", "Mobifone", "Vinaphone"});
  dd.SetValue(7);
  EXPECT_EQ(dd.value(), 2);
  EXPECT_EQ(dd.captionText(), "Vinaphone");
  dd.SetValue(-4);
  dd.SetOptions({"one"});
  // 7 is cut to the last index, 2, and -4 to 0. Setting 3 without options and replacing the
  // options while the value is 0 leave the value as it was, so neither is reported.
  EXPECT_EQ(seen, (std::vector<int>{2, 0}));

  auto& bar = o.AddComponent<engine::Scrollbar>();
  bar.SetValue(1.5f);
  EXPECT_EQ(bar.value(), 1.0f);
  // NaN compares false with both bounds, so a clamp built only from comparisons could let it
  // through; the expected result is 0.
  bar.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(bar.value(), 0.0f);
  bar.SetSize(-1.0f);
  EXPECT_EQ(bar.size(), 0.0f);
}

TEST(UiDropdownScroll, TheScrollViewPlacesItsContentByTheNormalizedPosition) {
  Engine engine;
  GameObject& root = engine.activeScene().CreateObject("Canvas");
  root.AddComponent<engine::Canvas>();
  GameObject& view = engine.activeScene().CreateObject("ScrollView", &root);
  view.AddComponent<engine::RectTransform>(300.0f, 200.0f);
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  GameObject& content = engine.activeScene().CreateObject("Content", &view);
  auto& content_rect = content.AddComponent<engine::RectTransform>(300.0f, 800.0f);
  GameObject& bar_object = engine.activeScene().CreateObject("Scrollbar", &view);
  auto& bar = bar_object.AddComponent<engine::Scrollbar>();
  scroll.content = content_rect.ref<engine::RectTransform>();
  scroll.verticalScrollbar = bar.ref<engine::Scrollbar>();
  // The overflow is 800 - 200 = 600 units, and position 0 shifts the content by all of it.
  scroll.SetVerticalNormalizedPosition(0.0f);  // the bottom: the content moves up by its overflow
  EXPECT_FLOAT_EQ(content_rect.anchoredPosition.y, 600.0f);
  // The bar's size is the visible share of the content, 200 / 800.
  EXPECT_FLOAT_EQ(bar.size(), 0.25f);
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  // Positions above 1 count as 1, the top, where the content is not shifted.
  scroll.SetVerticalNormalizedPosition(2.0f);
  EXPECT_FLOAT_EQ(content_rect.anchoredPosition.y, 0.0f);
  // 100 units in a view of 200 would make the overflow -100; it counts as none, so even position 0
  // leaves the content in place.
  content_rect.height = 100.0f;  // fits: nothing to scroll
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(content_rect.anchoredPosition.y, 0.0f);
}

TEST(UiImage, OverrideSpritesAndFillTypes) {
  engine::Image image;
  image.sprite = "Background/GuiGP1";
  image.overrideSprite = "Background/GuiGPMoney";
  EXPECT_EQ(image.activeSprite(), "Background/GuiGPMoney");
  // Setting the override left `sprite` untouched, so clearing it brings the first picture back.
  image.overrideSprite.clear();
  EXPECT_EQ(image.activeSprite(), "Background/GuiGP1");
  image.SetFillAmount(0.25f);
  EXPECT_EQ(image.drawnFraction(), 0.25f);
  // The Simple type draws the whole picture whatever fill amount was set before.
  image.type = engine::Image::Type::Simple;
  EXPECT_EQ(image.drawnFraction(), 1.0f);
}

}  // namespace
