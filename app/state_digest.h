#pragma once

#include <cstdint>
#include <string_view>

namespace eng {
class World;
}

namespace app {

// One number for where everything in the world stands after a frame: every object's name, whether
// it is active, and its local position, rotation and scale, bit for bit. Two runs of the same
// record agree frame by frame exactly when their simulations do, so a replay can say at which
// frame it left its recording (another processor's maths, another build).
std::uint64_t StateDigest(const eng::World& world);

// The processor this build runs on, as a record names it.
std::string_view ThisProcessor();

}  // namespace app
