#pragma once

// Exact ray and sphere tests against the convex primitives our colliders build (boxes, spheres,
// capsules), for the hit-scan queries; internal to the folder. Bullet's own convex ray test is an
// iterative cast that stops within about a centimetre of the surface; these are closed forms.

#include <btBulletDynamicsCommon.h>

namespace eng {

enum class ShapeAnswer { Miss, Hit, NotExact };  // NotExact: a shape these tests do not know

// Where the segment from + t * delta (t in [0, 1]) enters the shape at pose, if it enters at a t
// below reach. Like Bullet's test, a segment that starts inside or on the shape does not hit it,
// and one that only touches it (along a face, at an edge, tangent to a curve) does not either.
// normal: the world-space outward normal at the entry, unit length.
ShapeAnswer RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                     const btVector3& delta, btScalar reach, btScalar& t, btVector3& normal);

// Whether a sphere touches (or is inside) the shape at pose.
ShapeAnswer SphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                          btScalar radius);

}  // namespace eng
