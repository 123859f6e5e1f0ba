#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/wired_name.h"

namespace engine {

// A numbered family of wired names that share their holders and parents, for the objects that code
// finds by a name it makes from a number or a table ("row_0" to "row_16", the digit slots of a
// number display): one WiredName per path, in the order given, each in the list of all names.
class WiredNames {
 public:
  WiredNames(const std::vector<std::string>& holders, const std::vector<std::string>& parents,
             const std::vector<std::string>& paths);

  std::size_t size() const { return names_.size(); }
  // The name of that number; nullptr past the end, so a number from outside the table finds nothing.
  const WiredName* at(std::size_t index) const { return index < names_.size() ? &names_[index] : nullptr; }
  // The path of that number as a name (what the code would have built), "" past the end.
  std::string path(std::size_t index) const { return index < names_.size() ? names_[index].path() : std::string(); }

  // The same lookups as WiredName's, by number; past the end they find nothing.
  GameObject* In(const Scene& scene, std::size_t index) const;
  GameObject* Active(Engine& engine, std::size_t index) const;
  GameObject* Below(const GameObject& parent, std::size_t index) const;

 private:
  std::deque<WiredName> names_;
};

}  // namespace engine
