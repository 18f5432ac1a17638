#pragma once

#include <cstdint>

namespace engine {

// Identity of a live engine object. Index into the registry plus a generation that changes
// when the slot is reused, so an id of a destroyed object never matches a newer one.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 is never a live generation
  bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref<T> can point at: game objects and components. Registers itself
// on construction and unregisters on destruction; not copyable or movable.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // This object's identity.
  ObjectId id() const { return id_; }
  // The live object with this id, or nullptr when it has been destroyed (or never was).
  static Object* Find(ObjectId id);
  // True while the object with this id exists.
  static bool IsAlive(ObjectId id) { return Find(id) != nullptr; }
  // Number of live objects (for leak checks in tests).
  static std::size_t LiveCount();
  // Prints that a Ref was followed after its target was destroyed, and aborts.
  [[noreturn]] static void AbortDeadRef();

 private:
  ObjectId id_;
};

}  // namespace engine
