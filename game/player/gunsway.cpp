/*
 * Each LateUpdate takes the watched transform's turn since the last frame, drops or caps it per
 * axis, and eases this object's local rotation towards a tilt built from it. Once the turning
 * stops the target is no rotation, so the object settles back.
 */
#include "game/player/gunsway.h"

#include <cmath>

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"

namespace game {

namespace {
// Turns smaller than this are hand tremor, not a look.
constexpr float kDeadZone = 0.5f;  // degrees per frame
// A turn of 0.3 gives 0, 0.7 stays 0.7 and 5 gives 1.
float Settle(float delta) {
    if (std::abs(delta) < kDeadZone) return 0.0f;
    return eng::Clamp(delta, -1.0f, 1.0f);
}
}  // namespace

void gunsway::Fields(eng::FieldList& f) {
    f("root", root);
    f("rotationLast", rotationLast);
    f("rotationDelta", rotationDelta);
    f("rotationAmount", rotationAmount);
}

void gunsway::Start() {
    // Seeding with the current angles keeps the first frame from reading as a turn from zero.
    if (root) rotationLast = root->eulerAngles();
}

void gunsway::LateUpdate() {
    if (!root) return;
    const eng::Vec3 now = root->eulerAngles();
    rotationDelta = now - rotationLast;
    rotationDelta.y = Settle(rotationDelta.y);
    rotationDelta.x = Settle(rotationDelta.x);
    rotationLast = now;
    const eng::Quat target =
        eng::Euler(eng::Vec3(rotationDelta.x, rotationDelta.y, -rotationDelta.y) * rotationAmount);
    transform().localRotation =
        eng::Lerp(transform().localRotation, target, world().clock().deltaTime() * 0.5f);
}

}  // namespace game
