#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The full, readable name of a type ("game::PoolManager"), used to name service objects.
std::string FullTypeName(const std::type_info& type);

}  // namespace game
