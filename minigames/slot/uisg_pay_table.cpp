/*
 * Shows a machine's symbol pays and pay lines in a dialog, with rows built from templates out of
 * the game's rules. Show reaches the live table through instance, which Awake sets, stores the
 * game, activates the object and leaves the building to Fill, which does its work once. Fill finds
 * the parts of each row by their wired names and skips parts that are missing.
 * SceneSlotGame::uiState is 1 from Show until Hide puts it back to 0.
 */
#include "minigames/slot/uisg_pay_table.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/wired_name.h"
#include "engine/wired_names.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_number.h"
#include "minigames/slot/zor_util.h"

namespace Zor {

engine::Ref<UISGPayTable> UISGPayTable::instance;

namespace {

// The rows of the pay table: a symbol's picture and its pays for 2 to 5 of a kind; a line's two
// halves, each with the line's number and its cells, "Row"r"/Image"c for row r and column c.
const engine::WiredName kSymbolPicture{{"slot/paySymbolRow"}, "Symbol"};
const engine::WiredNames kSymbolPays{{"slot/paySymbolRow"}, {}, {"Text2", "Text3", "Text4", "Text5"}};
const engine::WiredName kLeftHalf{{"slot/payLineRow"}, "Left"};
const engine::WiredName kRightHalf{{"slot/payLineRow"}, "Right"};
const engine::WiredName kLineNumber{{"slot/payLineRow"}, {"Left", "Right"}, "ID"};
// The paths come out row by row, so cell (r, c) sits at index r * 5 + c, which ShowLine counts on:
// "Row2/Image3" is number 13. A change of either loop must be matched there.
std::vector<std::string> LineCells() {
  std::vector<std::string> paths;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 5; ++c) paths.push_back("Row" + std::to_string(r) + "/Image" + std::to_string(c));
  }
  return paths;
}
const engine::WiredNames kLineCells{{"slot/payLineRow"}, {"Left", "Right"}, LineCells()};
engine::Color ToColor(const Rgba& c) { return engine::Color{c.r, c.g, c.b, c.a}; }

void SetText(engine::GameObject* object, const std::string& text) {
  if (!object) return;
  if (auto* t = object->GetComponent<engine::Text>()) t->text = text;
}

void ContentSize(engine::GameObject* content, float w, float h) {
  if (!content) return;
  if (auto* rect = content->GetComponent<engine::RectTransform>()) {
    rect->width = w;
    rect->height = h;
  }
}

// One half of a line row: the number and the line's cells tinted in its colour.
void ShowLine(engine::GameObject* half, const Line& line, int number) {
  if (!half) return;
  engine::GameObject* id = kLineNumber.Below(*half);
  SetText(id, std::to_string(number));
  if (id) {
    if (auto* t = id->GetComponent<engine::Text>()) t->color = ToColor(line.color);
  }
  for (int c = 0; c < 5; ++c) {
    // The row that the line crosses in column c. A negative row leaves that column untinted; row 1
    // in column 4 gives cell 1 * 5 + 4 = 9.
    const int row = line.Slots[static_cast<std::size_t>(c)];
    engine::GameObject* cell = row < 0 ? nullptr : kLineCells.Below(*half, static_cast<std::size_t>(row * 5 + c));
    if (!cell) continue;
    if (auto* image = cell->GetComponent<engine::Image>()) image->color = ToColor(line.color);
  }
}
// The symbol's own picture (its template, as the reels show it) made inside the row's picture and
// scaled to fit it.
void ShowPicture(engine::Engine& engine, engine::GameObject& picture, const std::string& path) {
  engine::GameObject* face = engine.Instantiate(path, &picture);
  if (!face) return;
  ZorUtil::PlaceAt(*face, {0.0f, 0.0f, 0.0f});
  const auto* frame = picture.GetComponent<engine::RectTransform>();
  const auto* own = face->GetComponent<engine::RectTransform>();
  // Stays 1 when a rectangle is missing or the picture has no size, which also keeps the divisions
  // below from dividing by zero.
  float scale = 1.0f;
  if (frame && own && own->width > 0.0f && own->height > 0.0f) {
    // The smaller of the two ratios keeps the proportions and fits both sides: a 200 x 100 picture
    // in a 100 x 100 frame gets min(0.5, 1) = 0.5.
    scale = std::min(frame->width / own->width, frame->height / own->height);
  }
  face->SetLocalScale({scale, scale, 1.0f});
}
}  // namespace

void UISGPayTable::Awake() { instance = ref<UISGPayTable>(); }

void UISGPayTable::Start() {
  // Show may come before Start; shown_ then keeps this from closing the table that was just
  // opened.
  if (!shown_) gameObject().SetActive(false);
}

void UISGPayTable::OnDestroy() {
  // Cleared only while it still points here, so a table that has since taken over instance keeps
  // it.
  if (instance.get() == this) instance.reset();
}

void UISGPayTable::Show(engine::Ref<SlotGame> game) {
  UISGPayTable* self = instance.get();
  if (!self) {
    engine::Log::Warning("slot pay table missing");
    return;
  }
  // Set before the object is activated, because OnEnable fills the table only when it has a game.
  self->game = game;
  self->shown_ = true;
  ZorUtil::PlaceAt(self->gameObject(), {0.0f, 0.0f, 0.0f});
  self->gameObject().SetActive(true);
  // Update compares this with the current frame, so an Escape pressed in the opening frame does
  // not close the table at once.
  self->shownAt_ = self->engine().time().frameCount();
  SceneSlotGame::uiState = 1;
  if (!self->filled_) self->Fill();
  if (engine::Image* dialog = self->Dialog.get()) {
    self->StartRoutine(ZorUtil::ImageScale(self->Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
}

void UISGPayTable::OnEnable() {
  // Covers a table that becomes active with its game already set but no rows yet. Show tests
  // filled_ as well, so whichever comes first builds the rows and the other adds no second set.
  if (!filled_ && game) Fill();
}

void UISGPayTable::Fill() {
  const SlotGame* slot = game.get();
  if (!slot) return;
  // Set only once a game is there: a call without one leaves filled_ false, and a later Show or
  // OnEnable can still build the rows.
  filled_ = true;
  const SlotRules& rules = slot->rules;
  int n = 0;
  for (std::size_t id = 0; id < rules.Symbols.size(); ++id) {
    const Symbol& symbol = rules.Symbols[id];
    if (symbol.type != SymbolType::Normal) continue;
    engine::GameObject* row = engine().Instantiate(symbolRowTemplate, symbolContent.get());
    if (!row) break;
    row->SetName("Symbol" + std::to_string(id));
    // n counts the rows made, not the symbol ids, so skipped symbols leave no gap: the third
    // normal symbol lies at y = -250 whatever its id.
    ZorUtil::PlaceAt(*row, {0.0f, -125.0f * static_cast<float>(n), 0.0f});
    row->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::GameObject* picture = kSymbolPicture.Below(*row)) {
      if (auto* image = picture->GetComponent<engine::Image>()) image->sprite = symbol.path;
      ShowPicture(engine(), *picture, symbol.path);
    }
    for (int k = 2; k <= 5; ++k) {
      // The pay for k of a kind is at reward[k - 1] and its text at index k - 2. For k = 3 that is
      // reward[2] and "Text3"; a pay of 1500 reads "3 = 1,500", a pay of 0 leaves the text blank.
      const int reward = symbol.reward[static_cast<std::size_t>(k - 1)];
      SetText(kSymbolPays.Below(*row, static_cast<std::size_t>(k - 2)),
              reward == 0 ? std::string() : std::to_string(k) + " = " + ZorNumber::Format(reward, "#,##0"));
    }
    ++n;
  }
  // Sized from the rows really made, with the same 125 units that space them: 8 rows give a height
  // of 1000.
  ContentSize(symbolContent.get(), 450.0f, 125.0f * static_cast<float>(n));
  int rows = 0;
  for (std::size_t i = 0; i < rules.Lines.size(); i += 2) {
    engine::GameObject* row = engine().Instantiate(lineRowTemplate, lineContent.get());
    if (!row) break;
    row->SetName("Symbol" + std::to_string(i));
    ZorUtil::PlaceAt(*row, {0.0f, -80.0f * static_cast<float>(rows), 0.0f});
    row->SetLocalScale({1.0f, 1.0f, 1.0f});
    ShowLine(kLeftHalf.Below(*row), rules.Lines[i], static_cast<int>(i) + 1);
    // With an odd number of lines the last row has no second one and its right half is switched
    // off: 25 lines make 13 rows.
    if (engine::GameObject* right = kRightHalf.Below(*row)) {
      if (i + 1 < rules.Lines.size()) ShowLine(right, rules.Lines[i + 1], static_cast<int>(i) + 2);
      else right->SetActive(false);
    }
    ++rows;
  }
  ContentSize(lineContent.get(), 450.0f, 80.0f * static_cast<float>(rows));
}

void UISGPayTable::OnButtonPrev() { ZorAudioManager::SoundPlay(0); }
void UISGPayTable::OnButtonNext() { ZorAudioManager::SoundPlay(0); }

void UISGPayTable::OnButtonBackToGame() {
  ZorAudioManager::SoundPlay(0);
  Hide();
}

void UISGPayTable::Hide() {
  shown_ = false;
  gameObject().SetActive(false);
  SceneSlotGame::uiState = 0;
}

void UISGPayTable::Update() {
  if (engine().time().frameCount() != shownAt_ && engine().input().GetKeyDown(engine::Key::Escape)) Hide();
}

}  // namespace Zor
