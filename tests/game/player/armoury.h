#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "game/player/generic_shooter.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "tests/game/player/shot_range.h"
#include "tests/support/controls.h"

namespace test {

// The shooting range with a player holding one gun, driven through the scripted controls: the
// look camera with hit resolution, a weapon camera, the player root with its controller and
// inventory, and the gun in its only slot with clips of known lengths. A wall 10 m ahead takes
// one impact per ray, so the impacts count the rays.
struct Armoury : ShotRange {
    static constexpr float kFireClip = 0.25f;   // s: with fireAnimSpeed 1.25, a shot every 0.2 s
    static constexpr float kReloadClip = 1.0f;  // s
    static constexpr float kReadyClip = 0.3f;   // s

    eng::Input input{GameControls()};
    eng::ScriptedInput& controls = input.AddSource<eng::ScriptedInput>();
    eng::SceneObject& root = world.CreateObject("Player");
    eng::SceneObject& lowAmmo = world.CreateObject("LowAmmo");
    eng::SceneObject& reloading = world.CreateObject("Reloading");
    eng::SceneObject& crossHair = world.CreateObject("CrossHair");
    eng::SceneObject& normalPos = world.CreateObject("NormalPos");
    eng::SceneObject& aimPos = world.CreateObject("AimPos");
    eng::SceneObject& grenade = world.CreateObject("GrenadeThrower");
    eng::SceneObject& melee = world.CreateObject("MeleeWeapon");
    eng::Camera* mainCamera = nullptr;
    eng::Camera* weaponCamera = nullptr;
    game::playercontroller* controller = nullptr;
    game::weaponselector* inventory = nullptr;
    game::genericShooter* gun = nullptr;
    eng::SceneObject* wall = nullptr;

    Armoury() {
        input.Install(world);
        firer->mask = static_cast<int>(eng::kDefaultMask);
        eng::SceneObject& look = firer->object();
        look.tag = "MainCamera";
        mainCamera = &look.AddComponent<eng::Camera>();
        mainCamera->fieldOfView = 65;
        weaponCamera = &world.CreateObject("WeaponCamera").AddComponent<eng::Camera>();
        weaponCamera->fieldOfView = 32;
        normalPos.transform().localPosition = {0.2f, -0.2f, 0.4f};
        aimPos.transform().localPosition = {0.0f, -0.15f, 0.3f};
        grenade.SetActive(false);
        melee.SetActive(false);

        eng::SceneObject& gunObject = world.CreateObject("Gun");
        gunObject.SetActive(false);
        auto& clips = gunObject.AddComponent<eng::ClipPlayer>();
        clips.playAutomatically = false;
        clips.clips = {Clip("fire", kFireClip), Clip("reload", kReloadClip), Clip("ready", kReadyClip),
                       Clip("holster", 0.2f), Clip("idle", 1.0f)};
        auto& general = world.CreateObject("GeneralAudio").AddComponent<eng::AudioPlayer>();
        auto& shot = world.CreateObject("ShotAudio").AddComponent<eng::AudioPlayer>();
        general.playOnAwake = false;
        shot.playOnAwake = false;
        eng::SceneObject& flash = world.CreateObject("Muzzle");
        flash.SetActive(false);
        eng::SceneObject& shell = Template("Shell");
        shell.layer = eng::PhysicsSettings::kIgnoreRaycastLayer;  // cases don't stop shots
        shell.AddComponent<eng::BoxCollider>().size = eng::Vec3(0.01f);
        shell.AddComponent<eng::RigidBody>();

        gun = &gunObject.AddComponent<game::genericShooter>();
        gun->NormalPos = &normalPos.transform();
        gun->AimPos = &aimPos.transform();
        gun->myAudioSource = &general;
        gun->fireAudioSource = &shot;
        gun->emptySound = "gun_empty";
        gun->fireSound = "shot_rifle";
        gun->readySound = "gun_ready";
        gun->reloadSound = "gun_reload";
        gun->fireAnim = "fire";
        gun->reloadAnim = "reload";
        gun->readyAnim = "ready";
        gun->idleAnim = "idle";
        gun->hideAnim = "holster";
        gun->fireAnimSpeed = 1.25f;
        gun->spreadNormal = 0;
        gun->spreadAim = 0;
        gun->inaccuracy = 0;
        gun->shell = &shell;
        gun->shellPos = &gunObject.transform();
        gun->muzzle = &flash.transform();
        gun->muzzlesmoke = &muzzle.transform();
        gun->weaponcamera = weaponCamera;
        gun->recoilCamera = &look.transform();
        gun->grenadethrower = &grenade.transform();
        gun->meleeweapon = &melee.transform();
        gun->rayfirer = &look.transform();
        gun->player = &root.transform();

        root.SetActive(false);
        controller = &root.AddComponent<game::playercontroller>();
        controller->lowAmmoTM = &lowAmmo;
        controller->reloadingTM = &reloading;
        inventory = &root.AddComponent<game::weaponselector>();
        inventory->Testing = true;
        inventory->currentweapon = 0;
        inventory->Weapons = {&gunObject.transform()};
        inventory->AIM = &crossHair;
        root.SetActive(true);

        wall = &Make("Wall", {0, 0, 10}, [](eng::SceneObject& o) {
            o.tag = "concrete";
            o.AddComponent<eng::BoxCollider>().size = eng::Vec3(20, 20, 1);
        });
    }

    static eng::AnimationClip Clip(std::string name, float length) {
        eng::AnimationClip clip;
        clip.name = std::move(name);
        clip.length = length;
        if (clip.name == "idle") clip.wrapMode = eng::WrapMode::Loop;
        return clip;
    }

    // The inventory draws its gun half a second after the start. Every activation also starts a
    // reload that refills the clip halfway through the reload clip's length; this waits it out.
    void Draw() { Seconds(0.5 + kReloadClip + 0.1); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    int Rays() const { return wall->transform().childCount(); }
};

}  // namespace test
