#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
  // The paths of every registered template, in order.
  std::vector<std::string> TemplatePaths() const;

  // Sprites by path ("icons/star"): those the content registers (drawn as labelled shapes without
  // art), and image files under the assets folder (path + ".png").
  void RegisterSprite(std::string path);
  bool HasSprite(std::string_view path) const;
  // A sprite drawn as a figure while it has no art (the sprite is registered too); registering a
  // path again replaces its figure.
  void RegisterFigure(std::string path, SpriteFigure figure);
  // The figures of the sprites under a folder ("icons/"), made by `make` from a sprite's path the
  // first time it is looked for (no figure where it gives none), for every path under the folder
  // that has no figure of its own; where folders nest, the longest that holds the path. The
  // sprites are not registered by it. Registering a folder again replaces its maker.
  using FigureMaker = std::function<std::optional<SpriteFigure>(std::string_view path)>;
  void RegisterFigureFolder(std::string folder, FigureMaker make);
  // The figure of a sprite, nullptr for none. Valid until figuresVersion() moves.
  const SpriteFigure* FindFigure(std::string_view path) const;
  // Moves on every RegisterFigure and RegisterFigureFolder, so what was found by FindFigure can be
  // kept until it does.
  std::uint64_t figuresVersion() const { return figures_version_; }
  // The figures made from folders are kept for this many paths; a path past them has none.
  static constexpr std::size_t kMaxMadeFigures = 4096;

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
  std::map<std::string, FigureMaker, std::less<>> figure_folders_;
  // What the folders' makers gave, by path (nullopt: no figure).
  mutable std::map<std::string, std::optional<SpriteFigure>, std::less<>> made_figures_;
  std::uint64_t figures_version_ = 0;
  std::filesystem::path assets_dir_;
};

}  // namespace engine
