#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Marks a UI object whose rect limits what is drawn of it and of everything below it: the canvas
// cuts triangles at the rect's edges (its bounding box on screen when it is rotated) and drops
// text runs whose anchor point falls outside; taps outside the rect do not reach anything below
// it. Clips nest (a clip inside a clip shows their overlap). A scroll list puts one on its viewport.
class RectClip : public Component {};

}  // namespace engine
