/*
 * Keeps a chosen index inside a replaceable option list and reports the changes made through
 * SetValue, but not those a new list forces.
 */
#include "engine/dropdown.h"

#include <algorithm>

namespace engine {
namespace {

int Clamp(int index, std::size_t count) {
  // With no options the index is 0, so captionText tests for emptiness before it indexes.
  if (count == 0) return 0;
  return std::clamp(index, 0, static_cast<int>(std::min<std::size_t>(count - 1, 0x7fffffff)));
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  value_ = Clamp(value_, options_.size());
}

void Dropdown::SetValue(int index) {
  const int v = Clamp(index, options_.size());
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

std::string Dropdown::captionText() const {
  if (options_.empty()) return "";
  return options_[static_cast<std::size_t>(value_)];
}

}  // namespace engine
