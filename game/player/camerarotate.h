#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace game {

// The view's pitch on the camera pivot below the body: "Mouse Y" scaled by the stored
// sensitivity, clamped to ±70 degrees, with a slow idle sway while not aiming.
class camerarotate : public eng::Component {
  public:
    float sensitivityY = 6.0f;
    float minimumY = -70.0f, maximumY = 70.0f;  // degrees
    float rotationY = 0.0f;
    float aimSens = 2.0f;
    float normalSens = 6.0f;  // overwritten every frame from the store
    float offsetY = 0.0f, totalOffsetY = 0.0f, resetSpeed = 1.0f, resetDelay = 0.0f, maxKickback = 0.0f;
    float smoothFactor = 2.0f;
    eng::Quat tRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float idleSway = 0.01f;  // degrees of sway amplitude per frame
    eng::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool FocusChanged = false;
    float smooth = 0.5f;
    bool stop = false;
    float temp = 0.0f;

    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    void Set_FocusChanged(bool value) { FocusChanged = value; }
    bool Get_FocusChanged() const { return FocusChanged; }
    static float ClampAngle(float angle, float min, float max);
    void dorecoil(float recoil);
};

}  // namespace game
