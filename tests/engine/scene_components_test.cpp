#include "engine/scene_components.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/particle_system.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"

namespace {

using engine::Canvas;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::sdl::DrawItem;
using engine::sdl::SdlRenderer;

// What a walk of every active object gives, found afresh each time: the lists the drawing and
// the event system keep between hierarchy changes must always equal it.
void WalkActive(GameObject& o, std::vector<GameObject*>& out) {
  if (o.destroyMarked() || !o.activeSelf()) return;
  out.push_back(&o);
  for (GameObject* child : o.children()) WalkActive(*child, out);
}

std::vector<GameObject*> ActiveInSceneOrder(Engine& engine) {
  std::vector<GameObject*> out;
  for (engine::Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (GameObject* root : scene->roots()) WalkActive(*root, out);
  }
  return out;
}

std::vector<const Component*> FreshDrawList(Engine& engine) {
  std::vector<std::pair<int, const Component*>> found;
  for (GameObject* o : ActiveInSceneOrder(engine)) {
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get())) {
        if (!sprite->sprite.empty() && !sprite->interfaceElement) found.emplace_back(sprite->sortingOrder, c.get());
      } else if (auto* text = dynamic_cast<const engine::TextMesh*>(c.get())) {
        if (!text->text.empty()) found.emplace_back(text->sortingOrder, c.get());
      } else if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(c.get())) {
        if (particles->isPlaying()) found.emplace_back(particles->sortingOrder, c.get());
      }
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Component*> out;
  for (const auto& [order, c] : found) out.push_back(c);
  return out;
}

std::vector<const Component*> KeptDrawList(Engine& engine) {
  std::vector<const Component*> out;
  for (const DrawItem& item : SdlRenderer::CollectDrawList(engine)) out.push_back(item.component);
  return out;
}

std::vector<GameObject*> FreshCanvasRoots(Engine& engine) {
  std::vector<std::pair<int, GameObject*>> found;
  for (GameObject* o : ActiveInSceneOrder(engine)) {
    const Canvas* canvas = o->GetComponent<Canvas>();
    if (!canvas || !canvas->enabled()) continue;
    if (o->parent() && Canvas::Of(*o->parent())) continue;
    found.emplace_back(canvas->sortingOrder, o);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  for (const auto& [order, o] : found) out.push_back(o);
  return out;
}

SpriteRenderer& Sprite(Engine& engine, const std::string& name, GameObject* parent = nullptr, int order = 0) {
  auto& sprite = engine.activeScene().CreateObject(name, parent).AddComponent<SpriteRenderer>();
  sprite.sprite = "gui/" + name;
  sprite.sortingOrder = order;
  return sprite;
}

// Each change to the scenes, made between two lists as a frame's scripts would make it, shows
// in the next list exactly as a fresh walk finds it: objects made, moved among their siblings or
// to another parent, marked for destruction (gone at once, before the end of the frame),
// deactivated and activated again, given a renderer later, moved into the kept objects, and a
// sorting order or a field changed without any hierarchy change.
TEST(SceneComponents, TheDrawListFollowsEveryChangeToTheScenesAsAFreshWalkWould) {
  Engine engine;
  SpriteRenderer& a = Sprite(engine, "a");
  SpriteRenderer& b = Sprite(engine, "b");
  SpriteRenderer& c = Sprite(engine, "c");
  GameObject& plain = engine.activeScene().CreateObject("plain");
  GameObject* d = nullptr;
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first look", [] {}},
      {"moved first among the roots", [&] { c.gameObject().SetSiblingIndex(0); }},
      {"a child made under a", [&] { d = &Sprite(engine, "d", &a.gameObject()).gameObject(); }},
      {"a moved under b", [&] { a.gameObject().SetParent(&b.gameObject()); }},
      {"a sorting order changed", [&] { c.sortingOrder = 3; }},
      {"c's order back", [&] { c.sortingOrder = 0; }},
      {"b deactivated", [&] { b.gameObject().SetActive(false); }},
      {"b active again", [&] { b.gameObject().SetActive(true); }},
      {"a renderer disabled", [&] { a.SetEnabled(false); }},
      {"a renderer enabled", [&] { a.SetEnabled(true); }},
      {"a sprite emptied", [&] { c.sprite.clear(); }},
      {"a sprite named", [&] { c.sprite = "gui/c"; }},
      {"a renderer added to a plain object", [&] { plain.AddComponent<SpriteRenderer>().sprite = "gui/plain"; }},
      {"d moved to the roots", [&] { d->SetParent(nullptr); }},
      {"d kept across loads", [&] { engine.DontDestroyOnLoad(*d); }},
      {"plain moved under c", [&] { plain.SetParent(&c.gameObject()); }},
      {"b marked for destruction", [&] { engine.Destroy(b.gameObject()); }},
      {"the frame ends", [&] { engine.Step(); }},
      {"a text made", [&] { engine.activeScene().CreateObject("t").AddComponent<engine::TextMesh>().text = "7"; }},
  };
  for (const auto& [what, change] : steps) {
    change();
    EXPECT_EQ(KeptDrawList(engine), FreshDrawList(engine)) << what;
    EXPECT_EQ(KeptDrawList(engine), FreshDrawList(engine)) << what << ", asked twice";
  }
  EXPECT_EQ(KeptDrawList(engine).size(), 4u);  // c, plain, t, then the kept d
}

// Canvas roots (canvases with no canvas above them) in hit order follow the same changes, and
// sorting orders and enabled flags changed in place.
TEST(SceneComponents, CanvasRootsFollowEveryChangeToTheScenesAsAFreshWalkWould) {
  Engine engine;
  auto canvas = [&](const std::string& name, GameObject* parent, int order) -> Canvas& {
    Canvas& made = engine.activeScene().CreateObject(name, parent).AddComponent<Canvas>();
    made.sortingOrder = order;
    return made;
  };
  Canvas& top = canvas("top", nullptr, 2);
  Canvas& low = canvas("low", nullptr, 0);
  Canvas& inner = canvas("inner", &top.gameObject(), 5);
  GameObject& holder = engine.activeScene().CreateObject("holder");
  Canvas& held = canvas("held", &holder, 1);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"first look", [] {}},
      {"an order changed in place", [&] { low.sortingOrder = 3; }},
      {"a canvas disabled", [&] { top.SetEnabled(false); }},
      {"a canvas enabled", [&] { top.SetEnabled(true); }},
      {"an inner canvas moved out", [&] { inner.gameObject().SetParent(nullptr); }},
      {"a canvas put under another", [&] { low.gameObject().SetParent(&top.gameObject()); }},
      {"a canvas added above one", [&] { holder.AddComponent<Canvas>().sortingOrder = 1; }},
      {"its holder deactivated", [&] { holder.SetActive(false); }},
      {"its holder active", [&] { holder.SetActive(true); }},
      {"a canvas root kept across loads", [&] { engine.DontDestroyOnLoad(inner.gameObject()); }},
      {"the top marked for destruction", [&] { engine.Destroy(top.gameObject()); }},
      {"the frame ends", [&] { engine.Step(); }},
      {"held moved to the roots", [&] { held.gameObject().SetParent(nullptr); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    EXPECT_EQ(engine::EventSystem::CanvasRoots(engine), FreshCanvasRoots(engine)) << what;
  }
  EXPECT_EQ(engine::EventSystem::CanvasRoots(engine).size(), 3u);  // holder, held, the kept inner
}

// One list of kept components per engine at a time: asked for another engine (or a new engine
// where an old one was), it is found afresh.
TEST(SceneComponents, AListAskedOfAnotherEngineIsFoundForThatEngine) {
  engine::SceneComponents sprites([](const Component& c) { return c.As<SpriteRenderer>() != nullptr; });
  Engine first;
  Engine second;
  SpriteRenderer& one = Sprite(first, "one");
  SpriteRenderer& two = Sprite(second, "two");
  EXPECT_EQ(sprites.Of(first), std::vector<Component*>{&one});
  EXPECT_EQ(sprites.Of(second), std::vector<Component*>{&two});
  EXPECT_EQ(sprites.Of(first), std::vector<Component*>{&one});
  for (int i = 0; i < 2; ++i) {
    auto fresh = std::make_unique<Engine>();
    EXPECT_TRUE(sprites.Of(*fresh).empty());
    SpriteRenderer& three = Sprite(*fresh, "three");
    EXPECT_EQ(sprites.Of(*fresh), std::vector<Component*>{&three});
  }
}

}  // namespace
