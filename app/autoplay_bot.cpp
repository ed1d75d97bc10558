#include "app/autoplay_bot.h"

#include <cmath>
#include <limits>

#include "engine/math/numbers.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/mission/characters_holder_script.h"
#include "game/opponents/enemy.h"
#include "game/player/generic_shooter.h"
#include "game/player/slowmobullet.h"

namespace app {

namespace {

constexpr float kChestHeight = 1.2f;     // m above an enemy's feet
constexpr float kFightDistance = 25.0f;  // m: closer than this, with a clear line, the bot stops
constexpr float kOnTarget = 2.0f;        // degrees of aim error at which it fires
constexpr float kWalkCone = 40.0f;       // degrees: it walks only roughly facing its way

float SignedAngle(float degrees) {
    return eng::DeltaAngle(0.0f, degrees);
}

// Yaw (from +Z toward +X) and pitch (positive looks down) of a direction, in degrees.
void Angles(const eng::Vec3& d, float& yaw, float& pitch) {
    yaw = glm::degrees(std::atan2(d.x, d.z));
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    pitch = -glm::degrees(std::atan2(d.y, flat));
}

}  // namespace

float AutoplayBot::AxisGain::Command(float errorDegrees, float lastTurned) {
    // Learn degrees per unit from the last answer, signed, so neither the look sensitivity nor
    // the axis direction has to be known in advance.
    if (std::fabs(lastCommand) > 1e-3f && std::fabs(lastTurned) > 1e-3f) {
        const float measured = lastTurned / lastCommand;
        degreesPerUnit = degreesPerUnit == 0 ? measured : 0.7f * degreesPerUnit + 0.3f * measured;
    }
    float command = 0;
    if (std::fabs(errorDegrees) < 0.2f) {
        command = 0;
    } else if (degreesPerUnit == 0) {
        command = errorDegrees > 0 ? 0.05f : -0.05f;  // a small probe to learn the gain
    } else {
        command = eng::Clamp(0.5f * errorDegrees / degreesPerUnit, -2.0f, 2.0f);
    }
    lastCommand = command;
    return command;
}

void AutoplayBot::LetGo() {
    input_.SetAxis("Vertical", 0);
    input_.SetAxis("Horizontal", 0);
    input_.SetAxis("Mouse X", 0);
    input_.SetAxis("Mouse Y", 0);
    if (firing_) input_.Release("Fire1");
    firing_ = false;
    haveLook_ = false;
    yawGain_.lastCommand = 0;
    pitchGain_.lastCommand = 0;
}

bool AutoplayBot::InSight(const eng::Vec3& eye, const eng::SceneObject& enemy) const {
    const auto* physics = world_.GetService<eng::PhysicsWorld>();
    if (physics == nullptr) return false;
    const eng::Vec3 chest = enemy.transform().position() + eng::Vec3(0, kChestHeight, 0);
    eng::RaycastHit hit;
    if (!physics->Raycast(eng::Ray{eye, chest - eye}, eng::Distance(eye, chest) + 1.0f, hit)) return false;
    return hit.object->transform().IsChildOf(enemy.transform());
}

void AutoplayBot::Look(const Aim& aim) {
    const eng::Camera* camera = eng::Camera::Main(world_);
    float yaw = 0, pitch = 0;
    Angles(camera->transform().forward(), yaw, pitch);
    const float turnedYaw = haveLook_ ? SignedAngle(yaw - lastYaw_) : 0.0f;
    const float turnedPitch = haveLook_ ? SignedAngle(pitch - lastPitch_) : 0.0f;
    lastYaw_ = yaw;
    lastPitch_ = pitch;
    haveLook_ = true;
    input_.SetAxis("Mouse X", yawGain_.Command(aim.yaw, turnedYaw));
    input_.SetAxis("Mouse Y", pitchGain_.Command(aim.pitch, turnedPitch));
}

void AutoplayBot::Walk(const eng::Vec3& from, float yawError) {
    input_.SetAxis("Vertical", std::fabs(yawError) < kWalkCone ? 1.0f : 0.0f);
    // A wall or a kerb that the path doesn't know about: hop.
    stuckFrames_ = eng::Distance(from, lastPosition_) < 0.01f ? stuckFrames_ + 1 : 0;
    lastPosition_ = from;
    if (stuckFrames_ > 60) {
        input_.Tap("Jump");
        stuckFrames_ = 0;
    }
}

void AutoplayBot::Think() {
    const auto* holder = game::CharactersHolderScript::I.get();
    const eng::Camera* camera = eng::Camera::Main(world_);
    const bool inControl = holder != nullptr && holder->PlayerParent &&
                           holder->PlayerParent->activeInHierarchy() && holder->Player && camera != nullptr &&
                           !game::slowmobullet::lstbult;
    if (!inControl) {
        LetGo();
        return;
    }
    const eng::Vec3 eye = camera->transform().position();
    const eng::Vec3 feet = holder->Player->transform().position();

    const game::Enemy* target = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const game::Enemy* enemy : world_.FindObjectsOfType<game::Enemy>()) {
        if (enemy->IsDead) continue;
        const float d = eng::Distance(feet, enemy->transform().position());
        if (d < nearest) {
            nearest = d;
            target = enemy;
        }
    }
    if (target == nullptr) {
        LetGo();
        return;
    }

    float yaw = 0, pitch = 0;
    Angles(camera->transform().forward(), yaw, pitch);
    const bool sight = InSight(eye, target->object());
    eng::Vec3 lookAt = target->transform().position() + eng::Vec3(0, kChestHeight, 0);
    if (!sight) {
        // Toward the next turn of the path, at eye height.
        const auto* navigation = world_.GetService<eng::NavigationService>();
        if (navigation != nullptr) {
            const eng::NavPath path = navigation->CalculatePath(feet, target->transform().position());
            for (const eng::Vec3& corner : path.corners) {
                if (eng::Distance(corner, feet) > 0.6f) {
                    lookAt = corner + eng::Vec3(0, eye.y - feet.y, 0);
                    break;
                }
            }
        }
    }
    float wantedYaw = 0, wantedPitch = 0;
    Angles(lookAt - eye, wantedYaw, wantedPitch);
    const Aim aim{SignedAngle(wantedYaw - yaw),
                  sight ? SignedAngle(wantedPitch - pitch) : SignedAngle(-pitch)};
    Look(aim);

    if (!sight || nearest > kFightDistance) {
        Walk(feet, aim.yaw);
    } else {
        input_.SetAxis("Vertical", 0);
        stuckFrames_ = 0;
    }

    const bool onTarget = sight && std::fabs(aim.yaw) < kOnTarget && std::fabs(aim.pitch) < kOnTarget;
    if (onTarget != firing_) {
        if (onTarget)
            input_.Hold("Fire1");
        else
            input_.Release("Fire1");
        firing_ = onTarget;
    }
    // Between fights, top the clip up.
    if (!sight) {
        const auto* gun = world_.FindObjectOfType<game::genericShooter>();
        if (gun != nullptr && gun->currentammo < gun->clipSize / 2 && !gun->isreloading &&
            --reloadWait_ <= 0) {
            input_.Tap("Reload");
            reloadWait_ = 30;  // frames: a tap takes two, the reload clip starts on the next
        }
    }
}

}  // namespace app
