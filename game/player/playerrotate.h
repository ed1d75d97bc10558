#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// The body's yaw on the player's root object: the look stick's "Mouse X" scaled by the stored
// sensitivity (the aim sensitivity while "Aim" is held), with optional kick-back, eased toward.
class playerrotate : public eng::Component {
  public:
    float sensitivityX = 6.0f;
    float minimumX = -360.0f, maximumX = 360.0f;  // degrees
    float rotationX = 0.0f;                       // degrees, accumulated
    float aimSens = 2.0f;
    float normalSens = 6.0f;             // overwritten every frame from the store
    bool climbing = false;               // freezes the yaw target
    std::vector<eng::Vec2> FocusPoints;  // x yaw, y pitch, degrees
    int FocusI = 0, FocusX = 0;
    float offsetX = 0.0f, totalOffsetX = 0.0f, resetSpeed = 1.0f, resetDelay = 0.0f, maxKickback = 0.0f;
    float smoothFactor = 2.0f;
    eng::Quat tRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 ladderforward{0.0f, 0.0f, 1.0f};
    float smooth = 0.5f;
    bool stop = false;
    float temp = 0.0f;

    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    float Get_focusPointY() const;
    static float ClampAngle(float angle, float min, float max);
    void dorecoil(float recoil);
};

}  // namespace game
