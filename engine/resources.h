#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/sprite_figure.h"

namespace engine {

class GameObject;
class Scene;

// The store of what the game loads by name or path: scene builders and object templates (both
// registered by the game's content at start-up) and text assets read from the assets folder.
// A missing name or path gives an empty result, never a crash.
class Resources {
 public:
  using SceneBuilder = std::function<void(Scene&)>;
  using TemplateBuilder = std::function<GameObject&(Scene&)>;

  void RegisterScene(std::string name, SceneBuilder builder);
  const SceneBuilder* FindScene(std::string_view name) const;

  void RegisterTemplate(std::string path, TemplateBuilder builder);
  const TemplateBuilder* FindTemplate(std::string_view path) const;
  bool HasTemplate(std::string_view path) const { return FindTemplate(path) != nullptr; }

  // Sprites by path ("num/num_3"): those the content registers (drawn as labelled shapes without
  // art), and image files under the assets folder (path + ".png").
  void RegisterSprite(std::string path);
  bool HasSprite(std::string_view path) const;
  // A sprite drawn as a figure while it has no art (the sprite is registered too); registering a
  // path again replaces its figure.
  void RegisterFigure(std::string path, SpriteFigure figure);
  // The figure of a sprite, nullptr for none.
  const SpriteFigure* FindFigure(std::string_view path) const;
  // Moves on every RegisterFigure, so what was found by FindFigure can be kept until it does.
  std::uint64_t figuresVersion() const { return figures_version_; }

  // The assets folder: set explicitly, else $FISHTABLE_ASSETS, else the source tree's assets/.
  void SetAssetsDir(std::filesystem::path dir) { assets_dir_ = std::move(dir); }
  std::filesystem::path AssetsDir() const;
  static std::filesystem::path DefaultAssetsDir();

  // A text asset by path relative to the assets folder, with or without its extension
  // ("Text/myJSON" finds Text/myJSON, Text/myJSON.json or Text/myJSON.txt). Paths that climb out
  // of the folder are refused; a file larger than kMaxTextBytes is refused with a warning.
  std::optional<std::string> LoadText(std::string_view path) const;
  static constexpr std::uintmax_t kMaxTextBytes = 1024 * 1024;
  // The file of an asset by path, when one exists (sprites, clips).
  std::optional<std::filesystem::path> FindAssetFile(std::string_view path,
                                                     std::initializer_list<std::string_view> extensions) const;

 private:
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::set<std::string, std::less<>> sprites_;
  std::map<std::string, SpriteFigure, std::less<>> figures_;
  std::uint64_t figures_version_ = 0;
  std::filesystem::path assets_dir_;
};

}  // namespace engine
