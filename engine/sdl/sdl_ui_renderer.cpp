#include "engine/sdl/sdl_ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/full_screen_quad.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/sdl/sdl_text.h"
#include "engine/text.h"

namespace engine::sdl {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// A screen rectangle (origin bottom-left) as SDL pixels (origin top-left).
SDL_FRect ToPixels(const Rect& r, float screen_height) {
  return {r.x, screen_height - (r.y + r.height), r.width, r.height};
}

struct Piece {
  const SdlText::Texture* texture;
  SDL_Color color;
};

// Lays the runs out on one line inside the box by the alignment and copies them.
void DrawRuns(SDL_Renderer* renderer, SdlText& text, const std::vector<Text::Run>& runs, int pixels, TextAnchor align,
              const SDL_FRect& box) {
  std::vector<Piece> pieces;
  int width = 0;
  int height = 0;
  for (const Text::Run& run : runs) {
    const SDL_Color color = ToSdl(run.color);
    const SdlText::Texture* t = text.Get(run.text, pixels, color);
    if (!t || !t->texture) continue;
    pieces.push_back({t, color});
    width += t->width;
    height = std::max(height, t->height);
  }
  if (pieces.empty()) return;
  const int column = static_cast<int>(align) % 3;
  const int row = static_cast<int>(align) / 3;
  float x = box.x + (box.w - static_cast<float>(width)) * 0.5f * static_cast<float>(column);
  const float y = box.y + (box.h - static_cast<float>(height)) * 0.5f * static_cast<float>(row);
  for (const Piece& p : pieces) {
    const SDL_FRect dst{x, y, static_cast<float>(p.texture->width), static_cast<float>(p.texture->height)};
    SDL_SetTextureAlphaMod(p.texture->texture, p.color.a);
    SDL_RenderCopyF(renderer, p.texture->texture, nullptr, &dst);
    x += dst.w;
  }
}

}  // namespace

SdlUiRenderer::Stats SdlUiRenderer::Draw(SDL_Renderer* renderer, Engine& engine, SdlText& text) {
  Stats stats;
  const float screen_h = static_cast<float>(engine.camera().ScreenHeight());
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (const RectTransform* rect = o.GetComponent<RectTransform>()) {
      const Canvas* canvas = Canvas::Of(o);
      const float scale_y = canvas ? canvas->Scale().y : 1.0f;
      SDL_FRect box = ToPixels(rect->ScreenRect(), screen_h);
      if (const Image* image = o.GetComponent<Image>(); image && image->enabled()) {
        SDL_FRect filled = box;
        filled.w *= image->drawnFraction();
        const SDL_Color c = ToSdl(image->color);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // Without interface art a sprite image shows as its outline, so a full-screen background
        // sprite does not hide the scene below; a plain image is its tinted rectangle.
        if (image->activeSprite().empty()) {
          SDL_RenderFillRectF(renderer, &filled);
        } else {
          SDL_RenderDrawRectF(renderer, &filled);
        }
        ++stats.images;
      }
      if (const Text* t = o.GetComponent<Text>(); t && t->enabled()) {
        DrawRuns(renderer, text, t->Runs(), static_cast<int>(std::lround(static_cast<float>(t->fontSize) * scale_y)),
                 t->alignment, box);
        ++stats.texts;
      }
      if (const InputField* field = o.GetComponent<InputField>(); field && field->enabled()) {
        const Color shade = field->showingPlaceholder() ? Color{0.5f, 0.5f, 0.5f, 1.0f} : Color::Black();
        DrawRuns(renderer, text, {{field->displayText(), shade}}, static_cast<int>(std::lround(18.0f * scale_y)),
                 TextAnchor::MiddleLeft, box);
        ++stats.texts;
      }
    }
    for (GameObject* child : o.children()) visit(*child);
  };
  for (GameObject* root : EventSystem::CanvasRoots(engine)) visit(*root);

  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const SDL_Rect all{0, 0, w, h};
  for (const FullScreenQuad::Quad& quad : FullScreenQuad::DrawnThisFrame(engine)) {
    const SDL_Color c = ToSdl(quad.color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &all);
    ++stats.quads;
  }
  return stats;
}

}  // namespace engine::sdl
