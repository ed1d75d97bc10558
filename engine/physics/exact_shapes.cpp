#include "engine/physics/exact_shapes.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool UnitScale(const btCollisionShape& shape) {
    return shape.getLocalScaling() == btVector3(1, 1, 1);
}

// Entry into an axis-aligned box of half extents h, in the box's frame. The start must be outside
// and the chord through the box longer than nothing.
bool BoxEntry(const btVector3& h, const btVector3& o, const btVector3& d, btScalar reach, btScalar& t,
              int& axis) {
    if (std::abs(o.x()) <= h.x() && std::abs(o.y()) <= h.y() && std::abs(o.z()) <= h.z()) return false;
    btScalar enter = 0, leave = reach;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (!(std::abs(o[i]) < h[i])) return false;
            continue;
        }
        const btScalar inverse = 1 / d[i];
        btScalar near = (-h[i] - o[i]) * inverse, far = (h[i] - o[i]) * inverse;
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
        if (!(enter < leave)) return false;
    }
    if (axis < 0) return false;  // only when the start is inside, ruled out above
    t = enter;
    return true;
}

// The smaller root of a t² + 2 b t + c = 0 for a start outside (c > 0) heading in (b < 0), when
// the line crosses rather than touches. In double: near a rim the floats cancel to centimetres.
bool EntryRoot(double a, double b, double c, btScalar& t) {
    if (!(c > 0) || !(b < 0) || !(a > 0)) return false;
    const double disc = b * b - a * c;
    if (!(disc > 0)) return false;
    t = static_cast<btScalar>(c / (-b + std::sqrt(disc)));  // this form never cancels
    return true;
}

double Dot(const btVector3& u, const btVector3& v) {
    return double(u.x()) * v.x() + double(u.y()) * v.y() + double(u.z()) * v.z();
}

// Where o + t d enters the sphere of radius r at c.
bool SphereEntry(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, btScalar& t) {
    const btVector3 m = o - c;
    return EntryRoot(Dot(d, d), Dot(m, d), Dot(m, m) - double(r) * r, t);
}

// Capsule along local axis k: a segment from -half to +half, grown by r.
bool CapsuleEntry(int k, btScalar half, btScalar r, const btVector3& o, const btVector3& d, btScalar reach,
                  btScalar& t, btVector3& localNormal) {
    btVector3 onAxis(0, 0, 0);
    onAxis[k] = std::clamp(o[k], -half, half);
    if ((o - onAxis).length2() <= r * r) return false;  // starts inside or on it
    bool found = false;
    t = reach;
    // The side: the infinite cylinder, kept where the entry lies between the caps.
    btVector3 op = o, dp = d;
    op[k] = 0;
    dp[k] = 0;
    btScalar side;
    if (EntryRoot(Dot(dp, dp), Dot(op, dp), Dot(op, op) - double(r) * r, side) && side < t) {
        const btScalar at = o[k] + side * d[k];
        if (at >= -half && at <= half) {
            t = side;
            localNormal = (op + dp * side) / r;
            found = true;
        }
    }
    // The caps: entering the union means entering one of its parts first.
    for (const btScalar end : {-half, half}) {
        btVector3 c(0, 0, 0);
        c[k] = end;
        btScalar cap;
        if (SphereEntry(c, r, o, d, cap) && cap < t) {
            t = cap;
            localNormal = (o + d * cap - c) / r;
            found = true;
        }
    }
    return found;
}

btScalar SegmentDistance2(int k, btScalar half, const btVector3& p) {
    btVector3 onAxis(0, 0, 0);
    onAxis[k] = std::clamp(p[k], -half, half);
    return (p - onAxis).length2();
}

}  // namespace

ShapeAnswer RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                     const btVector3& delta, btScalar reach, btScalar& t, btVector3& normal) {
    if (!UnitScale(shape)) return ShapeAnswer::NotExact;
    const btMatrix3x3& basis = pose.getBasis();
    const auto local = [&] { return std::pair{(from - pose.getOrigin()) * basis, delta * basis}; };
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto [o, d] = local();
            int axis;
            if (!BoxEntry(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, reach, t,
                          axis))
                return ShapeAnswer::Miss;
            btVector3 n(0, 0, 0);
            n[axis] = d[axis] > 0 ? -1 : 1;
            normal = basis * n;
            return ShapeAnswer::Hit;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btVector3& c = pose.getOrigin();
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            if (!SphereEntry(c, r, from, delta, t) || !(t < reach)) return ShapeAnswer::Miss;
            normal = (from + delta * t - c) / r;
            return ShapeAnswer::Hit;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const auto [o, d] = local();
            btVector3 n(0, 0, 0);
            if (!CapsuleEntry(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), o, d, reach,
                              t, n))
                return ShapeAnswer::Miss;
            normal = basis * n;
            return ShapeAnswer::Hit;
        }
        default:
            return ShapeAnswer::NotExact;
    }
}

ShapeAnswer SphereTouches(const btCollisionShape& shape, const btTransform& pose, const btVector3& centre,
                          btScalar radius) {
    if (!UnitScale(shape)) return ShapeAnswer::NotExact;
    const btVector3 p = (centre - pose.getOrigin()) * pose.getBasis();
    const auto answer = [](bool touches) { return touches ? ShapeAnswer::Hit : ShapeAnswer::Miss; };
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3& h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 nearest(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                                    std::clamp(p.z(), -h.z(), h.z()));
            return answer((p - nearest).length2() <= radius * radius);
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return answer(p.length2() <= reach * reach);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btScalar reach = radius + capsule.getRadius();
            return answer(SegmentDistance2(capsule.getUpAxis(), capsule.getHalfHeight(), p) <= reach * reach);
        }
        default:
            return ShapeAnswer::NotExact;
    }
}

}  // namespace eng
