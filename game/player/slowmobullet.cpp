#include "game/player/slowmobullet.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/session/sound_manager_script.h"

namespace game {

void slowmobullet::Fields(eng::FieldList& f) {
    f("speed", speed).Min(0, eng::exclusive).Unit("m/s");
    f("target", target);
    f("startin", startin);
    f("Startout", Startout);
    f("audio", audio);
    f("BulletCamera", BulletCamera);
    f("once", once);
}

void slowmobullet::PlayOn(const std::string& clip) {
    if (!audio) return;
    audio->SetClip(clip);
    audio->Play();
}

void slowmobullet::Awake() {
    lstbult = true;
    PlayOn(startin);
    FlightStarted.Invoke();
    world().clock().SetTimeScale(kSlowest);
    Run(fastMove());
}

eng::Sequence slowmobullet::fastMove() {
    // Waits in real time because the clock is almost stopped: two game seconds at a scale of 0.001
    // would take 2000 real ones.
    co_await eng::WaitRealtime(kCruiseAfter);
    world().clock().SetTimeScale(kCruise);
}

void slowmobullet::Update() {
    eng::Transform* at = target.get();
    if (at == nullptr) {
        TargetLost();
        return;
    }
    // Remembered each frame, because once the target is gone TargetLost can no longer ask what it
    // was.
    carriesKill_ = at->object().GetComponentInParent<Enemy>() != nullptr;
    const eng::Vec3 goal = at->position();
    transform().SetPosition(
        eng::MoveTowards(transform().position(), goal, speed * world().clock().deltaTime()));
    const float distance = eng::Distance(transform().position(), goal);
    eng::Clock& clock = world().clock();
    // Order matters, as the nearer test overrides this one: at 2.2 m the scale is 0.001, at 1.5 m
    // it ends up 0.01. At 100 m/s that is 0.1 and then 1 m per real second.
    if (distance < kSlowDownDistance) clock.SetTimeScale(kSlowest);
    if (distance < kNearDistance) {
        clock.SetTimeScale(kNear);
        if (!once) {
            once = true;
            PlayOn(Startout);
        }
    }
    if (distance < kArrivalDistance) Arrive(*at);
}

void slowmobullet::Arrive(eng::Transform& at) {
    if (auto* civilian = at.object().GetComponentInParent<Civilians>()) civilian->Die();
    if (auto* enemy = at.object().GetComponentInParent<Enemy>()) enemy->Die();
    world().clock().SetTimeScale(1.0f);
    lstbult = false;
    if (SoundManagerScript::I) SoundManagerScript::I->TriggerKillSFX();
    if (BulletCamera) BulletCamera->SetTarget(at);
    world().Destroy(&object());
}

// The Part's flight ends frozen without a result when its target goes first; the HUD comes back
// and an enemy's kill is still reported, so the run always reaches its result.
void slowmobullet::TargetLost() {
    lstbult = false;
    world().clock().SetTimeScale(1.0f);
    FlightLost.Invoke(carriesKill_);
    world().Destroy(&object());
}

bool slowmobullet::InFlightAt(const eng::World& world, const eng::Transform& victim) {
    for (const slowmobullet* bullet : world.ObjectsOfType<slowmobullet>())
        if (bullet->target && bullet->target->IsChildOf(victim)) return true;
    return false;
}

}  // namespace game
