#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// A non-owning handle to an engine object (a GameObject or a Component). It reads as empty once the
// object is destroyed, including when its scene is unloaded, so a handle kept across frames or
// scenes never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object, std::weak_ptr<void> lifetime) : object_(object), lifetime_(std::move(lifetime)) {}

  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : object_(other.get()), lifetime_(other.lifetime()) {}

  // The object, or nullptr once it is gone.
  T* get() const { return lifetime_.expired() ? nullptr : object_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    object_ = nullptr;
    lifetime_.reset();
  }

  const std::weak_ptr<void>& lifetime() const { return lifetime_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* object_ = nullptr;
  std::weak_ptr<void> lifetime_;
};

}  // namespace engine
