#include "content/slot_machine.h"

#include <cctype>
#include <cmath>
#include <iterator>
#include <string>

#include "content/slot_table.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_polyline.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_object_pool.h"
#include "minigames/slot/zor_setting.h"
#include "minigames/slot/zor_util.h"

namespace content {
namespace {

// A marker's tab, in the machine's units: the markers of one column stand 22 apart, alternately
// 26 in and out, so a tab may be as wide as the reels leave room for but no taller than the pitch.
// The machine's units to the panel's: its reels (5 x 185 by 3 x 185) fill about 575 x 345 of
// the 960 x 560 screen, with the markers' columns beside them.
constexpr float kMachineScale = 0.62f;

constexpr float kMarkerWidth = 50.0f;
constexpr float kMarkerHeight = 22.0f;
// A marker's number, in pixels of the 960 x 560 screen: as tall as the tab leaves room for.
constexpr float kMarkerNumberPixels = 16.0f;

// A font size in pixels of the 960 x 560 screen as the font size of a text in the machine, which
// is written at the machine's scale.
int InMachine(float pixels) { return static_cast<int>(std::lround(pixels / kMachineScale)); }

engine::RectTransform& AddRect(engine::GameObject& object, float w, float h) {
  auto& rect = object.AddComponent<engine::RectTransform>(w, h);
  rect.SetAnchor({0.5f, 0.5f});
  return rect;
}

// How a symbol without art is told apart: a face of its own colour carrying its name or its
// kind, in an ink that reads on that face.
struct SymbolFace {
  engine::Color colour;
  std::string label;
  int fontSize = 18;  // in pixels of the 960 x 560 screen: a cell is 160 x 0.62 = 99 of them
};

// The symbol's own name in its template's path ("slot/symbol_cherry" gives "cherry").
std::string NameOf(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  if (name.rfind("symbol_", 0) == 0) name = name.substr(7);
  return name;
}

SymbolFace FaceOf(const Zor::Symbol& symbol, std::size_t id) {
  const engine::Color gold{1.0f, 0.80f, 0.16f, 1.0f};
  switch (symbol.type) {
    case Zor::SymbolType::Wild: return {gold, "WILD", 24};
    case Zor::SymbolType::Wild2X: return {gold, "WILD\n×2", 22};
    case Zor::SymbolType::Wild3X: return {gold, "WILD\n×3", 22};
    case Zor::SymbolType::WildFC: return {gold, "WILD\n\nFULL\nREEL", 24};
    case Zor::SymbolType::Scatter: return {{0.90f, 0.26f, 0.72f, 1.0f}, "SCATTER", 17};
    case Zor::SymbolType::Bonus: return {{0.16f, 0.66f, 0.30f, 1.0f}, "BONUS", 20};
    case Zor::SymbolType::Normal: break;
  }
  static const engine::Color kNormal[] = {
      {0.80f, 0.14f, 0.24f, 1.0f}, {0.96f, 0.88f, 0.32f, 1.0f}, {0.90f, 0.42f, 0.10f, 1.0f},
      {0.52f, 0.26f, 0.70f, 1.0f}, {0.20f, 0.58f, 0.86f, 1.0f}, {0.30f, 0.34f, 0.44f, 1.0f},
      {0.95f, 0.95f, 0.90f, 1.0f},
  };
  const engine::Color colour = kNormal[id % std::size(kNormal)];
  std::string name = NameOf(symbol.path);
  if (name == "seven") return {colour, "7", 56};
  if (name == "bar") return {colour, "BAR", 26};
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return {colour, name.substr(0, 10), name.size() <= 5 ? 20 : 17};
}

// Dark ink on a light face, white on a dark one.
engine::Color InkOn(engine::Color face) {
  const float light = 0.299f * face.r + 0.587f * face.g + 0.114f * face.b;
  if (face.r > 0.9f && face.g > 0.9f && face.b > 0.85f) return {0.78f, 0.08f, 0.12f, 1.0f};  // a red seven on white
  return light > 0.55f ? engine::Color{0.10f, 0.08f, 0.16f, 1.0f} : engine::Color::White();
}

}  // namespace

void RegisterSlotTemplates(engine::Engine& engine) {
  Zor::SlotRules table;
  FillShippedSlotTable(table);
  for (std::size_t id = 0; id < table.Symbols.size(); ++id) {
    const Zor::Symbol& symbol = table.Symbols[id];
    const std::string path = symbol.path;
    const bool column = symbol.type == Zor::SymbolType::WildFC;
    const SymbolFace face = FaceOf(symbol, id);
    engine.resources().RegisterSprite(path);
    engine.resources().RegisterTemplate(path, [path, column, face](engine::Scene& scene) -> engine::GameObject& {
      engine::GameObject& picture = scene.CreateObject(path.substr(path.rfind('/') + 1));
      // One cell, or a whole reel of three rows (3 x 160 + 2 x 25) whose pivot sits on the bottom
      // cell's centre, where the reel lays it.
      const float height = column ? 530.0f : 160.0f;
      auto& rect = AddRect(picture, 160.0f, height);
      if (column) rect.pivot = {0.5f, 80.0f / 530.0f};
      auto& image = picture.AddComponent<engine::Image>();
      image.sprite = path;
      image.color = face.colour;
      image.type = engine::Image::Type::Simple;
      image.raycastTarget = false;
      // The symbol's name or kind across its face; it scales with the picture when a win pulses it.
      engine::GameObject& label = scene.CreateObject("Label", &picture);
      auto& area = AddRect(label, 150.0f, height - 10.0f);
      area.SetAnchor(rect.pivot);
      area.pivot = rect.pivot;
      auto& text = label.AddComponent<engine::Text>();
      text.text = face.label;
      text.fontSize = InMachine(static_cast<float>(face.fontSize));
      text.color = InkOn(face.colour);
      return picture;
    });
  }
  // A line's tab: a frame in the line's colour (the machine tints the root image) round a dark
  // face that carries the line's number.
  engine.resources().RegisterTemplate("slot/marker", [](engine::Scene& scene) -> engine::GameObject& {
    engine::GameObject& marker = scene.CreateObject("Marker");
    AddRect(marker, kMarkerWidth, kMarkerHeight);
    auto& image = marker.AddComponent<engine::Image>();
    image.type = engine::Image::Type::Simple;
    image.raycastTarget = false;
    engine::GameObject& face = scene.CreateObject("Face", &marker);
    AddRect(face, kMarkerWidth - 8.0f, kMarkerHeight - 4.0f);
    auto& ground = face.AddComponent<engine::Image>();
    ground.color = engine::Color{0.05f, 0.06f, 0.12f, 1.0f};
    ground.raycastTarget = false;
    // The number's rectangle is taller than the tab so that its line is not written smaller: the
    // digits stand inside the tab, the room above and below them is the text line's own.
    engine::GameObject& label = scene.CreateObject("Text", &marker);
    AddRect(label, kMarkerWidth - 8.0f, 2.0f * kMarkerHeight);
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = InMachine(kMarkerNumberPixels);
    return marker;
  });
}

Zor::SlotGame& BuildSlotMachine(engine::GameObject& parent) {
  engine::Scene& scene = parent.scene();
  engine::GameObject& machine = scene.CreateObject("SlotMachine", &parent);
  // The machine's rectangle is the reels' window (its height is set below, from the table): the
  // rows and half a margin above and below them, as wide as the markers' columns. What scrolls out
  // of it (the cell above the top row, the cells running in and out during a spin) is clipped away.
  auto& frame = AddRect(machine, 1100.0f, 0.0f);
  machine.AddComponent<engine::RectMask>();
  machine.SetLocalScale({kMachineScale, kMachineScale, 1.0f});
  engine::GameObject& window = scene.CreateObject("ReelWindow", &machine);
  auto& reels = AddRect(window, 0.0f, 0.0f);
  auto& ground = window.AddComponent<engine::Image>();
  ground.color = engine::Color{0.02f, 0.03f, 0.08f, 1.0f};
  ground.raycastTarget = false;

  engine::GameObject& services = scene.CreateObject("SlotServices", &machine);
  services.AddComponent<Zor::ZorSetting>();
  services.AddComponent<Zor::ZorUtil>();
  engine::GameObject& audio = scene.CreateObject("SlotAudio", &machine);
  auto& music = audio.AddComponent<engine::AudioSource>();
  music.clip = "slot/music";
  music.loop = true;
  music.playOnAwake = false;
  auto& player = audio.AddComponent<Zor::ZorAudioManager>();
  player.audioClip = {"slot/click", "", "slot/reel_stop", "slot/win"};
  player.AudioSourceBGM = music.ref<engine::AudioSource>();
  engine::GameObject& pool = scene.CreateObject("ObjectPool", &machine);
  AddRect(pool, 0.0f, 0.0f);
  pool.AddComponent<Zor::ZorObjectPool>();

  engine::GameObject& win_line = scene.CreateObject("WinLine", &machine);
  AddRect(win_line, 1100.0f, 600.0f);
  auto& polyline = win_line.AddComponent<engine::UiPolyline>();
  polyline.width = 4.0f;
  engine::GameObject& selection = scene.CreateObject("Selection", &machine);
  AddRect(selection, kMarkerWidth + 14.0f, kMarkerHeight + 12.0f);
  auto& highlight = selection.AddComponent<engine::Image>();
  highlight.type = engine::Image::Type::Simple;
  highlight.raycastTarget = false;

  auto& game = machine.AddComponent<Zor::SlotGame>();
  FillShippedSlotTable(game.rules);
  const float pitch = static_cast<float>(game.SymbolSize + game.MarginSize);
  frame.height = reels.height = static_cast<float>(game.rules.RowCount) * pitch;
  reels.width = static_cast<float>(game.rules.ReelCount) * pitch;
  game.prefMarker = "slot/marker";
  game.line = polyline.ref<engine::UiPolyline>();
  game.imgSelection = highlight.ref<engine::Image>();
  return game;
}

}  // namespace content
