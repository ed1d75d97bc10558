/*
 * Keeps one arrow per reported hit and places it on a circle around the screen centre by its
 * bearing from the camera. Position, angle and opacity are worked out afresh on each Paint, so
 * arrows follow both the camera and a moving source.
 */
#include "engine/gfx/drawn_damage_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/ui_painter.h"
#include "engine/math/rotation.h"

namespace eng {

void DrawnDamageIndicator::CreateIndicator(const World& world, SceneObject& source) {
    arrows_.push_back(
        Arrow{Ref<SceneObject>(&source), source.transform().position(), world.clock().realtime()});
}

void DrawnDamageIndicator::Paint(const World& world, UiPainter& painter, Vec2 screen) {
    const double now = world.clock().realtime();
    // Expiring first also keeps the alpha below above zero.
    std::erase_if(arrows_, [now](const Arrow& a) { return now - a.createdAt >= kLifetime; });
    const Vec2 centre = screen * 0.5f;
    // Measured on the shorter side, so the circle fits any window: at 1920x1080 the radius is
    // about 410 and the arrow about 97.
    const float radius = 0.38f * std::min(screen.x, screen.y);
    const float size = 0.09f * std::min(screen.x, screen.y);
    for (Arrow& arrow : arrows_) {
        if (arrow.source) arrow.lastPosition = arrow.source->transform().position();
        const float bearing = BearingFromCamera(world, arrow.lastPosition);
        const float radians = glm::radians(bearing);
        // Bearing 0 lands above the centre, 90 to its right.
        const Vec2 at = centre + Vec2(std::sin(radians), std::cos(radians)) * radius;
        // Falls linearly with age: halfway through, alpha is 0.5 and the sprite is drawn at 0.45.
        const float alpha = static_cast<float>(1.0 - (now - arrow.createdAt) / kLifetime);
        const size_t mark = painter.mark();
        painter.Sprite(Rect{at - Vec2(size * 0.5f), Vec2(size)}, "arrow",
                       Color(0.85f, 0.1f, 0.1f, 0.9f * alpha));
        // The arrow sprite points up; a bearing is clockwise seen from above, so it turns clockwise.
        painter.Rotate(mark, at, AngleAxis(-bearing, Vec3(0.0f, 0.0f, 1.0f)));
    }
}

}  // namespace eng
