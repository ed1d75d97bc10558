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
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/slowmobullet.h"

namespace app {

namespace {

constexpr float kChestHeight = 1.2f;     // m above a person's feet
constexpr float kFightDistance = 25.0f;  // m: closer than this, with a clear line, the bot stops
constexpr float kOnTarget = 2.0f;        // degrees of aim error at which it fires
constexpr float kBodyClearance = 1.0f;   // m a passer-by's middle must stay clear of the line of fire
// frames it keeps its eyes where an enemy went out of sight (a corner, a passing car), rather
// than swinging round to the path and back each time it peeks out again
constexpr int kKeepWatching = 90;
constexpr int kClearTheLine = 20;  // frames it keeps stepping once the line of fire is clear
// s ahead of a moving target: the view eases toward where it is told (a fraction a frame), so
// aimed at the target itself it would trail behind it.
constexpr float kLeadTime = 0.16f;
constexpr float kHiddenPenalty = 30.0f;  // m: an enemy out of sight counts as this much farther
constexpr float kStickiness = 5.0f;      // m: the enemy it follows counts as this much nearer
constexpr float kProgress = 0.5f;        // m closer to its goal that count as getting somewhere
constexpr int kHopAfter = 60;            // frames without progress before a hop
constexpr int kStepAsideAfter = 120;     // frames without progress (2 s) before it backs off and steps aside
constexpr int kStepAsideFrames = 45;
constexpr int kBackOffFrames = 20;    // of those, the first ones back away from what stopped it
constexpr int kBlockedSideways = 20;  // frames without moving sideways: a wall, try the other side

float SignedAngle(float degrees) {
    return eng::DeltaAngle(0.0f, degrees);
}

// Yaw (from +Z toward +X) and pitch (positive looks down) of a direction, in degrees.
void Angles(const eng::Vec3& d, float& yaw, float& pitch) {
    yaw = glm::degrees(std::atan2(d.x, d.z));
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    pitch = -glm::degrees(std::atan2(d.y, flat));
}

eng::Vec3 Chest(const eng::Component& person) {
    return person.transform().position() + eng::Vec3(0, kChestHeight, 0);
}

bool Standing(const game::Enemy& enemy) {
    return !enemy.IsDead && enemy.object().activeInHierarchy();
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
    Fire(false);
    asideFrames_ = backFrames_ = clearingFrames_ = 0;
    moving_ = false;
}

void AutoplayBot::Fire(bool on) {
    if (on == firing_) return;
    if (on)
        input_.Hold("Fire1");
    else
        input_.Release("Fire1");
    firing_ = on;
}

// What the gun's own ray would meet first on the way to the enemy's chest.
bool AutoplayBot::InSight(const eng::Vec3& eye, const game::Enemy& enemy,
                          const game::raycastfire& gun) const {
    const auto* physics = world_.GetService<eng::PhysicsWorld>();
    if (physics == nullptr) return false;
    const eng::Vec3 chest = Chest(enemy);
    eng::RaycastHit hit;
    if (!physics->Raycast(eng::Ray{eye, chest - eye}, eng::Distance(eye, chest) + 1.0f, hit,
                          static_cast<std::uint32_t>(gun.mask)))
        return false;
    return hit.object->transform().IsChildOf(enemy.transform());
}

// The nearest enemy standing, those in plain view first; the one followed so far keeps a little
// preference, so two at the same distance don't pull the aim to and fro.
game::Enemy* AutoplayBot::ChooseTarget(const eng::Vec3& eye, const eng::Vec3& feet,
                                       const game::raycastfire& gun, bool& inSight) const {
    game::Enemy* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (game::Enemy* enemy : world_.ObjectsOfType<game::Enemy>(true)) {
        if (!Standing(*enemy)) continue;
        // The one it follows still counts as seen for a moment after it ducked out of sight.
        const bool seen = InSight(eye, *enemy, gun);
        const bool watched = seen || (tracked_ == enemy && sinceSeen_ < kKeepWatching);
        float score = eng::Distance(feet, enemy->transform().position()) + (watched ? 0.0f : kHiddenPenalty);
        if (tracked_ == enemy) score -= kStickiness;
        if (score < bestScore) {
            bestScore = score;
            best = enemy;
            inSight = seen;
        }
    }
    return best;
}

// Where to aim so that the eased view sits on the target: its chest, ahead by its speed.
eng::Vec3 AutoplayBot::Lead(game::Enemy& target) {
    const eng::Vec3 at = target.transform().position();
    const float dt = world_.clock().deltaTime();
    if (tracked_ != &target) {
        tracked_ = &target;
        trackedVelocity_ = eng::Vec3(0.0f);
        sinceSeen_ = kKeepWatching;
    } else if (dt > 0.0f) {
        trackedVelocity_ = eng::Lerp(trackedVelocity_, (at - trackedAt_) / dt, 0.3f);
    }
    trackedAt_ = at;
    return Chest(target) + trackedVelocity_ * kLeadTime;
}

// Toward the next turn of the path, at eye height.
eng::Vec3 AutoplayBot::PathTurn(const eng::Vec3& feet, const eng::Vec3& eye, const eng::Vec3& goal) const {
    const auto* navigation = world_.GetService<eng::NavigationService>();
    if (navigation != nullptr) {
        const eng::NavPath path = navigation->CalculatePath(feet, goal);
        for (const eng::Vec3& corner : path.corners)
            if (eng::Distance(corner, feet) > 0.6f) return corner + eng::Vec3(0, eye.y - feet.y, 0);
    }
    return goal + eng::Vec3(0, eye.y - feet.y, 0);
}

// Anyone who must not be shot, anywhere the shot may go: along the view to the gun's full
// range (a miss flies on past the target), widened by the gun's spread. Only someone wholly
// behind a wall is safe: a lamp post hides a chest but not the shoulders.
bool AutoplayBot::BystanderInLineOfFire(const eng::Vec3& eye, const game::raycastfire& gun) const {
    const eng::Vec3 along = gun.transform().forward();
    const float spread = gun.inaccuracy * std::sqrt(2.0f);
    for (const game::Civilians* civilian : world_.ObjectsOfType<game::Civilians>(true)) {
        if (civilian->IsDead || !civilian->object().activeInHierarchy()) continue;
        const eng::Vec3 chest = Chest(*civilian);
        const float t = glm::dot(chest - eye, along);
        if (t < 0.0f || t > gun.range + kBodyClearance) continue;
        if (glm::length(chest - (eye + along * t)) > kBodyClearance + spread * t) continue;
        if (!BehindAWall(eye, *civilian, gun)) return true;
    }
    return false;
}

bool AutoplayBot::BehindAWall(const eng::Vec3& eye, const game::Civilians& civilian,
                              const game::raycastfire& gun) const {
    const auto* physics = world_.GetService<eng::PhysicsWorld>();
    if (physics == nullptr) return false;
    const eng::Vec3 chest = Chest(civilian);
    const eng::Vec3 side = eng::NormalizedOrZero(glm::cross(chest - eye, eng::Vec3(0, 1, 0))) * 0.35f;
    const eng::Vec3 up(0, 0.5f, 0);
    for (const eng::Vec3& part : {chest, chest + up, chest - up, chest + side, chest - side}) {
        eng::RaycastHit hit;
        if (!physics->Raycast(eng::Ray{eye, part - eye}, eng::Distance(eye, part), hit,
                              static_cast<std::uint32_t>(gun.mask)))
            return false;
        // A body in front stops only the shots that hit it.
        const eng::SceneObject& first = *hit.object;
        if (first.GetComponentInParent<game::Civilians>() != nullptr ||
            first.GetComponentInParent<game::Enemy>() != nullptr)
            return false;
    }
    return true;
}

void AutoplayBot::Look(const Aim& aim) {
    input_.SetAxis("Mouse X", LookCommand(aim.yaw));
    input_.SetAxis("Mouse Y", -LookCommand(aim.pitch));  // up is positive
}

// Toward a point whatever the view faces: the sticks walk forward, back and sideways alike.
// A wall, a kerb or a corner that the path doesn't know about shows as no progress toward the
// goal (it may slide along a wall without getting anywhere): a hop, then it backs off and steps
// aside.
void AutoplayBot::Walk(const eng::Vec3& from, const eng::Vec3& toward, const eng::Vec3& goal, float viewYaw) {
    float wayYaw = 0, unused = 0;
    Angles(toward - from, wayYaw, unused);
    const float way = glm::radians(SignedAngle(wayYaw - viewYaw));
    Move(std::cos(way), std::sin(way));
    const float left = eng::Distance(from, goal);
    if (left < closest_ - kProgress) {
        closest_ = left;
        noProgressFrames_ = 0;
    } else if (++noProgressFrames_ == kHopAfter) {
        input_.Tap("Jump");
    } else if (noProgressFrames_ >= kStepAsideAfter) {
        StartSteppingAside();
    }
}

void AutoplayBot::StartSteppingAside() {
    noProgressFrames_ = 0;
    closest_ = std::numeric_limits<float>::max();
    asideFrames_ = kStepAsideFrames;
    backFrames_ = kBackOffFrames;
}

// Sideways (after backing off, when it was stuck), the other way when a wall stops it.
void AutoplayBot::StepAside() {
    if (stuckFrames_ >= kBlockedSideways) {
        stuckFrames_ = 0;
        asideSide_ = -asideSide_;
    }
    Move(backFrames_-- > 0 ? -1.0f : 0.0f, static_cast<float>(asideSide_));
    if (asideFrames_ > 0 && --asideFrames_ == 0) asideSide_ = -asideSide_;
}

void AutoplayBot::Move(float forward, float sideways) {
    input_.SetAxis("Vertical", forward);
    input_.SetAxis("Horizontal", sideways);
    moving_ = forward != 0.0f || sideways != 0.0f;
}

// Between fights, top the clip up.
void AutoplayBot::TopUpBetweenFights() {
    const auto* holder = game::CharactersHolderScript::I.get();
    const auto* gun =
        holder != nullptr ? holder->Player->GetComponentInChildren<game::genericShooter>() : nullptr;
    if (gun != nullptr && gun->currentammo < gun->clipSize / 2 && !gun->isreloading && --reloadWait_ <= 0) {
        input_.Tap("Reload");
        reloadWait_ = 30;  // frames: a tap takes two, the reload clip starts on the next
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
    const auto* gun = inControl ? holder->Player->GetComponentInChildren<game::raycastfire>() : nullptr;
    if (gun == nullptr) {
        LetGo();
        return;
    }
    const eng::Vec3 eye = gun->transform().position();
    const eng::Vec3 feet = holder->Player->transform().position();
    // A hop against a wall can land on a ladder, which puts the gun away and holds the view:
    // down again, then away from it.
    const bool gunInHand = gun->object().GetComponentInChildren<game::genericShooter>() != nullptr;
    if (!gunInHand && holder->Player->GetComponent<game::playercontroller>()->climbladder) {
        LetGo();
        input_.SetAxis("Vertical", -1.0f);
        offLadder_ = true;
        return;
    }
    if (offLadder_) {
        offLadder_ = false;
        StartSteppingAside();
    }

    bool sight = false;
    game::Enemy* target = ChooseTarget(eye, feet, *gun, sight);
    if (target == nullptr) {
        LetGo();
        tracked_.Reset();
        return;
    }
    if (tracked_ != target) closest_ = std::numeric_limits<float>::max();
    const eng::Vec3 aimPoint = Lead(*target);
    float yaw = 0, pitch = 0;
    Angles(gun->transform().forward(), yaw, pitch);
    sinceSeen_ = sight ? 0 : sinceSeen_ + 1;
    const bool watching = sinceSeen_ < kKeepWatching;
    const eng::Vec3 way = PathTurn(feet, eye, target->transform().position());
    const eng::Vec3 lookAt = watching ? aimPoint : way;
    float wantedYaw = 0, wantedPitch = 0;
    Angles(lookAt - eye, wantedYaw, wantedPitch);
    const Aim aim{SignedAngle(wantedYaw - yaw),
                  watching ? SignedAngle(wantedPitch - pitch) : SignedAngle(-pitch)};
    Look(aim);

    const float distance = eng::Distance(feet, target->transform().position());
    const bool aimed =
        sight && distance < gun->range && std::fabs(aim.yaw) < kOnTarget && std::fabs(aim.pitch) < kOnTarget;
    const bool lineClear = !aimed || !BystanderInLineOfFire(eye, *gun);
    // Nobody in the way may stay there a while: it keeps stepping until the line has been clear
    // for a moment.
    if (!lineClear) clearingFrames_ = kClearTheLine;
    stuckFrames_ = moving_ && eng::Distance(feet, lastPosition_) < 0.01f ? stuckFrames_ + 1 : 0;
    lastPosition_ = feet;
    if (asideFrames_ > 0 || clearingFrames_ > 0) {
        if (clearingFrames_ > 0) --clearingFrames_;
        StepAside();
    } else if (!sight || distance > kFightDistance) {
        Walk(feet, way, target->transform().position(), yaw);
    } else {
        Move(0, 0);
    }
    Fire(aimed && lineClear);
    if (!sight) TopUpBetweenFights();
}

}  // namespace app
