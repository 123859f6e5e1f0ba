#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Handlers of a widget event, each bound with a name (the game's handler name, such as
// "onClickSave") so that scripts, tests and logs can name it. Handlers run in the order they
// were added; one added or removed while they run takes part from the next Invoke on.
template <class... Args>
class NamedHandlers {
 public:
  using Fn = std::function<void(Args...)>;
  struct Binding {
    std::string name;
    Fn fn;
  };

  void Add(std::string name, Fn fn) { bindings_.push_back({std::move(name), std::move(fn)}); }
  // Removes every handler of that name.
  void Remove(std::string_view name) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.name == name; });
  }
  void Clear() { bindings_.clear(); }
  bool Has(std::string_view name) const {
    for (const Binding& b : bindings_) {
      if (b.name == name) return true;
    }
    return false;
  }
  const std::vector<Binding>& bindings() const { return bindings_; }
  bool empty() const { return bindings_.empty(); }

  // Calls every handler; a handler may destroy the widget's object (destruction is deferred).
  void Invoke(Args... args) const {
    const std::vector<Binding> copy = bindings_;
    for (const Binding& b : copy) {
      if (b.fn) b.fn(args...);
    }
  }

 private:
  std::vector<Binding> bindings_;
};

}  // namespace engine
