#include "game/player/playerrotate.h"

#include <algorithm>

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"
#include "game/player/camerarotate.h"
#include "game/player/look_angles.h"
#include "game/player/look_scale.h"
#include "game/player/touch_controls.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void playerrotate::Fields(eng::FieldList& f) {
    f("sensitivityX", sensitivityX);
    f("minimumX", minimumX);
    f("maximumX", maximumX);
    f("rotationX", rotationX);
    f("aimSens", aimSens);
    f("normalSens", normalSens);
    f("climbing", climbing);
    f("FocusPoints", FocusPoints);
    f("FocusI", FocusI);
    f("FocusX", FocusX);
    f("offsetX", offsetX);
    f("totalOffsetX", totalOffsetX);
    f("resetSpeed", resetSpeed);
    f("resetDelay", resetDelay);
    f("maxKickback", maxKickback);
    f("smoothFactor", smoothFactor);
    f("tRotation", tRotation);
    f("originalRotation", originalRotation);
    f("ladderforward", ladderforward);
    f("smooth", smooth);
    f("stop", stop);
    f("temp", temp);
    f.Message("dorecoil", this, &playerrotate::dorecoil);
}

void playerrotate::Start() {
    originalRotation = transform().localRotation;
    tRotation = originalRotation;
}

float playerrotate::ClampAngle(float angle, float min, float max) {
    return ClampLookAngle(angle, min, max);
}

// Reads through FocusX, the index last applied, so the pitch belongs to the yaw already taken
// over.
float playerrotate::Get_focusPointY() const {
    if (FocusX < 0 || FocusX >= static_cast<int>(FocusPoints.size())) return 0.0f;
    return FocusPoints[static_cast<size_t>(FocusX)].y;
}

// Scaled by the frame time: a recoil of 5 in a 0.02 s frame adds 2 degrees, which the next Update
// clamps.
void playerrotate::dorecoil(float recoil) {
    rotationX += world().clock().deltaTime() * recoil * 20.0f;
}

void playerrotate::Update() {
    const float dt = world().clock().deltaTime();
    const TouchControls input(*this);
    const LookScale scale = LookScale::For(*this);
    if (PlayerPrefManager::I) normalSens = PlayerPrefManager::I->Sensitivity();
    sensitivityX = (input.Held("Aim") ? aimSens * scale.aim : normalSens) * scale.yaw;

    // A focus index past the list is content's mistake: it is left unapplied.
    if (FocusI != FocusX && !FocusPoints.empty() && FocusI >= 0 &&
        FocusI < static_cast<int>(FocusPoints.size())) {
        FocusX = FocusI;
        rotationX = FocusPoints[static_cast<size_t>(FocusI)].x;
        if (auto* pitch = object().GetComponentInChildren<camerarotate>()) pitch->Set_FocusChanged(true);
    }

    const float turn = input.Axis("Mouse X") * sensitivityX * scale.assist;
    rotationX += turn;

    float r = totalOffsetX > 0.0f ? eng::Clamp(resetSpeed * dt, 0.0f, totalOffsetX)
                                  : eng::Clamp(-resetSpeed * dt, totalOffsetX, 0.0f);
    if (resetDelay > 0.0f) {
        resetDelay = eng::Clamp(resetDelay - dt, 0.0f, resetDelay);
        r = 0.0f;
    }
    if (world().rng().Value() < 0.5f) offsetX = -offsetX;
    const bool inKick = (totalOffsetX >= 0.0f && totalOffsetX < maxKickback) ||
                        (totalOffsetX > -maxKickback && totalOffsetX <= 0.0f);
    if (inKick) {
        totalOffsetX += offsetX;
    } else {
        resetDelay *= 0.5f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX) + offsetX - r;
    if (turn < 0.0f) totalOffsetX += turn;
    totalOffsetX = std::max(totalOffsetX - r, 0.0f);

    if (!climbing) tRotation = originalRotation * eng::AngleAxis(rotationX, eng::Vec3(0.0f, 1.0f, 0.0f));
    transform().localRotation =
        eng::Slerp(transform().localRotation, tRotation, LookSmoothingStep(totalOffsetX, smoothFactor, dt));
}

}  // namespace game
