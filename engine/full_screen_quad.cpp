/*
 * Records full-screen quads for others to read. Draw stamps each quad with the engine's frame
 * count and adds it to a list that holds one frame at a time; the newest quad is also copied aside
 * and outlives that list. The readers never create the records, so an engine that drew nothing
 * gives empty results.
 */
#include "engine/full_screen_quad.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {
namespace {

constexpr const char* kHolderName = "FullScreenQuad";

// The records live on a kept object of the engine, so they end with the engine and a later
// engine never reads an earlier one's quads.
class QuadRecords : public Component {
 public:
  std::vector<FullScreenQuad::Quad> frame;
  std::optional<FullScreenQuad::Quad> last;
};

// Passes over a same-named object that is marked for destruction or has no QuadRecords.
QuadRecords* Find(const Engine& engine) {
  for (GameObject* root : const_cast<Engine&>(engine).persistentScene().roots()) {
    if (root->name() != kHolderName || root->destroyMarked()) continue;
    if (auto* records = root->GetComponent<QuadRecords>()) return records;
  }
  return nullptr;
}

QuadRecords& FindOrMake(const Engine& engine) {
  if (QuadRecords* records = Find(engine)) return *records;
  return const_cast<Engine&>(engine).persistentScene().CreateObject(kHolderName).AddComponent<QuadRecords>();
}

}  // namespace

void FullScreenQuad::Draw(const Engine& engine, Color color, float alpha) {
  // std::clamp hands a NaN back unchanged, so it is turned away first; color.a needs no test, as
  // alpha replaces it.
  if (std::isnan(alpha) || std::isnan(color.r) || std::isnan(color.g) || std::isnan(color.b)) return;
  color.a = std::clamp(alpha, 0.0f, 1.0f);
  const std::int64_t now = engine.time().frameCount();
  QuadRecords& drawn = FindOrMake(engine);
  // The entries share one frame, so the first speaks for the list: quads of frame 10 go at the
  // first Draw of frame 11.
  if (!drawn.frame.empty() && drawn.frame.front().frame != now) drawn.frame.clear();
  drawn.frame.push_back({color, now});
  drawn.last = drawn.frame.back();
}

std::vector<FullScreenQuad::Quad> FullScreenQuad::DrawnThisFrame(const Engine& engine) {
  const QuadRecords* drawn = Find(engine);
  // Old quads stay stored until the next Draw, so the frame is compared here too.
  if (!drawn || drawn->frame.empty() || drawn->frame.front().frame != engine.time().frameCount()) return {};
  return drawn->frame;
}

std::optional<FullScreenQuad::Quad> FullScreenQuad::Last(const Engine& engine) {
  const QuadRecords* drawn = Find(engine);
  return drawn ? drawn->last : std::nullopt;
}

void FullScreenQuad::Forget(const Engine& engine) {
  if (QuadRecords* drawn = Find(engine)) {
    drawn->frame.clear();
    drawn->last.reset();
  }
}

}  // namespace engine
