#include "engine/resources.h"

#include <cstdlib>

#include "engine/bounded_file.h"
#include "engine/log.h"

namespace engine {

void Resources::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

const Resources::SceneBuilder* Resources::FindScene(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
  templates_[std::move(path)] = std::move(builder);
}

const Resources::TemplateBuilder* Resources::FindTemplate(std::string_view path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> Resources::TemplatePaths() const {
  std::vector<std::string> paths;
  paths.reserve(templates_.size());
  for (const auto& [path, builder] : templates_) paths.push_back(path);
  return paths;
}

void Resources::RegisterSprite(std::string path) { sprites_.insert(std::move(path)); }

void Resources::RegisterFigure(std::string path, SpriteFigure figure) {
  sprites_.insert(path);
  figures_.insert_or_assign(std::move(path), std::move(figure));
  made_figures_.clear();
  ++figures_version_;
}

void Resources::RegisterFigureFolder(std::string folder, FigureMaker make) {
  figure_folders_.insert_or_assign(std::move(folder), std::move(make));
  made_figures_.clear();
  ++figures_version_;
}

const SpriteFigure* Resources::FindFigure(std::string_view path) const {
  if (auto it = figures_.find(path); it != figures_.end()) return &it->second;
  if (figure_folders_.empty()) return nullptr;
  if (auto it = made_figures_.find(path); it != made_figures_.end()) return it->second ? &*it->second : nullptr;
  const FigureMaker* make = nullptr;
  std::size_t longest = 0;
  for (const auto& [folder, maker] : figure_folders_) {
    if (folder.size() >= longest && path.substr(0, folder.size()) == folder && maker) {
      make = &maker;
      longest = folder.size();
    }
  }
  if (!make) return nullptr;
  // Bounded, and what was found stays where it is until the next registration.
  if (made_figures_.size() >= kMaxMadeFigures) return nullptr;
  auto& made = made_figures_.emplace(std::string(path), (*make)(path)).first->second;
  return made ? &*made : nullptr;
}

bool Resources::HasSprite(std::string_view path) const {
  if (path.empty()) return false;
  // The disk is tried only for a path that was not registered.
  return sprites_.count(path) != 0 || FindAssetFile(path, {".png"}).has_value();
}

std::filesystem::path Resources::DefaultAssetsDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("FISHTABLE_ASSETS"); env && *env) return env;
  return FISHTABLE_ASSETS_DIR;
}

std::filesystem::path Resources::AssetsDir() const {
  return assets_dir_.empty() ? DefaultAssetsDir() : assets_dir_;
}

std::optional<std::filesystem::path> Resources::FindAssetFile(
    std::string_view path, std::initializer_list<std::string_view> extensions) const {
  std::filesystem::path relative(path);
  if (path.empty() || relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative) {
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
    if (part == "..") return std::nullopt;
  }
  const std::filesystem::path base = AssetsDir() / relative;
  // With an error code, a failed file query counts as "not found" instead of throwing.
  std::error_code ec;
  if (std::filesystem::is_regular_file(base, ec)) return base;
  for (std::string_view ext : extensions) {
    // The extension is appended, not swapped: "num/num_3" with ".png" tries num/num_3, then
    // num/num_3.png.
    std::filesystem::path candidate = base;
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = FindAssetFile(path, {".json", ".txt"});
  if (!file) return std::nullopt;
  BoundedFile::Result read = BoundedFile::Read(*file, kMaxTextBytes);
  if (read.status == BoundedFile::Status::TooLarge) {
    Log::Warning("the text asset \"" + file->string() + "\" " + read.problem + "; it is not read");
  }
  if (!read) return std::nullopt;
  return std::move(read.text);
}

}  // namespace engine
