#include "app/autoplay_bot.h"

#include <cmath>
#include <limits>

#include "engine/math/numbers.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_world.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/game_play_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/player/generic_shooter.h"
#include "game/player/raycastfire.h"
#include "game/player/slowmobullet.h"

namespace app {

namespace {

constexpr float kChestHeight = 1.2f;         // m above an enemy's feet
constexpr float kFightDistance = 25.0f;      // m: closer than this, with a clear line, the bot stops
constexpr float kOnTarget = 2.0f;            // degrees of aim error at which it fires
constexpr float kBystanderClearance = 2.0f;  // m a civilian must stay clear of the line of fire
constexpr float kWalkCone = 40.0f;           // degrees: it walks only roughly facing its way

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

float AutoplayBot::LookCommand(float errorDegrees) const {
    // The view eases toward where the look axes point it, so a fraction of the error each frame
    // turns it smoothly without overshooting.
    constexpr float kFraction = 0.12f;
    constexpr float kMaxDegrees = 20.0f;  // per frame
    const float degrees = eng::Clamp(kFraction * errorDegrees, -kMaxDegrees, kMaxDegrees);
    return degrees / sensitivity_;
}

void AutoplayBot::LetGo() {
    input_.SetAxis("Vertical", 0);
    input_.SetAxis("Horizontal", 0);
    input_.SetAxis("Mouse X", 0);
    input_.SetAxis("Mouse Y", 0);
    if (firing_) input_.Release("Fire1");
    firing_ = false;
}

bool AutoplayBot::InSight(const eng::Vec3& eye, const eng::SceneObject& enemy) const {
    const auto* physics = world_.GetService<eng::PhysicsWorld>();
    if (physics == nullptr) return false;
    const eng::Vec3 chest = enemy.transform().position() + eng::Vec3(0, kChestHeight, 0);
    eng::RaycastHit hit;
    if (!physics->Raycast(eng::Ray{eye, chest - eye}, eng::Distance(eye, chest) + 1.0f, hit)) return false;
    return hit.object->transform().IsChildOf(enemy.transform());
}

// A player holds fire while someone who must not be shot walks near the line of fire: the
// spread would find them.
bool AutoplayBot::BystanderInTheWay(const eng::Vec3& eye, const eng::Vec3& aimPoint) const {
    const eng::Vec3 line = aimPoint - eye;
    const float length = glm::length(line);
    if (length < 1e-3f) return false;
    const eng::Vec3 along = line / length;
    for (const game::Civilians* civilian : world_.FindObjectsOfType<game::Civilians>()) {
        if (civilian->IsDead) continue;
        const eng::Vec3 chest = civilian->transform().position() + eng::Vec3(0, kChestHeight, 0);
        const float t = glm::dot(chest - eye, along);
        if (t < 0.0f || t > length + kBystanderClearance) continue;
        if (glm::length(chest - (eye + along * t)) < kBystanderClearance) return true;
    }
    return false;
}

void AutoplayBot::Look(const Aim& aim) {
    input_.SetAxis("Mouse X", LookCommand(aim.yaw));
    input_.SetAxis("Mouse Y", -LookCommand(aim.pitch));  // up is positive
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
    const auto* mission = game::GamePlayScript::I.get();
    // Control comes after the intro, and goes with bullet time and once the run has its result.
    const bool inControl = holder != nullptr && holder->PlayerParent &&
                           holder->PlayerParent->activeInHierarchy() && holder->Player &&
                           !game::slowmobullet::lstbult && mission != nullptr &&
                           mission->result() == game::RunResult::None;
    // The eye is the player's look camera, the one that shoots (other cameras may be tagged main).
    const auto* camera = inControl ? holder->Player->GetComponentInChildren<game::raycastfire>() : nullptr;
    if (camera == nullptr) {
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

    const bool onTarget = sight && std::fabs(aim.yaw) < kOnTarget && std::fabs(aim.pitch) < kOnTarget &&
                          !BystanderInTheWay(eye, lookAt);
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
