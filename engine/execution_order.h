#pragma once

#include <typeindex>
#include <unordered_map>

namespace engine {

// The order in which the engine calls components of different types in each pass (lower first;
// unlisted types have 0; equal orders go by order of creation). The game states its whole order
// in one place at start-up.
class ExecutionOrder {
 public:
  template <class T>
  void Set(int order) {
    orders_[std::type_index(typeid(T))] = order;
  }
  int Of(const std::type_info& type) const {
    auto it = orders_.find(std::type_index(type));
    return it == orders_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<std::type_index, int> orders_;
};

}  // namespace engine
