#include "game/player/generic_shooter.h"

#include "engine/core/field_types.h"

#include "engine/content/spawn.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/numbers.h"
#include "engine/math/rotation.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_emitter.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"

namespace game {

namespace {

// What the controls ask for this frame.
struct Controls {
    bool fire = false;     // "Fire1" held or its axis above 0.1
    bool aimHeld = false;  // "Aim" held
    bool aimAxis = false;  // "Aim" axis above 0.1
    bool reload = false;   // "Reload" held
    bool grenade = false;  // "ThrowGrenade" released this frame
    bool melee = false;    // "Melee" released this frame
};

// Without an input service every control stays false, so nothing is asked for. Fire and aim come
// from the touch set, the rest from the virtual one.
Controls ReadControls(const eng::World& world) {
    Controls c;
    const eng::Input* input = world.GetService<eng::Input>();
    if (input == nullptr) return c;
    const eng::InputSet& touch = input->TouchControls();
    const eng::InputSet& buttons = input->VirtualInput();
    c.fire = touch.GetButton("Fire1") || touch.GetAxis("Fire1") > 0.1f;
    c.aimHeld = touch.GetButton("Aim");
    c.aimAxis = touch.GetAxis("Aim") > 0.1f;
    c.reload = buttons.GetButton("Reload");
    // Grenade and melee act on release, so one press gives one action however long it is held.
    c.grenade = buttons.GetButtonUp("ThrowGrenade");
    c.melee = buttons.GetButtonUp("Melee");
    return c;
}

// Ready, reload and empty sounds play once at full volume, replacing what the player had.
void PlayOnce(eng::AudioPlayer& player, const std::string& clip) {
    player.SetClip(clip);
    player.SetLoop(false);
    player.SetVolume(1.0f);
    player.Play();
}

}  // namespace

void genericShooter::Fields(eng::FieldList& f) {
    f("NormalPos", NormalPos);
    f("AimPos", AimPos);
    f("retractPos", retractPos);
    f("runposition", runposition);
    f("runXrotation", runXrotation).Unit("deg");
    f("runYrotation", runYrotation).Unit("deg");
    f("wantedrotation", wantedrotation);
    f("speed", speed).Min(0).Unit("m/s");
    f("ISSniper", ISSniper);
    f("Scope", Scope);
    f("aimFOV", aimFOV).Min(0, eng::exclusive).Max(180, eng::exclusive).Unit("deg");
    f("normalFOV", normalFOV).Min(0, eng::exclusive).Max(180, eng::exclusive).Unit("deg");
    f("weaponaimFOV", weaponaimFOV).Min(0, eng::exclusive).Max(180, eng::exclusive).Unit("deg");
    f("weaponnormalFOV", weaponnormalFOV).Min(0, eng::exclusive).Max(180, eng::exclusive).Unit("deg");
    f("nextField", nextField);
    f("weaponnextfield", weaponnextfield);
    f("myAudioSource", myAudioSource).Required();
    f("fireAudioSource", fireAudioSource).Required();
    f("emptySound", emptySound);
    f("fireSound", fireSound);
    f("readySound", readySound);
    f("reloadSound", reloadSound);
    f("projectilecount", projectilecount).Min(1);
    f("inaccuracy", inaccuracy).Min(0);
    f("spreadNormal", spreadNormal).Min(0);
    f("spreadAim", spreadAim).Min(0);
    f("force", force).Unit("N");
    f("damage", damage);
    f("range", range).Min(0, eng::exclusive).Unit("m");
    f("recoil", recoil);
    f("recoilAim", recoilAim);
    f("recoilNormal", recoilNormal);
    f("isDemRun", isDemRun);
    f("fireAnim", fireAnim).Required();
    f("reloadAnim", reloadAnim).Required();
    f("readyAnim", readyAnim).Required();
    // Optional: with an empty name UpdatePose uses runposition and the run angles instead of a
    // clip.
    f("runAnim", runAnim);
    f("idleAnim", idleAnim).Required();
    f("hideAnim", hideAnim).Required();
    f("fireAnimSpeed", fireAnimSpeed).Min(0, eng::exclusive);
    f("shell", shell).Required();
    f("shellPos", shellPos).Required();
    f("shellejectdelay", shellejectdelay).Min(0).Unit("s");
    f("ammobag", ammobag).Min(0);
    f("currentammo", currentammo);
    f("clipSize", clipSize);
    f("muzzle", muzzle).Required();
    f("muzzlesmoke", muzzlesmoke).Required();
    f("clipShell", clipShell);
    f("weaponcamera", weaponcamera);
    f("recoilCamera", recoilCamera);
    f("canaim", canaim);
    f("canfire", canfire);
    f("canreload", canreload);
    f("retract", retract);
    f("isreloading", isreloading);
    f("grenadethrower", grenadethrower);
    f("meleeweapon", meleeweapon);
    f("IsMeleWeaponActive", IsMeleWeaponActive);
    f("rayfirer", rayfirer);
    f("player", player);
    f("weaponfirer", weaponfirer);
    f("rFire", rFire);
    f("playercontrol", playercontrol);
    f("inventory", inventory);
    f("cameracontroller", cameracontroller);
    f("myanimation", myanimation);
    f("multiplier", multiplier);
    f("head", head);
    f("isOnceReloadVO", isOnceReloadVO);
    f.Message("doNormal", this, &genericShooter::doNormal);
    f.Message("doRetract", this, &genericShooter::doRetract);
    f.Message("pickAmmo", this, &genericShooter::pickAmmo);
}

void genericShooter::Awake() {
    if (rayfirer) weaponfirer = rayfirer->object().GetComponent<raycastfire>();
    if (player) {
        playercontrol = player->object().GetComponent<playercontroller>();
        inventory = player->object().GetComponent<weaponselector>();
    }
    myanimation = object().GetComponent<eng::ClipPlayer>();
    if (recoilCamera) cameracontroller = recoilCamera->object().GetComponent<camerarotate>();
    rFire = world().FindObjectOfType<raycastfire>(true);
}

void genericShooter::OnEnable() {
    reload();
    isreloading = false;
    // The raycastfire holds this gun's smoke point while the gun is enabled; OnDisable clears it.
    if (weaponfirer) weaponfirer->Position = muzzlesmoke;
    inventory = weaponselector::Live(world());
    if (NormalPos) transform().localPosition = NormalPos->localPosition;
}

// Another gun may have fired since this one was drawn: only this gun's own spawn point goes.
void genericShooter::OnDisable() {
    if (weaponfirer && weaponfirer->Position == muzzlesmoke) weaponfirer->Position.Reset();
    ScopeSet(false);
}

void genericShooter::Start() {
    // The rounds the gun starts with define a full clip, so a clipSize set in content is
    // overwritten.
    clipSize = currentammo;
    // The first Update eases the cameras before UpdatePose picks a target, so both targets need a
    // value here.
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (myanimation) myanimation->Stop();
    onstart();
}

void genericShooter::onstart() {
    myAudioSource->Stop();
    fireAudioSource->Stop();
    if (!weaponfirer) weaponfirer = rayfirer->object().GetComponent<raycastfire>();
    raycastfire& firer = *weaponfirer;
    // Update refreshes only inaccuracy; the other values reach the firer here, so a change to
    // damage or range takes effect at the next onstart.
    firer.inaccuracy = inaccuracy;
    firer.damage = damage;
    firer.range = range;
    firer.force = force;
    firer.projectilecount = projectilecount;
    if (!inventory) {
        inventory = player->object().GetComponent<weaponselector>();
        inventory->InitCurrentWeaponAmmo(ammobag);
    }
    inventory->showAIM(false);
    myanimation->Stop();
    if (isreloading) {
        SetFiring(false);
        reload();
        return;
    }
    if (clipShell) clipShell->object().SetActive(true);
    PlayOnce(*myAudioSource, readySound);
    myanimation->Play(readyAnim);
    canaim = true;
    canfire = true;
    inventory->showAIM(true);
}

void genericShooter::Update() {
    const Controls c = ReadControls(world());
    const float dt = world().clock().deltaTime();
    const float step = speed * dt;

    if (c.reload && currentammo != clipSize && ammobag >= 1) reload();

    weaponfirer->inaccuracy = inaccuracy;
    if (eng::Camera* main = eng::Camera::Main(world()))
        main->fieldOfView = eng::Lerp(main->fieldOfView, nextField, 2.0f * dt);
    if (weaponcamera)
        weaponcamera->fieldOfView = eng::Lerp(weaponcamera->fieldOfView, weaponnextfield, 2.0f * dt);

    inventory->currentammo = currentammo;

    const double now = world().clock().timeSinceSceneLoad();
    // The time of the last throw is kept in the inventory, not the gun, so the one-second gap also
    // holds after a switch.
    if (c.grenade && !ClipPlaying() && now > inventory->lastGrenade + 1.0) {
        inventory->lastGrenade = static_cast<float>(now);
        Run(setThrowGrenade());
    }
    if (c.melee && !ClipPlaying()) Run(setMelee());

    const bool running = playercontrol->running;
    const bool autoFire = AutoFireOnTarget();
    UpdatePose(running, c.fire, c.aimHeld, c.aimAxis, step);

    multiplier = c.fire ? 10.0f : 3.0f;
    if (running && !autoFire && !c.fire)
        transform().localRotation =
            eng::Lerp(transform().localRotation, eng::Euler(wantedrotation), step * multiplier);

    // Must follow UpdatePose, which sets canfire to true on its standing branch each frame; a gun
    // with no rounds and no reserve takes it back here.
    if (currentammo <= 0) {
        if (ammobag <= 0) {
            canfire = false;
            canreload = false;
            SetFiring(false);
            // Waiting for the source to fall silent keeps a held trigger from restarting the sound
            // every frame.
            if ((c.fire || autoFire) && !myAudioSource->isPlaying()) PlayOnce(*myAudioSource, emptySound);
        } else {
            reload();
        }
    }

    if (!isreloading && canfire) {
        inventory->showAIM(weaponnextfield != weaponaimFOV);
        if (c.fire)
            fire();
        else
            SetFiring(false);
        weaponfirer->isFireBtnPressed = c.fire;
        if (autoFire) fire();
    } else if (!running) {
        inventory->showAIM(false);
    }

    if (isreloading) SetFiring(false);
}

// Tries three cases in order: retracted, then standing or firing, then running. Firing or an
// auto-fire target brings the gun out of the run pose even while the player runs, but aiming needs
// the player not to be running.
void genericShooter::UpdatePose(bool running, bool firePressed, bool aimHeld, bool aimAxis, float step) {
    if (retract) {
        canaim = false;
        canfire = false;
        // Pulls down at twice the pose speed: at speed 1 and a 0.02 s frame, 0.04 units instead of
        // 0.02.
        MoveModelToward(retractPos, 2.0f * step);
        ReturnFieldsToNormal();
        return;
    }
    if (!running || AutoFireOnTarget() || firePressed) {
        // isDemRun limits the fade to the first clip found playing after a run; without it reload
        // and fire clips would be cut off too.
        if (!runAnim.empty() && isDemRun && ClipPlaying()) {
            myanimation->CrossFade(idleAnim);
            isDemRun = false;
        }
        canfire = true;
        wantedrotation = eng::Vec3(0.0f);
        const bool aiming = ((aimHeld && !running) || aimAxis) && canaim && !running;
        if (aiming) {
            ScopeSet(true);
            // Update copied inaccuracy before this call, so a new spread reaches the firer one
            // frame later.
            inaccuracy = spreadAim;
            TakePose(*AimPos, step);
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
            recoil = recoilAim;
        } else {
            ScopeSet(false);
            inaccuracy = spreadNormal;
            TakePose(*NormalPos, step);
            ReturnFieldsToNormal();
            recoil = recoilNormal;
        }
        return;
    }
    canfire = false;
    if (!runAnim.empty()) {
        MoveModelToward(NormalPos->localPosition, step);
        // Waits for the current clip, so a reload or shot under way finishes before the run clip
        // begins.
        if (!ClipPlaying()) myanimation->CrossFade(runAnim);
    } else {
        MoveModelToward(runposition, step);
        wantedrotation = eng::Vec3(runXrotation, runYrotation, 0.0f);
    }
    ReturnFieldsToNormal();
    isDemRun = true;
}

void genericShooter::MoveModelToward(const eng::Vec3& target, float maxDelta) {
    transform().localPosition = eng::MoveTowards(transform().localPosition, target, maxDelta);
}

// Position moves gradually but the rotation is taken at once, which also ends any tilt left from
// running.
void genericShooter::TakePose(const eng::Transform& pose, float step) {
    MoveModelToward(pose.localPosition, step);
    transform().localRotation = pose.localRotation;
}

void genericShooter::ReturnFieldsToNormal() {
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

void genericShooter::SetFiring(bool value) {
    if (head) head->SetBool("isFiring", value);
}

bool genericShooter::ClipPlaying() const {
    return myanimation && myanimation->IsPlaying();
}

bool genericShooter::AutoFireOnTarget() const {
    return rFire && rFire->startFire;
}

void genericShooter::fire() {
    if (ClipPlaying()) {
        SetFiring(false);
        return;
    }
    transform().localPosition.z += world().rng().Range(-0.05f, -0.01f);
    Run(flashthemuzzle());
    raycastfire& firer = *weaponfirer;
    // The bullet-time bullet leaves the gun that fires, whatever was drawn or put away before.
    firer.currentmuzzle = muzzle;
    firer.Position = muzzlesmoke;
    for (int i = 0; i < firer.projectilecount; ++i) firer.firebullet();
    fireAudioSource->SetClip(fireSound);
    fireAudioSource->Play();
    if (eng::ClipState* clip = myanimation->State(fireAnim)) clip->speed = fireAnimSpeed;
    myanimation->Play(fireAnim);
    --currentammo;
    if (currentammo <= clipSize / 2 && playercontrol->lowAmmoTM) playercontrol->lowAmmoTM->SetActive(true);
    Run(ejectshell(shellejectdelay));
    if (currentammo <= 0) reload();
}

// Returns without effect while a clip plays, while canreload is off or during a reload, so callers
// may ask every frame. If the reload clip is not found, the length is 0 and so are both waits in
// setreload.
void genericShooter::reload() {
    if (!myanimation || ClipPlaying() || !canreload || isreloading) return;
    const eng::ClipState* clip = myanimation->State(reloadAnim);
    const float length = clip != nullptr ? clip->length() : 0.0f;
    Run(setreload(length));
    PlayOnce(*myAudioSource, reloadSound);
    myanimation->Play(reloadAnim);
}

int genericShooter::RefilledClip(int clipSize, int before, int reserve) {
    // A clamp whose lower bound wins when the bounds cross (a reserve smaller than the gap).
    const int lower = clipSize - before;
    // With clipSize 20 and 5 rounds left, lower is 15: a reserve of 200 gives 20 and a reserve of
    // 8 gives 8. With before at -1, lower is 21 and is returned.
    if (clipSize < lower) return lower;
    if (clipSize > reserve) return reserve;
    return clipSize;
}

// Rounds arrive at the midpoint: a 2 s clip refills after 1 s and gives back aiming, switching and
// climbing after 2 s. isreloading keeps Update from firing in between.
eng::Sequence genericShooter::setreload(float length) {
    if (playercontrol->lowAmmoTM) playercontrol->lowAmmoTM->SetActive(false);
    playercontrol->canclimb = false;
    if (inventory) inventory->canswitch = false;
    const int before = currentammo;
    isreloading = true;
    canaim = false;
    co_await eng::Wait(length / 2.0f);
    currentammo = RefilledClip(clipSize, before, ammobag);
    inventory->UpdateCurrentWeaponAmmo(ammobag);
    co_await eng::Wait(length / 2.0f);
    isreloading = false;
    canaim = true;
    ReleaseReloadLocks();
}

void genericShooter::ReleaseReloadLocks() {
    if (inventory) inventory->canswitch = true;
    if (playercontrol) {
        playercontrol->canclimb = true;
        if (playercontrol->reloadingTM) playercontrol->reloadingTM->SetActive(false);
    }
}

eng::Sequence genericShooter::flashthemuzzle() {
    if (auto* smoke = muzzlesmoke->object().GetComponent<eng::ParticleEmitter>()) smoke->Emit(1);
    muzzle->SetLocalEulerAngles(eng::Vec3(0.0f, 0.0f, world().rng().Range(0.0f, 360.0f)));
    muzzle->object().SetActive(true);
    co_await eng::Wait(0.05f);
    muzzle->object().SetActive(false);
}

eng::Sequence genericShooter::ejectshell(float wait) {
    co_await eng::Wait(wait);
    eng::Ref<eng::SceneObject> copy = &eng::Spawn(*shell, shellPos->position(), shellPos->rotation());
    co_await eng::NextFrame();
    // The case may be destroyed during the frame's wait, so the reference is tested before use.
    if (!copy) co_return;
    if (auto* body = copy->GetComponent<eng::RigidBody>()) {
        body->AddRelativeForce(eng::Vec3(60.0f, 70.0f, 0.0f));
        body->AddRelativeTorque(eng::Vec3(500.0f, 20.0f, 800.0f));
    }
    copy->transform().localRotation =
        transform().localRotation * eng::Euler(eng::Vec3(0.0f, world().rng().Range(-90.0f, 90.0f), 0.0f));
    // This is where the class raises isFiring, so the arms react after the ejection delay plus a
    // frame, not at the shot.
    SetFiring(true);
}

eng::Sequence genericShooter::setThrowGrenade() {
    canfire = false;
    retract = true;
    grenadethrower->object().SetActive(true);
    meleeweapon->object().SetActive(false);
    co_await eng::Wait(1.2f);
    // A throw made with the melee weapon out returns to it, so the gun stays retracted; otherwise
    // the gun comes back up.
    if (IsMeleWeaponActive) {
        meleeweapon->object().SetActive(true);
    } else {
        retract = false;
        canaim = true;
        canfire = true;
    }
    grenadethrower->object().SetActive(false);
}

eng::Sequence genericShooter::setMelee() {
    // The control is a toggle: with the weapon already out, a second use puts it away and raises
    // the gun.
    if (meleeweapon->object().activeSelf()) {
        DeactiveMelee();
        co_return;
    }
    retract = true;
    canfire = false;
    meleeweapon->object().SetActive(true);
    IsMeleWeaponActive = true;
    co_await eng::Wait(0.2f);
}

// Clearing retract lets UpdatePose leave its first branch, which would otherwise set canaim and
// canfire back to false every frame.
void genericShooter::DeactiveMelee() {
    retract = false;
    canaim = true;
    canfire = true;
    IsMeleWeaponActive = false;
    meleeweapon->object().SetActive(false);
}

eng::Sequence genericShooter::firedelayed(float waitTime) {
    co_await eng::Wait(waitTime);
    weaponfirer->fireMelee();
}

void genericShooter::doRetract() {
    if (myanimation) myanimation->Play(hideAnim);
}

void genericShooter::ScopeSet(bool val) {
    // Other guns return here, so for them the slider and weapon camera are left alone.
    if (!ISSniper) return;
    if (!Scope.empty() && Scope.front()) Scope.front()->SetActive(val);
    if (inventory && inventory->AimSlider) inventory->AimSlider->object().SetActive(val);
    if (weaponcamera) weaponcamera->SetEnabled(!val);
}

}  // namespace game
