#pragma once

#include <cstdint>

#include "engine/math/types.h"
#include "engine/physics/physics_settings.h"

namespace eng {

class CharacterMover;
class Collider;
class RigidBody;
class SceneObject;

// A layer mask meaning "the project's default query layers" (PhysicsSettings::defaultQueryMask,
// every layer but "ignore ray cast" unless the project says otherwise).
inline constexpr std::uint32_t kDefaultMask = ~(1u << PhysicsSettings::kIgnoreRaycastLayer);

enum class QueryTriggers { UseSetting, Ignore, Collide };

// The direction need not be normalised.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

// Pointers in query results and callback payloads are valid until the scene next changes.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;  // m, from the ray's origin
    Collider* collider = nullptr;
    RigidBody* body = nullptr;          // the collider's attached body, if any
    SceneObject* object = nullptr;      // the collider's object
    SceneObject* bodyObject = nullptr;  // the body's object, else the collider's
};

// What OnCollisionEnter receives: the other side of a new contact.
struct Collision {
    Collider* collider = nullptr;   // the other collider
    RigidBody* body = nullptr;      // its attached body, if any
    SceneObject* object = nullptr;  // the other body's object, else the other collider's
    Vec3 point{0.0f};
    Vec3 normal{0.0f};            // from the other collider towards this one
    Vec3 relativeVelocity{0.0f};  // m/s, the other's velocity minus this one's, before the step
};

// What OnControllerHit receives, once per collider a CharacterMover::Move touched.
struct ControllerHit {
    CharacterMover* controller = nullptr;
    Collider* collider = nullptr;
    RigidBody* body = nullptr;  // the touched collider's attached body, if any
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 moveDirection{0.0f};  // unit, the direction the mover was going when it touched
    float moveLength = 0.0f;   // m, how far it went in that direction before touching
};

// Force: continuous, counted for the next step (N). Acceleration: the same ignoring mass (m/s²).
// Impulse: at once (N·s). VelocityChange: at once, ignoring mass (m/s).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Which parts of the mover's capsule touched something during a Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Has(CollisionFlags flags, CollisionFlags part) {
    return (static_cast<int>(flags) & static_cast<int>(part)) != 0;
}

}  // namespace eng
