#include "content/slot_machine.h"

#include <string>

#include "content/slot_table.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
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

engine::RectTransform& AddRect(engine::GameObject& object, float w, float h) {
  auto& rect = object.AddComponent<engine::RectTransform>(w, h);
  rect.SetAnchor({0.5f, 0.5f});
  return rect;
}

// A tint per symbol kind, so the placeholder pictures tell the symbols apart.
engine::Color Tint(Zor::SymbolType type, std::size_t id) {
  switch (type) {
    case Zor::SymbolType::Normal: {
      const float shade = 0.35f + 0.08f * static_cast<float>(id % 8);
      return {shade, 0.55f, 1.0f - shade * 0.5f, 1.0f};
    }
    case Zor::SymbolType::Scatter:
      return {1.0f, 0.4f, 0.8f, 1.0f};
    case Zor::SymbolType::Bonus:
      return {0.3f, 0.9f, 0.4f, 1.0f};
    default:
      return {1.0f, 0.85f, 0.2f, 1.0f};
  }
}

}  // namespace

void RegisterSlotTemplates(engine::Engine& engine) {
  Zor::SlotRules table;
  FillShippedSlotTable(table);
  for (std::size_t id = 0; id < table.Symbols.size(); ++id) {
    const Zor::Symbol& symbol = table.Symbols[id];
    const std::string path = symbol.path;
    const bool column = symbol.type == Zor::SymbolType::WildFC;
    const engine::Color tint = Tint(symbol.type, id);
    engine.resources().RegisterSprite(path);
    engine.resources().RegisterTemplate(path, [path, column, tint](engine::Scene& scene) -> engine::GameObject& {
      engine::GameObject& picture = scene.CreateObject(path.substr(path.rfind('/') + 1));
      // One cell, or a whole reel of three rows (3 x 160 + 2 x 25) whose pivot sits on the bottom
      // cell's centre, where the reel lays it.
      auto& rect = AddRect(picture, 160.0f, column ? 530.0f : 160.0f);
      if (column) rect.pivot = {0.5f, 80.0f / 530.0f};
      auto& image = picture.AddComponent<engine::Image>();
      image.sprite = path;
      image.color = tint;
      image.type = engine::Image::Type::Simple;
      image.raycastTarget = false;
      return picture;
    });
  }
  engine.resources().RegisterTemplate("slot/marker", [](engine::Scene& scene) -> engine::GameObject& {
    engine::GameObject& marker = scene.CreateObject("Marker");
    AddRect(marker, 40.0f, 20.0f);
    auto& image = marker.AddComponent<engine::Image>();
    image.type = engine::Image::Type::Simple;
    image.raycastTarget = false;
    engine::GameObject& label = scene.CreateObject("Text", &marker);
    AddRect(label, 40.0f, 20.0f);
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 14;
    return marker;
  });
}

Zor::SlotGame& BuildSlotMachine(engine::GameObject& parent) {
  engine::Scene& scene = parent.scene();
  engine::GameObject& machine = scene.CreateObject("SlotMachine", &parent);
  AddRect(machine, 1100.0f, 600.0f);
  machine.SetLocalScale({0.5f, 0.5f, 1.0f});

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
  engine::GameObject& selection = scene.CreateObject("Selection", &machine);
  AddRect(selection, 44.0f, 24.0f);
  auto& highlight = selection.AddComponent<engine::Image>();
  highlight.type = engine::Image::Type::Simple;
  highlight.raycastTarget = false;

  auto& game = machine.AddComponent<Zor::SlotGame>();
  FillShippedSlotTable(game.rules);
  game.prefMarker = "slot/marker";
  game.line = polyline.ref<engine::UiPolyline>();
  game.imgSelection = highlight.ref<engine::Image>();
  return game;
}

}  // namespace content
