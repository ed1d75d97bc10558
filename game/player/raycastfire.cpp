#include "game/player/raycastfire.h"

#include "engine/core/field_types.h"

#include <array>
#include <utility>

#include "engine/content/project_settings.h"
#include "engine/content/spawn.h"
#include "engine/core/log.h"
#include "engine/core/problems.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line.h"
#include "game/combat/damage.h"
#include "game/player/slowmobullet.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void raycastfire::Fields(eng::FieldList& f) {
    f("CrossHairImages", CrossHairImages);
    f("OnEnemy", OnEnemy);
    f("OnClearColor", OnClearColor);
    f("EnemyCrossHair", EnemyCrossHair);
    f("crossHair", crossHair);
    f("force", force).Unit("N");
    f("damage", damage).Unit("hit points");
    f("range", range).Min(0, eng::exclusive).Unit("m");
    f("mask", mask);
    f("projectilecount", projectilecount).Min(0);
    f("inaccuracy", inaccuracy).Min(0);
    f("lineprefab", lineprefab);
    f("currentmuzzle", currentmuzzle);
    f("impactnormal", impactnormal);
    f("impactconcrete", impactconcrete);
    f("impactwood", impactwood);
    f("impactblood", impactblood);
    f("impactwater", impactwater);
    f("impactmetal", impactmetal);
    f("impactglass", impactglass);
    f("impactnodecal", impactnodecal);
    f("isAutoFire", isAutoFire);
    f("startFire", startFire);
    f("isFireBtnPressed", isFireBtnPressed);
    f("Position", Position);
    f("slomoBullet", slomoBullet);
}

// The signed mask is reinterpreted bit by bit, so the default -1 becomes 32 set bits and lets the
// ray hit every layer.
bool raycastfire::Cast(const eng::Vec3& direction, float length, eng::RaycastHit& hit) const {
    const auto* physics = world().GetService<eng::PhysicsWorld>();
    if (physics == nullptr) return false;
    return physics->Raycast(eng::Ray{transform().position(), direction}, length, hit,
                            static_cast<std::uint32_t>(mask));
}

// The two offsets are drawn separately, so shots fill a square, not a circle. The result is
// slightly longer than one: with both offsets at 0.1 its length is about 1.01, and each axis
// strays by up to about 5.7 degrees.
eng::Vec3 raycastfire::SpreadDirection(float spread) {
    eng::Rng& rng = world().rng();
    const float a = rng.Range(-spread, spread);
    const float b = rng.Range(-spread, spread);
    const eng::Transform& t = transform();
    return t.forward() + t.up() * a + t.right() * b;
}

void raycastfire::fire() {
    for (int i = 0; i < projectilecount; ++i) firebullet();
}

void raycastfire::firebullet() {
    const eng::Vec3 direction = SpreadDirection(inaccuracy);
    eng::RaycastHit hit;
    if (!Cast(direction, range, hit)) return;
    eng::SceneObject& target = *hit.bodyObject;
    if (target.layer == kShotAbsorbingLayer) return;

    Strike(hit, projectilecount > 1 ? DamageKind::ShotgunPellet : DamageKind::GunRay, damage, direction);
    if (target.CompareTag("Headshot")) Headshot.Invoke();
    if (target.CompareTag("HitBox")) DrawTracer(hit.point);
    if (hit.body != nullptr) hit.body->AddForceAtPosition(force * transform().forward(), hit.point);
    if (target.layer != kNoTracerLayer) DrawTracer(hit.point);
    SpawnImpact(hit);
}

void raycastfire::Strike(const eng::RaycastHit& hit, DamageKind kind, float amount,
                         const eng::Vec3& direction) {
    bulletinfo info;
    info.damage = amount;
    info.HitingOBJ = &object();
    info.kind = kind;
    info.direction = glm::normalize(direction);
    info.point = hit.point;
    DealDamage(*hit.bodyObject, info);
}

bool raycastfire::SpawnSlowMotionBullet(eng::SceneObject& target) {
    if (!Position || !slomoBullet) {
        eng::LogWarning(eng::ProblemLine(
            *this, "no bullet-time spawn point or bullet template; " + target.Path() + " dies at once"));
        return false;
    }
    eng::SceneObject& bullet = eng::Spawn(*slomoBullet, Position->position(), Position->rotation());
    if (auto* flight = bullet.GetComponent<slowmobullet>()) flight->target = &target.transform();
    bullet.transform().LookAt(target.transform().position());
    return true;
}

void raycastfire::DrawTracer(const eng::Vec3& hitPoint) {
    if (!lineprefab) return;
    eng::SceneObject& tracer = eng::Spawn(*lineprefab, transform().position(), transform().rotation());
    if (auto* line = tracer.GetComponent<eng::Line>()) {
        // Without a muzzle the line starts at the camera itself.
        line->SetPosition(0, currentmuzzle ? currentmuzzle->position() : transform().position());
        line->SetPosition(1, hitPoint);
    }
}

// The table holds pointers to the fields, so it reads whatever templates are set at the time of
// the call. Tags must match exactly, including case, and a known tag whose template is unset also
// gives null.
eng::SceneObject* raycastfire::ImpactFor(std::string_view tag) const {
    const std::array<std::pair<std::string_view, const eng::Ref<eng::SceneObject>*>, 10> table{{
        {"Untagged", &impactnormal},
        {"concrete", &impactconcrete},
        {"nodecal", &impactnodecal},
        {"metal", &impactmetal},
        {"wood", &impactwood},
        {"water", &impactwater},
        {"glass", &impactglass},
        {"flesh", &impactblood},
        {"Civilians", &impactblood},
        {"Enemy", &impactblood},
    }};
    for (const auto& [name, impact] : table)
        if (name == tag) return impact->get();
    return nullptr;
}

void raycastfire::SpawnImpact(const eng::RaycastHit& hit) {
    eng::SceneObject& target = *hit.bodyObject;
    eng::SceneObject* impact = ImpactFor(target.tag);
    if (impact == nullptr) return;
    // Turns the effect's up axis onto the surface normal, then spins it at random so that repeated
    // hits don't look identical.
    const eng::Quat onSurface = eng::FromToRotation(eng::Vec3(0.0f, 1.0f, 0.0f), hit.normal);
    eng::SceneObject& copy = eng::Spawn(*impact, hit.point, onSurface);
    copy.transform().Rotate(eng::Vec3(0.0f, static_cast<float>(world().rng().Range(-90, 90)), 0.0f));
    // Parented after it is placed, so the effect moves along with the object it struck.
    copy.transform().SetParent(&target.transform());
}

// Only reports the gap once; OverEnemy copes with it by answering false.
void raycastfire::Awake() {
    if (world().GetService<eng::ProjectSettings>() == nullptr)
        eng::LogWarning(
            eng::ProblemLine(*this, "no project settings on the world; no layer counts as an enemy's"));
}

bool raycastfire::OverEnemy(const eng::SceneObject& object) const {
    const auto* settings = world().GetService<eng::ProjectSettings>();
    if (settings == nullptr) return false;
    return object.layer == settings->LayerIndex("Enemy") ||
           object.layer == settings->LayerIndex("HitBoxLayer");
}

void raycastfire::SetCrossHairColor(const eng::Color& color) {
    for (const auto& image : CrossHairImages)
        if (image) image->color = color;
}

void raycastfire::Update() {
    eng::RaycastHit hit;
    const bool got = Cast(transform().forward(), range, hit);
    // The player's Controls setting switches auto-fire on over the scene's own choice.
    const bool autoFire = isAutoFire || (PlayerPrefManager::I && PlayerPrefManager::I->AutoFire());
    onEnemy = got && OverEnemy(*hit.bodyObject);
    if (!autoFire) {
        startFire = false;
        if (crossHair) crossHair->SetBool("isFire", isFireBtnPressed);
    }
    if (!got) return;
    const bool over = onEnemy;
    if (EnemyCrossHair) EnemyCrossHair->SetActive(over);
    SetCrossHairColor(over ? OnEnemy : OnClearColor);
    if (autoFire) {
        if (crossHair) crossHair->SetBool("isFire", over);
        startFire = over;
    }
}

void raycastfire::fireMelee() {
    const eng::Vec3 direction = SpreadDirection(0.1f);
    eng::RaycastHit hit;
    if (!Cast(direction, kMeleeReach, hit)) return;
    if (hit.body != nullptr) hit.body->AddForceAtPosition(kMeleeForce * transform().forward(), hit.point);
    Strike(hit, DamageKind::Melee, kMeleeDamage, direction);
}

}  // namespace game
