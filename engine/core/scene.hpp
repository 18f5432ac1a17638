#pragma once

#include <string>

namespace engine {

// A loaded scene: a name and the objects created while it was active. The persistent scene
// holds the objects that survive scene loads.
class Scene {
 public:
  Scene(std::string name, int handle, bool persistent) : name_(std::move(name)), handle_(handle), persistent_(persistent) {}

  const std::string& name() const { return name_; }
  // A number unique to this load of the scene.
  int handle() const { return handle_; }
  // True for the scene of objects kept across loads.
  bool persistent() const { return persistent_; }

 private:
  std::string name_;
  int handle_;
  bool persistent_;
};

}  // namespace engine
