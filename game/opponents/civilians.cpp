#include "game/opponents/civilians.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "game/session/sound_manager_script.h"

namespace game {

void Civilians::Fields(eng::FieldList& f) {
    rig.Fields(f);
    f("behaviour", behaviour);
    f("WalkSpeed", WalkSpeed).Min(0).Unit("m/s");
    f("RunSpeed", RunSpeed).Min(0).Unit("m/s");
    f("Radius", Radius).Min(0).Unit("m");
    f("DeathSound", DeathSound);
    f("Reached", Reached);
    f("GotRandomPoint", GotRandomPoint);
    f("IsDead", IsDead);
    f("point", point);
    f("PointDrawsPerFrame", PointDrawsPerFrame).Min(1);
    f.Message("Damage", this, &Civilians::Damage);
}

void Civilians::Awake() {
    rig.Gather(object());
}

void Civilians::Update() {
    // A failed search returns zero and leaves GotRandomPoint false, so the civilian makes no move
    // this frame and draws again on the next one.
    if (!GotRandomPoint && !IsDead) point = GetRandomPoint(transform());
    if (point != eng::Vec3(0.0f) && !Reached && !IsDead) Movement(point);
}

eng::Vec3 Civilians::GetRandomPoint(const eng::Transform& origin) {
    if (!rig.agent) return eng::Vec3(0.0f);
    const eng::Vec3 from = origin.position();
    const int draws = PointDrawsPerFrame < 1 ? 1 : PointDrawsPerFrame;
    for (int i = 0; i < draws; ++i) {
        const eng::Vec3 candidate = from + world().rng().InsideUnitSphere() * Radius;
        if (!GetValidPath(*rig.agent, candidate)) continue;
        GotRandomPoint = true;
        // The path was checked to the candidate at its drawn height, but the result keeps origin's
        // height, the same flattening HeadFor applies.
        return {candidate.x, from.y, candidate.z};
    }
    return eng::Vec3(0.0f);
}

bool Civilians::GetValidPath(const eng::NavAgent& agent, eng::Vec3 target) const {
    const auto* navigation = world().GetService<eng::NavigationService>();
    if (navigation == nullptr) return false;
    const auto mask = static_cast<std::uint32_t>(agent.areaMask);
    // A path that gets just part of the way is refused, since the civilian could never come near
    // enough to its end to draw another point.
    return navigation->CalculatePath(transform().position(), target, mask).status ==
           eng::NavPathStatus::Complete;
}

void Civilians::Movement(eng::Vec3 destination) {
    const float distance = glm::length(destination - transform().position());
    rig.HeadFor(destination);
    if (behaviour == Behaviour::MoveRandomly) {
        rig.SetSpeed(WalkSpeed);
        rig.SetMovement(1);
    } else if (behaviour == Behaviour::RunAway) {
        rig.SetSpeed(RunSpeed);
        rig.SetMovement(2);
    }
    // A draw can already lie this near: a point 1.5 m away is within 2 m, so it is dropped in the
    // same call and a new one is drawn next frame.
    if (distance <= kArrivedDistance) {
        rig.SetMovement(0);
        point = eng::Vec3(0.0f);
        GotRandomPoint = false;
    }
}

void Civilians::Die() {
    if (IsDead) return;
    IsDead = true;
    rig.Collapse();
    if (rig.rb) rig.rb->SetConstraints(eng::Freeze::None);
    RagDollToggle(true);
    if (SoundManagerScript::I) SoundManagerScript::I->PlaySoundOnce(DeathSound);
    if (Died.Invoke(*this) == 0)
        eng::LogError("Civilians: " + object().Path() + " died with no GamePlayScript to fail the mission");
}

void Civilians::Damage(bulletinfo hit) {
    rig.TakeHit(*this, hit, "Civilians", IsDead, [this] { Die(); });
}

void Civilians::RagDollToggle(bool on) {
    rig.ToggleRagdoll(on);
}

}  // namespace game
