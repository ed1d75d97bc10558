/*
 * Moves a held model against the look input. Start records the rest pose, and Update eases
 * position and rotation toward that pose plus a limited offset, so with no input the model drifts
 * back to rest.
 */
#include "game/player/weapon_sway.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"
#include "game/player/touch_controls.h"

namespace game {

void WeaponSway::Fields(eng::FieldList& f) {
    f("amount", amount);
    f("maxAmount", maxAmount);
    f("smoothAmount", smoothAmount);
    f("rotationAmount", rotationAmount);
    f("maxRotationmount", maxRotationmount);
    f("smoothRotation", smoothRotation);
    f("rotationX", rotationX);
    f("rotationY", rotationY);
    f("rotationZ", rotationZ);
    f("initialPosition", initialPosition);
    f("initialRotation", initialRotation);
    f("InputX", InputX);
    f("InputY", InputY);
}

void WeaponSway::Start() {
    initialPosition = transform().localPosition;
    initialRotation = transform().localRotation;
}

void WeaponSway::Update() {
    const float dt = world().clock().deltaTime();
    const TouchControls input(*this);
    InputX = -input.Axis("Mouse X");
    InputY = -input.Axis("Mouse Y");

    // With the defaults, an axis value of 2 gives -0.09, which is limited to -0.08.
    const eng::Vec3 offset(eng::Clamp(InputX * amount, -maxAmount, maxAmount),
                           eng::Clamp(InputY * amount, -maxAmount, maxAmount), 0.0f);
    // Covers a share of the remaining gap: a 0.02 s frame at 6 closes 12 percent.
    transform().localPosition =
        eng::Lerp(transform().localPosition, offset + initialPosition, dt * smoothAmount);

    const float tx = eng::Clamp(InputX * rotationAmount, -maxRotationmount, maxRotationmount);
    const float ty = eng::Clamp(InputY * rotationAmount, -maxRotationmount, maxRotationmount);
    // Sideways look drives both yaw and roll; each flag switches off one axis.
    const eng::Quat tilt =
        eng::Euler(eng::Vec3(rotationX ? -ty : 0.0f, rotationY ? tx : 0.0f, rotationZ ? tx : 0.0f));
    transform().localRotation =
        eng::Slerp(transform().localRotation, tilt * initialRotation, dt * smoothRotation);
}

}  // namespace game
