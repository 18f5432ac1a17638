#pragma once

#include <cassert>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine {

// A handle to an object that may be destroyed while the handle is held. Reads as empty once
// its target is gone; never dangles. T may be an Object type or an interface implemented
// by one (the object is then found by dynamic_cast).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle converts like a null pointer
  Ref(T* target) { Reset(target); }  // NOLINT: handles are taken from pointers everywhere
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.id()), ptr_(other.Get()) {}  // NOLINT

  // The target, or nullptr when it has been destroyed or the handle is empty.
  T* Get() const { return ptr_ != nullptr && Object::IsAlive(id_) ? ptr_ : nullptr; }
  // True while the target exists.
  bool Alive() const { return Get() != nullptr; }
  explicit operator bool() const { return Alive(); }
  // Access to a target that must still exist. In every build, a handle whose target is gone
  // stops the program here rather than reading through a null pointer.
  T* operator->() const {
    T* p = Get();
    if (p == nullptr) Object::AbortDeadRef();
    return p;
  }
  T& operator*() const { return *operator->(); }
  // The id of the target the handle was made from (stays set after the target dies).
  ObjectId id() const { return id_; }
  // True when the handle was made from some object, alive or not.
  bool WasSet() const { return ptr_ != nullptr; }
  void Reset(T* target = nullptr) {
    const Object* object = target != nullptr ? ObjectOf(target) : nullptr;
    ptr_ = object != nullptr ? target : nullptr;
    id_ = object != nullptr ? object->id() : ObjectId{};
  }
  // Same target (by identity); two dead handles to the same object stay equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return id_ == other.id();
  }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  static const Object* ObjectOf(T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return target;
    } else {
      const Object* object = dynamic_cast<const Object*>(target);
      assert(object != nullptr && "Ref target must be an engine object");
      return object;
    }
  }

  ObjectId id_{};
  T* ptr_ = nullptr;
};

}  // namespace engine
