#include "engine/gfx/primitive_meshes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace eng {

namespace {

// Flat-shaded triangles: each gets its own three vertices and its face normal, which is what
// makes the shapes read as facets. Every shape here is convex around the origin or open towards a
// known side, so the front of a triangle is the side facing the given outward direction.
class FacetBuilder {
  public:
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length < 1e-9f) return;  // the pole of a lathe: no area, nothing to draw
        n /= length;
        if (glm::dot(n, outward) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        for (const Vec3& p : {a, b, c}) {
            mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.vertices.size()));
            mesh_.vertices.push_back({p, n});
        }
    }
    void Convex(Vec3 a, Vec3 b, Vec3 c) { Triangle(a, b, c, (a + b + c) / 3.0f); }
    MeshData Take() { return std::move(mesh_); }

  private:
    MeshData mesh_;
};

struct ProfilePoint {
    float radius;
    float y;
};

// Turns a profile (top to bottom) round the Y axis.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    FacetBuilder builder;
    auto at = [&](const ProfilePoint& p, int segment) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / segments;
        return Vec3(p.radius * std::cos(angle), p.y, p.radius * std::sin(angle));
    };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(profile[i], s), b = at(profile[i], s + 1);
            const Vec3 c = at(profile[i + 1], s + 1), d = at(profile[i + 1], s);
            builder.Convex(a, b, c);
            builder.Convex(a, c, d);
        }
    }
    return builder.Take();
}

// A quarter circle of the given radius from the pole down to the equator (or on to the other
// pole), centred at height y.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float y, float fromAngle, float toAngle,
            int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / steps;
        // sin(pi) is not quite 0 in floats: a pole must be one point, or its fan gets slivers.
        const float across = radius * std::sin(t);
        profile.push_back({std::fabs(across) < 1e-6f ? 0.0f : across, y + radius * std::cos(t)});
    }
}

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int kSegments = 12;

MeshData Sphere() {
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.5f, 0.0f, 0.0f, 2.0f * kHalfPi, 8);
    return Lathe(profile, kSegments);
}

MeshData Capsule() {
    std::vector<ProfilePoint> profile;
    AddArc(profile, 0.5f, 0.5f, 0.0f, kHalfPi, 3);
    AddArc(profile, 0.5f, -0.5f, kHalfPi, 2.0f * kHalfPi, 3);
    return Lathe(profile, kSegments);
}

MeshData Cylinder() {
    return Lathe({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}, kSegments);
}

MeshData Cube() {
    FacetBuilder builder;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-0.5f, 0.5f}) {
            Vec3 u(0.0f), v(0.0f), n(0.0f);
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            builder.Convex(n - u - v, n + u - v, n + u + v);
            builder.Convex(n - u - v, n + u + v, n - u + v);
        }
    }
    return builder.Take();
}

MeshData Flat(Vec3 u, Vec3 v, Vec3 facing) {
    FacetBuilder builder;
    builder.Triangle(-u - v, u - v, u + v, facing);
    builder.Triangle(-u - v, u + v, -u + v, facing);
    return builder.Take();
}

}  // namespace

MeshData MakePrimitive(std::string_view name) {
    if (name == "cube") return Cube();
    if (name == "sphere") return Sphere();
    if (name == "capsule") return Capsule();
    if (name == "cylinder") return Cylinder();
    if (name == "plane") return Flat({5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 1.0f, 0.0f});
    if (name == "quad") return Flat({0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    return {};
}

}  // namespace eng
