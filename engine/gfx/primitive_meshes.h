#pragma once

#include <string_view>

#include "engine/gfx/mesh_data.h"

namespace eng {

// The built-in shapes MeshRenderer names, faceted for the game's low-poly look, unit sized:
//   cube      1 m on each side
//   sphere    1 m across
//   capsule   1 m across, 2 m tall along Y
//   cylinder  1 m across, 2 m tall along Y
//   plane     10 m by 10 m on XZ, facing +Y
//   quad      1 m by 1 m on XY, facing -Z (towards a camera looking along +Z)
// Centred on the origin. An unknown name gives an empty mesh.
MeshData MakePrimitive(std::string_view name);

}  // namespace eng
