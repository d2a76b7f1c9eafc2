#pragma once
// Ref<T>: a weak reference to a scene object. It reads as null once the object has been
// removed (Destroy takes effect at the end of the frame, or the scene was unloaded).
#include <memory>

#include "engine/scene/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) {
      life_ = object->life();
      ptr_ = object;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return (life_ && *life_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { life_.reset(); ptr_ = nullptr; }

 private:
  std::shared_ptr<Object*> life_;
  T* ptr_ = nullptr;
};

}  // namespace engine
