#pragma once

#include <array>
#include <cstdint>

#include "engine/math/types.h"

namespace eng {

// How the physics world behaves for a project. The runtime fills it from the project settings;
// layer names live there too, the physics only sees layer numbers.
struct PhysicsSettings {
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;

    Vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    // The layers a query looks at when the caller passes kDefaultMask.
    std::uint32_t defaultQueryMask = ~(1u << kIgnoreRaycastLayer);
    // Whether queries report triggers when the caller leaves it to the settings.
    bool queriesHitTriggers = false;
    // One row per layer: bit b is set when that layer and layer b collide. SetLayerCollision keeps
    // it symmetric.
    std::array<std::uint32_t, kLayerCount> collisionMatrix = [] {
        std::array<std::uint32_t, kLayerCount> rows{};
        rows.fill(~0u);
        return rows;
    }();

    static constexpr bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    bool LayersCollide(int a, int b) const {
        return ValidLayer(a) && ValidLayer(b) && (collisionMatrix[a] & (1u << b)) != 0;
    }
    void SetLayerCollision(int a, int b, bool collide) {
        if (!ValidLayer(a) || !ValidLayer(b)) return;
        if (collide) {
            collisionMatrix[a] |= 1u << b;
            collisionMatrix[b] |= 1u << a;
        } else {
            collisionMatrix[a] &= ~(1u << b);
            collisionMatrix[b] &= ~(1u << a);
        }
    }
};

}  // namespace eng
