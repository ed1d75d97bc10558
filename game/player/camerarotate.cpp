#include "game/player/camerarotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"
#include "game/player/look_angles.h"
#include "game/player/look_scale.h"
#include "game/player/playerrotate.h"
#include "game/player/touch_controls.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void camerarotate::Fields(eng::FieldList& f) {
    f("sensitivityY", sensitivityY);
    f("minimumY", minimumY);
    f("maximumY", maximumY);
    f("rotationY", rotationY);
    f("aimSens", aimSens);
    f("normalSens", normalSens);
    f("offsetY", offsetY);
    f("totalOffsetY", totalOffsetY);
    f("resetSpeed", resetSpeed);
    f("resetDelay", resetDelay);
    f("maxKickback", maxKickback);
    f("smoothFactor", smoothFactor);
    f("tRotation", tRotation);
    f("idleSway", idleSway);
    f("originalRotation", originalRotation);
    f("FocusChanged", FocusChanged);
    f("smooth", smooth);
    f("stop", stop);
    f("temp", temp);
    f.Message("dorecoil", this, &camerarotate::dorecoil);
    f.Message("Set_FocusChanged", this, &camerarotate::Set_FocusChanged);
}

void camerarotate::Start() {
    originalRotation = transform().localRotation;
    tRotation = originalRotation;
}

float camerarotate::ClampAngle(float angle, float min, float max) {
    return ClampLookAngle(angle, min, max);
}

// A recoil of 5 in a 0.02 s frame adds 5 * 0.02 * 20 = 2 degrees; the next Update clamps the sum.
void camerarotate::dorecoil(float recoil) {
    rotationY += world().clock().deltaTime() * recoil * 20.0f;
}

void camerarotate::Update() {
    const float dt = world().clock().deltaTime();
    const TouchControls input(*this);
    const LookScale scale = LookScale::For(*this);
    if (PlayerPrefManager::I) normalSens = PlayerPrefManager::I->Sensitivity();
    const bool aiming = input.Held("Aim");
    sensitivityY = (aiming ? aimSens * scale.aim : normalSens) * scale.pitch;
    idleSway = aiming ? 0.0f : 0.01f;

    if (FocusChanged) {
        if (auto* body = object().GetComponentInParent<playerrotate>()) rotationY = body->Get_focusPointY();
        FocusChanged = false;
    }

    const float turn = input.Axis("Mouse Y") * (scale.invertY ? -1.0f : 1.0f) * sensitivityY * scale.assist;
    rotationY += turn;

    float r = eng::Clamp(resetSpeed * dt, 0.0f, std::max(totalOffsetY, 0.0f));
    if (resetDelay > 0.0f) {
        resetDelay = eng::Clamp(resetDelay - dt, 0.0f, resetDelay);
        r = 0.0f;
    }
    if (totalOffsetY < maxKickback) {
        totalOffsetY += offsetY;
    } else {
        offsetY = 0.0f;
        resetDelay *= 0.5f;
    }
    rotationY = ClampAngle(rotationY, minimumY, maximumY) + offsetY - r;
    if (turn < 0.0f) totalOffsetY += turn;
    rotationY += std::sin(static_cast<float>(world().clock().timeSinceSceneLoad())) * idleSway;
    totalOffsetY = std::max(totalOffsetY - r, 0.0f);

    tRotation = originalRotation * eng::AngleAxis(rotationY, eng::Vec3(-1.0f, 0.0f, 0.0f));
    const eng::Quat q =
        eng::Slerp(transform().localRotation, tRotation, LookSmoothingStep(totalOffsetY, smoothFactor, dt));
    const eng::Vec3 current = transform().localEulerAngles();
    transform().SetLocalEulerAngles(eng::Vec3(eng::EulerAngles(q).x, current.y, current.z));
}

}  // namespace game
