#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/component_index.h"
#include "engine/core/frame.h"
#include "engine/core/rng.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/core/sequence_scheduler.h"

namespace eng {

// The running game: every object, the scenes, the clock, the random numbers, the frame loop and
// the engine services. One per application run (and one per test).
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Rng& rng() { return rng_; }

    // ---- objects ----
    // A new root object in the given scene (default: the active scene), active and created at once
    // when that scene is live.
    SceneObject& CreateObject(std::string name, Scene* scene = nullptr);
    void Destroy(SceneObject* object);                 // at the end of this frame
    void Destroy(SceneObject* object, float seconds);  // after that much scaled time
    void DestroyNow(SceneObject* object);
    void DestroyNow(Component* component);  // this component alone, hooks now

    // ---- scenes ----
    Scene& CreateScene(std::string name);  // not live until ActivateScene
    void ActivateScene(Scene& scene);      // runs the creation hooks of everything in it
    void UnloadScene(Scene& scene);        // destroys its objects now
    void UnloadLoadedScenes();             // every scene but the persistent set and templates
    Scene* FindScene(std::string_view name) const;
    Scene& persistentScene() { return *persistent_; }
    Scene& templateScene() { return *templates_; }
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    // Loaded scenes first in load order, then the persistent set; each in hierarchy order.
    std::vector<Scene*> AliveScenes() const;

    // ---- finding ----
    // Every component of a kind in the loaded scenes and the kept set, from a list the world keeps
    // per kind: it costs what the kind has, not a walk over every object, so it serves paths that
    // run every frame or every shot. In the order the components joined their objects. Without
    // includeInactive, only enabled ones on objects active in the hierarchy.
    template <class T>
    std::vector<T*> ObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c :
             index_.Of(typeid(T), &IsKind<T>, [this](const auto& visit) { VisitComponents(visit); }))
            if (Findable(*c, includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
    }
    // The same components in hierarchy order: loaded scenes in load order, then the kept set, each
    // depth first.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const std::vector<T*> found = ObjectsOfType<T>(includeInactive);
        std::vector<const SceneObject*> objects;
        objects.reserve(found.size());
        for (const T* t : found) objects.push_back(&t->object());
        std::vector<T*> out;
        out.reserve(found.size());
        for (size_t i : HierarchyOrder(objects)) out.push_back(found[i]);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view path) const;  // "Root/Child", active objects only
    // Moves a root object (with its children) into another scene; creation hooks run if it comes
    // alive there. Loading and spawning build objects out of sight first and move them in.
    void MoveRootToScene(SceneObject& root, Scene& scene);
    void ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& visit) const;

    // ---- the frame ----
    void Step(double realDelta);
    void AddSystem(FramePhase phase, std::function<void(World&)> system);

    // ---- services (physics, preferences, ...) by type; the world does not own them ----
    template <class T>
    void SetService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* GetService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Runs one component hook, turning a thrown error into one log line.
    template <class F>
    void Guard(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogHookError(c, hook, e.what());
        }
    }

    int objectCount() const { return static_cast<int>(objects_.size()); }
    // The timed sequences components run; resumed in the frame after Update.
    SequenceScheduler& sequences() { return sequences_; }
    int sequenceCount() const { return sequences_.count(); }

  private:
    friend class SceneObject;
    friend class Component;

    struct TimedDestroy {
        Ref<SceneObject> object;
        double at;
    };

    // Lifecycle plumbing used by SceneObject and Component.
    void ObjectBecameActive(SceneObject& o);
    void ObjectBecameInactive(SceneObject& o);
    void ComponentBecameLive(Component& c);
    void ComponentLeftLive(Component& c);
    void AwakeComponent(Component& c);
    template <class T>
    static bool IsKind(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    static bool Findable(const Component& c, bool includeInactive);
    void VisitComponents(const std::function<void(Component&)>& visit) const;
    // The indexes of `objects` sorted by where each sits in the hierarchy walk; ties keep their order.
    std::vector<size_t> HierarchyOrder(const std::vector<const SceneObject*>& objects) const;
    void RunStarts();
    void RunUpdates(bool late);
    void RunDestruction();
    void MarkDestroyed(SceneObject& o);
    void Dispose(SceneObject& o);  // hooks, unlink, move to the graveyard
    void RemoveFromWorld(SceneObject& o);

    Clock clock_;
    Rng rng_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_;
    Scene* templates_;
    Scene* active_ = nullptr;

    // Live components with each frame hook, in the order they came alive; the slots of those that
    // left are compacted after a pass.
    struct HookList {
        std::vector<Component*> items;
        bool holes = false;
    };
    HookList hookLists_[Component::kFrameHookCount];
    std::vector<Ref<Component>> startQueue_;
    SequenceScheduler sequences_{clock_};
    std::vector<SceneObject*> pendingDestroy_;     // marked dead, disposed at the end of the frame
    std::vector<SceneObject*> componentsToPrune_;  // objects that lost a component this frame
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::function<void(World&)>> systems_[static_cast<int>(FramePhase::Count)];
    std::unordered_map<std::type_index, void*> services_;
    mutable ComponentIndex index_;
};

}  // namespace eng
