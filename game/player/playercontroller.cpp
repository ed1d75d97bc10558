#include "game/player/playercontroller.h"

#include <cmath>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/math/rounding.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/damage_indicator.h"
#include "game/combat/damage.h"
#include "game/player/playerrotate.h"
#include "game/player/touch_controls.h"
#include "game/player/weaponselector.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"

namespace game {

namespace {
constexpr float kAnimatorStep = 0.1f;     // s: the fixed step the damped "speed" is set with
constexpr float kLandingSoundGap = 0.8f;  // s
}  // namespace

void playercontroller::Fields(eng::FieldList& f) {
    f("respondstoInput", respondstoInput);
    f("mycamera", mycamera).Required();
    f("reference", reference);
    f("jumpHeight", jumpHeight);
    f("jumpinterval", jumpinterval);
    f("nextjump", nextjump);
    f("maxhitpoints", maxhitpoints).Min(0, eng::exclusive).Unit("hit points");
    f("hitpoints", hitpoints);
    f("regen", regen);
    f("healthtext", healthtext);
    f("hurtsounds", hurtsounds);
    f("damageScreen", damageScreen).Required();
    f("gravity", gravity);
    f("speed", speed);
    f("normalspeed", normalspeed).Min(0, eng::exclusive).Unit("m/s");
    f("runspeed", runspeed).Min(0, eng::exclusive).Unit("m/s");
    f("crouchspeed", crouchspeed).Min(0, eng::exclusive).Unit("m/s");
    f("crouchHeight", crouchHeight);
    f("normalHeight", normalHeight);
    f("crouching", crouching);
    f("camerahighposition", camerahighposition);
    f("cameralowposition", cameralowposition);
    f("cameranextposition", cameranextposition);
    f("cameranewpositionY", cameranewpositionY);
    f("cameranewposition", cameranewposition);
    f("dampTime", dampTime);
    f("forward", forward);
    f("right", right);
    f("moveDirection", moveDirection);
    f("targetDirection", targetDirection);
    f("targetVelocity", targetVelocity);
    f("localvelocity", localvelocity);
    f("climbladder", climbladder);
    f("canclimb", canclimb);
    f("ladderposition", ladderposition);
    f("ladderforward", ladderforward);
    f("climbdirection", climbdirection);
    f("climbspeed", climbspeed);
    f("addVector", addVector);
    f("running", running);
    f("canrun", canrun);
    f("canrun2", canrun2);
    f("isRun", isRun);
    f("myAudioSource", myAudioSource).Required();
    f("myAudioSource2", myAudioSource2).Required();
    f("walkloop", walkloop);
    f("runloop", runloop);
    f("crouchloop", crouchloop);
    f("climbloop", climbloop);
    f("jumpclip", jumpclip);
    f("landclip", landclip);
    f("falldamage", falldamage);
    f("airTime", airTime);
    f("falltreshold", falltreshold);
    f("prevGrounded", prevGrounded);
    f("Deadplayer_CAM", Deadplayer_CAM).Required();
    f("Deadplayer_CAM_POS", Deadplayer_CAM_POS).Required();
    f("weaponroot", weaponroot);
    f("head", head);
    f("mask", mask);
    f("nextcheck", nextcheck);
    f("healthBar", healthBar).Required();
    f("insulinTutorial", insulinTutorial);
    f("reloadingTM", reloadingTM);
    f("lowAmmoTM", lowAmmoTM);
    f("crossHair", crossHair).Required();
    f("InCar", InCar);
    f.Message("Damage", this, &playercontroller::Damage);
    f.Message("crouchcheck", this, &playercontroller::crouchcheck);
    f.Message("IsLowAmmo", this, &playercontroller::IsLowAmmo);
    f.Message("IsReloading", this, &playercontroller::IsReloading);
    f.Message("ToSetRun", this, &playercontroller::ToSetRun);
}

void playercontroller::Awake() {
    ReportProblems();
    // The basis gets an object of its own so that Update can turn it to the camera's yaw without
    // turning the player.
    eng::SceneObject& pivot = world().CreateObject(object().name + "Reference", object().scene());
    reference = &pivot.transform();
    if (weaponroot) weaponanimator = weaponroot->object().GetComponent<eng::Animator>();
    if (head) headanimator = head->object().GetComponent<eng::Animator>();
    controller = object().GetComponent<eng::CharacterMover>();
    rotatescript = object().GetComponent<playerrotate>();
    inventory = object().GetComponent<weaponselector>();
    if (!controller)
        eng::LogError("playercontroller on '" + object().Path() + "': no CharacterMover; it can't move");
}

void playercontroller::Start() {
    speed = normalspeed;
    // Left at 0, the camera would sink towards the floor whenever the player starts off the
    // ground, since only grounded frames choose a height.
    cameranextposition = camerahighposition;
}

float playercontroller::SceneTime() const {
    return static_cast<float>(world().clock().timeSinceSceneLoad());
}

void playercontroller::Update() {
    if (!controller) return;
    const float dt = world().clock().deltaTime();
    const TouchControls input(*this);

    // 1. The movement basis follows the camera's yaw only.
    const float yaw = mycamera ? mycamera->eulerAngles().y : transform().eulerAngles().y;
    reference->SetEulerAngles(eng::Vec3(0.0f, yaw, 0.0f));
    forward = reference->forward();
    // This is forward turned a quarter clockwise seen from above: (0, 0, 1) gives (1, 0, 0).
    right = eng::Vec3(forward.z, 0.0f, -forward.x);

    // 2. Sticks; "Run2" is auto-forward.
    const float h = input.AxisRaw("Horizontal");
    float v = input.AxisRaw("Vertical");
    if (input.Held("Run2")) v = 1.0f;

    // 3.
    localvelocity = InCar ? eng::Vec3(0.0f) : transform().InverseTransformDirection(controller->velocity());
    if (crossHair) crossHair->SetBool("isWalk", localvelocity.z > 0.5f);

    const bool grounded = controller->isGrounded();
    // Standing on the floor inside a ladder volume still walks; the climb starts once the feet
    // leave the ground. canclimb keeps the value of the last grounded frame, so a player who left
    // it crouching can't climb.
    if (climbladder && !grounded && canclimb) {
        Climb(v);
    } else {
        Walk(h, v, grounded);
    }

    // 6. Death: the rest of this frame still runs.
    if (hitpoints <= 0.0f && !dead_) Die();

    // 7-9. Camera height for crouching.
    eng::Camera* camera = eng::Camera::Main(world());
    if (camera != nullptr) {
        eng::Transform& view = camera->transform();
        // The camera covers part of the remaining gap each frame: at 0.02 s the factor is 0.08, so
        // a drop from 1.75 to 0.9 m begins with 0.068 m.
        cameranewpositionY = eng::Lerp(view.localPosition.y, cameranextposition, dt * 4.0f);
    }
    for (eng::Animator* animator : {weaponanimator.get(), headanimator.get()}) {
        if (animator == nullptr) continue;
        animator->SetBool("grounded", grounded);
        animator->SetFloat("speed", glm::length(localvelocity), dampTime, kAnimatorStep);
    }
    if (camera != nullptr) {
        eng::Transform& view = camera->transform();
        cameranewposition = eng::Vec3(view.localPosition.x, cameranewpositionY, view.localPosition.z);
        view.localPosition = cameranewposition;
    }

    // 10-12.
    controller->Move(moveDirection * dt);
    const bool groundedNow = controller->isGrounded();
    TakeOffAndLanding(groundedNow);
    prevGrounded = groundedNow;

    // 13. No cap: the last step may end a little above full.
    if (hitpoints < maxhitpoints) hitpoints += regen * dt;
    ShowHealth();
}

void playercontroller::Climb(float v) {
    if (inventory) inventory->hideweapons = true;
    // A fall from the ladder is timed from the moment of leaving it, not from before the climb.
    airTime = 0.0f;
    crouching = false;
    if (MoveRatio() >= 0.1f) {
        PlayMovementLoop(climbloop);
    } else if (myAudioSource) {
        myAudioSource->Stop();
    }
    const eng::Vec3 d = ladderposition - transform().position();
    // Within 5 cm of the anchor the pull stops; a unit vector there could throw the player past it
    // and back.
    addVector = glm::length(d) > 0.05f ? eng::NormalizedOrZero(d) : eng::Vec3(0.0f);
    if (rotatescript) {
        rotatescript->climbing = true;
        rotatescript->ladderforward = ladderforward;
    }
    // Normalizing makes any stick deflection climb at full rate: v of 0.3 or 1 gives 2 m/s with
    // the default climbspeed and no pull, and v of 0 leaves the pull alone.
    moveDirection = (eng::NormalizedOrZero(v * climbdirection) + addVector) * climbspeed;
}

void playercontroller::Walk(float h, float v, bool grounded) {
    const TouchControls input(*this);
    if (inventory) inventory->hideweapons = false;
    if (rotatescript) rotatescript->climbing = false;
    targetVelocity = eng::NormalizedOrZero(h * right + v * forward);
    if (grounded) {
        airTime = 0.0f;
        // Held: crouched while the button is down, standing again once there is room.
        const bool hold = PlayerPrefManager::I && PlayerPrefManager::I->CrouchHold();
        if (hold ? input.Held("Crouch") != crouching : input.Pressed("Crouch")) crouchcheck();
        const float height = crouching ? crouchHeight : normalHeight;
        controller->center = eng::Vec3(0.0f, height * 0.5f, 0.0f);
        controller->height = height;
        canrun = canrun2 = canclimb = !crouching;
        cameranextposition = crouching ? cameralowposition : camerahighposition;

        if (input.Held("Jump") && nextjump < SceneTime()) {
            nextjump = SceneTime() + jumpinterval;
            moveDirection.y = jumpHeight;
            if (myAudioSource && !jumpclip.empty()) {
                myAudioSource->SetLoop(false);
                myAudioSource->SetClip(jumpclip);
                myAudioSource->Play();
            }
            SetOnAnimators("jump", true);
            if (crouching) crouchcheck();
        } else {
            SetOnAnimators("jump", false);
        }
        Footsteps();
    } else {
        airTime += world().clock().deltaTime();
        moveDirection.y -= gravity * world().clock().deltaTime();
        nextjump = SceneTime() + jumpinterval;
        PauseMovement();
    }
    ChooseSpeed();
    if (respondstoInput) {
        targetVelocity *= speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    } else {
        moveDirection.x = moveDirection.z = 0.0f;
    }
}

void playercontroller::ChooseSpeed() {
    const TouchControls input(*this);
    const bool mayRun = canrun && canrun2 && !input.Held("Fire1");
    // Run1 and Run2 count while held; isRun also needs real forward motion above 0.5 m/s, so
    // standing still or backing away doesn't run.
    const bool run = (input.Held("Run1") && mayRun) || (isRun && mayRun && localvelocity.z > 0.5f) ||
                     (input.Held("Run2") && mayRun);
    running = run;
    speed = run ? runspeed : (crouching ? crouchspeed : normalspeed);
}

// With speed at 4 the loop pauses below 0.4 m/s, so a player pushing against a wall makes no
// steps.
void playercontroller::Footsteps() {
    if (!myAudioSource) return;
    if (MoveRatio() < 0.1f) {
        PauseMovement();
        return;
    }
    const std::string& current = myAudioSource->clip();
    std::string wanted = walkloop;
    if (speed == runspeed) {
        wanted = (current == walkloop || current == crouchloop) ? runloop : current;
    } else if (speed == crouchspeed) {
        wanted = (current == walkloop || current == runloop) ? crouchloop : current;
    }
    PlayMovementLoop(wanted);
}

void playercontroller::PlayMovementLoop(const std::string& clip) {
    if (!myAudioSource) return;
    if (myAudioSource->clip() != clip) myAudioSource->SetClip(clip);
    if (!myAudioSource->isPlaying()) {
        myAudioSource->SetLoop(true);
        // A position past 0 means the loop was paused partway, so it resumes there instead of
        // starting over.
        if (myAudioSource->time() > 0.0) {
            myAudioSource->UnPause();
        } else {
            myAudioSource->Play();
        }
    }
}

void playercontroller::PauseMovement() {
    if (myAudioSource) myAudioSource->Pause();
}

void playercontroller::SetOnAnimators(const char* name, bool value) {
    if (weaponanimator) weaponanimator->SetBool(name, value);
    if (headanimator) headanimator->SetBool(name, value);
}

void playercontroller::Die() {
    dead_ = true;
    if (Deadplayer_CAM && Deadplayer_CAM_POS) {
        eng::Spawn(*Deadplayer_CAM, Deadplayer_CAM_POS->position(), Deadplayer_CAM_POS->rotation());
    } else {
        eng::LogError("playercontroller: no dead-player camera to spawn; the death can't fail the mission");
    }
    Died.Invoke();
    object().SetActive(false);
    if (damageScreen) damageScreen->SetTrigger("isDeath");
}

void playercontroller::TakeOffAndLanding(bool grounded) {
    if (prevGrounded && !grounded) {
        if (myAudioSource2 && !jumpclip.empty()) myAudioSource2->PlayOneShot(jumpclip);
    } else if (!prevGrounded && grounded) {
        if (airTime > falltreshold) {
            bulletinfo fall;
            fall.damage = airTime * falldamage * 2.0f;
            fall.HitingOBJ = &object();
            fall.kind = DamageKind::Fall;
            fall.point = transform().position();
            DealDamage(object(), fall);
        }
        if (!MovementPlaying() && SceneTime() > nextcheck && myAudioSource2 && !landclip.empty())
            myAudioSource2->PlayOneShot(landclip);
        nextcheck = SceneTime() + kLandingSoundGap;
    }
}

void playercontroller::ShowHealth() {
    // Shown in tenths: 1000 reads 100 and 456 reads 46.
    if (healthtext) healthtext->text = std::to_string(eng::RoundToInt(hitpoints / 10.0f));
    const float fill = maxhitpoints != 0.0f ? hitpoints / maxhitpoints : 0.0f;
    if (healthBar) healthBar->SetFillAmount(fill);
    PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    // With a maximum of 1000 the hint is due strictly between 300 and 500 hit points, and the flag
    // written at the end keeps it from coming back.
    if (prefs == nullptr || !(fill > 0.3f && fill < 0.5f)) return;
    if (prefs->InsulinTutorial() != 0 || prefs->HaveHealthKit() < 1) return;
    for (const auto& hint : insulinTutorial) SetActiveIfSet(hint, true);
    prefs->SetInsulinTutorial(1);
}

// Toggles the crouch in both directions under the same test, so a ceiling within 2.2 m of the
// origin blocks ducking as well as standing up. Without a physics service nothing blocks it.
void playercontroller::crouchcheck() {
    auto* physics = world().GetService<eng::PhysicsWorld>();
    eng::RaycastHit hit;
    const eng::Ray up{transform().position(), eng::Vec3(0.0f, 1.0f, 0.0f)};
    if (physics != nullptr && physics->Raycast(up, kHeadRoom, hit, static_cast<std::uint32_t>(mask))) return;
    crouching = !crouching;
}

void playercontroller::Damage(bulletinfo info) {
    if (!MovementPlaying() && hitpoints >= 0.0f) {
        auto* indicator = world().GetService<eng::DamageIndicator>();
        if (info.HitingOBJ && indicator != nullptr && !indicator->IsInView(world(), *info.HitingOBJ))
            indicator->CreateIndicator(world(), *info.HitingOBJ);
        if (hurtsounds.size() > 1 && myAudioSource2) {
            const int pick = world().rng().Range(1, static_cast<int>(hurtsounds.size()));
            myAudioSource2->SetPitch(0.9f + 0.1f * world().rng().Value());
            myAudioSource2->PlayOneShot(hurtsounds[static_cast<size_t>(pick)]);
        }
        if (damageScreen) damageScreen->SetTrigger("isHit");
    }
    const bool wasAlive = hitpoints > 0.0f;
    hitpoints -= info.damage;
    VictimHit.Invoke(info, *this, wasAlive && hitpoints <= 0.0f ? HitOutcome::Killed : HitOutcome::Hurt);
}

void playercontroller::IsLowAmmo(bool toSet) {
    SetActiveIfSet(lowAmmoTM, toSet);
}

void playercontroller::IsReloading(bool toSet) {
    if (toSet) {
        SetActiveIfSet(lowAmmoTM, false);
    } else {
        SetActiveIfSet(reloadingTM, false);
    }
}

}  // namespace game
