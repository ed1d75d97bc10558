#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

// The persistent and "Untitled" scenes are set live directly, as they hold no objects to wake yet.
// The templates scene is left not live.
World::World() {
    scenes_.push_back(std::make_unique<Scene>("KeepAcrossScenes", Scene::Kind::Persistent));
    persistent_ = scenes_.back().get();
    persistent_->live_ = true;
    scenes_.push_back(std::make_unique<Scene>("Templates", Scene::Kind::Templates));
    templates_ = scenes_.back().get();
    Scene& untitled = CreateScene("Untitled");
    untitled.live_ = true;
    active_ = &untitled;
}

World::~World() {
    // Sequence frames may hold handles into objects: end them first. Hooks do not run at teardown;
    // services a component talks to must outlive the world.
    sequences_.Clear();
    index_.Clear();
    for (auto& o : objects_) o->tomb()->Kill();
    objects_.clear();
    graveyard_.clear();
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Scene* scene) {
    // There may be no active scene, for example after the last loaded one was unloaded; the object
    // then goes to the persistent scene.
    if (scene == nullptr) scene = active_ != nullptr ? active_ : persistent_;
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    // Must equal the object's position in objects_; RemoveFromWorld relies on it to find the entry
    // without a search.
    o.worldIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    o.scene_ = scene;
    scene->roots_.push_back(&o);
    o.RefreshActive();
    return o;
}

void World::MoveRootToScene(SceneObject& root, Scene& scene) {
    // A child follows its root, so only roots can be moved, and moving to the same scene does
    // nothing.
    if (root.transform().parent() != nullptr || root.scene_ == &scene) return;
    if (root.scene_ != nullptr) std::erase(root.scene_->roots_, &root);
    root.SetSceneRecursive(&scene);
    scene.roots_.push_back(&root);
    root.RefreshActive();
    // Moving into a scene that is not live can turn the object inactive, and its sequences must
    // not run on there.
    if (!root.hierarchyActive_) sequences_.StopWhereRunnerInactive();
}

// Kills the tombs of the whole subtree without running hooks or freeing anything, so children
// count as destroyed as soon as their ancestor does.
void World::MarkDestroyed(SceneObject& o) {
    o.tomb_->Kill();
    for (auto& c : o.components_) c->tomb()->Kill();
    for (Transform* child : o.transform_.children()) MarkDestroyed(child->object());
}

void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->destroyed()) return;
    MarkDestroyed(*object);
    // Only the top object is queued, because Dispose walks down to the children itself.
    pendingDestroy_.push_back(object);
}

void World::Destroy(SceneObject* object, float seconds) {
    if (object == nullptr || object->destroyed()) return;
    // The object stays alive until then. The entry holds a handle, so an earlier destruction by
    // other means just empties it.
    timedDestroy_.push_back({Ref<SceneObject>(object), clock_.time() + seconds});
}

void World::DestroyNow(SceneObject* object) {
    // Tests disposed_ rather than destroyed(), so an object already waiting in pendingDestroy_ can
    // still be disposed at once. Its queue entry does no harm later: the graveyard keeps the
    // memory until that queue has been emptied.
    if (object == nullptr || object->disposed_) return;
    Dispose(*object);
}

void World::DestroyNow(Component* component) {
    if (component == nullptr || !component->tomb()->alive()) return;
    component->tomb()->Kill();
    if (component->live_) ComponentLeftLive(*component);
    index_.Left(*component);
    if (component->awoken_) Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
    sequences_.StopAllOf(component);
    // The memory goes at the end of the frame: the caller may be this very component.
    componentsToPrune_.push_back(&component->object());
}

void World::Dispose(SceneObject& o) {
    if (o.disposed_) return;
    o.disposed_ = true;
    MarkDestroyed(o);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) ComponentLeftLive(c);
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        index_.Left(c);
        if (c.awoken_) {
            c.awoken_ = false;
            Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
    o.hierarchyActive_ = false;
    const std::vector<Transform*> children = o.transform_.children();
    for (Transform* child : children) Dispose(child->object());
    RemoveFromWorld(o);
}

// Fills the gap with the last object instead of shifting the rest: removing index 1 of 4 moves the
// object at 3 to 1 and updates its index. The order of objects_ therefore means nothing.
void World::RemoveFromWorld(SceneObject& o) {
    if (o.transform_.parent() != nullptr)
        o.transform_.Detach();
    else if (o.scene_ != nullptr)
        std::erase(o.scene_->roots_, &o);
    const int index = o.worldIndex_;
    if (index < 0) return;
    std::unique_ptr<SceneObject> owned = std::move(objects_[static_cast<size_t>(index)]);
    // If the object is itself the last, back() is the slot just emptied, and following it would
    // dereference null.
    if (static_cast<size_t>(index) != objects_.size() - 1) {
        objects_[static_cast<size_t>(index)] = std::move(objects_.back());
        objects_[static_cast<size_t>(index)]->worldIndex_ = index;
    }
    objects_.pop_back();
    o.worldIndex_ = -1;
    graveyard_.push_back(std::move(owned));
}

// Timed entries come first, so an object whose time is up is queued and disposed in the same pass.
void World::RunDestruction() {
    for (size_t i = 0; i < timedDestroy_.size();) {
        TimedDestroy& t = timedDestroy_[i];
        if (!t.object) {
            // The next entry slides into position i, so i does not advance after an erase.
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
        } else if (clock_.Reached(t.at)) {
            SceneObject* o = t.object.get();
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
            Destroy(o);
        } else {
            ++i;
        }
    }
    // An OnDestroy hook may destroy further objects. They land in the fresh queue and are handled
    // by the next round, within the same frame.
    while (!pendingDestroy_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(pendingDestroy_);
        for (SceneObject* o : batch) Dispose(*o);
    }
    // Has to come before the graveyard is cleared, since an object listed here may have been
    // disposed in the meantime.
    for (SceneObject* o : componentsToPrune_)
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return !c->tomb()->alive(); });
    componentsToPrune_.clear();
    graveyard_.clear();
}

// ---------------------------------------------------------------- lifecycle

void World::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the hook, so an Awake that leads back here does not run twice.
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
}

void World::ObjectBecameActive(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.tomb()->alive()) continue;
        AwakeComponent(c);
        // Checked again after Awake, which may have disabled or destroyed the component or
        // deactivated the object.
        if (c.enabled_ && o.hierarchyActive_ && !c.live_ && c.tomb()->alive()) ComponentBecameLive(c);
    }
}

void World::ObjectBecameInactive(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) ComponentLeftLive(c);
    }
}

// Joins the end of each hook list it uses, so a component that is disabled and enabled again
// updates after those that stayed live. Start is queued rather than called, and OnEnable runs now.
void World::ComponentBecameLive(Component& c) {
    c.live_ = true;
    for (int h = 0; h < Component::kFrameHookCount; ++h) {
        if ((c.frameHooks_ & (1 << h)) == 0) continue;
        c.hookSlots_[h] = static_cast<int>(hookLists_[h].items.size());
        hookLists_[h].items.push_back(&c);
    }
    if (!c.started_ && !c.queued_) {
        c.queued_ = true;
        startQueue_.emplace_back(&c);
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::ComponentLeftLive(Component& c) {
    c.live_ = false;
    for (int h = 0; h < Component::kFrameHookCount; ++h) {
        int& slot = c.hookSlots_[h];
        if (slot < 0) continue;
        // Leaves a hole instead of erasing: RunUpdates may be walking this list by index, and the
        // slots of the other components must stay right.
        hookLists_[h].items[static_cast<size_t>(slot)] = nullptr;
        hookLists_[h].holes = true;
        slot = -1;
    }
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::RunStarts() {
    // Components that come alive during a Start are queued anew and started in a further round,
    // before this frame's updates.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (Ref<Component>& ref : batch) {
            Component* c = ref.get();
            if (c == nullptr) continue;
            c->queued_ = false;
            if (!c->live_ || c->started_) continue;  // disabled meanwhile: queued again when enabled
            c->started_ = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::RunUpdates(bool late) {
    const int hook = late ? 1 : 0;
    std::vector<Component*>& list = hookLists_[hook].items;
    // Fixed before the pass, so components added by an Update wait for the next frame. Indexing
    // stays valid even if the list reallocates.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // A component that came alive after RunStarts is in the list but not started yet, so it is
        // skipped.
        if (c == nullptr || !c->started_ || !c->tomb()->alive()) continue;
        if (late)
            Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
        else
            Guard(*c, "Update", [&] { c->Update(); });
    }
    if (!hookLists_[hook].holes) return;
    // Closes the holes and keeps the order: [A, null, C] becomes [A, C], and C's slot changes from
    // 2 to 1.
    size_t out = 0;
    for (Component* c : list) {
        if (c == nullptr) continue;
        c->hookSlots_[hook] = static_cast<int>(out);
        list[out++] = c;
    }
    list.resize(out);
    hookLists_[hook].holes = false;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), Scene::Kind::Loaded));
    return *scenes_.back();
}

void World::ActivateScene(Scene& scene) {
    scene.live_ = true;
    // A copy, since creation hooks may add, move or remove roots.
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots)
        if (!root->destroyed()) root->RefreshActive();
}

void World::UnloadScene(Scene& scene) {
    // The persistent and templates scenes cannot be unloaded; the call does nothing for them.
    if (scene.kind() != Scene::Kind::Loaded) return;
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots) Dispose(*root);
    // Cleared before the scene is freed, then set to the first loaded scene left, live or not, or
    // to null if there is none. The scene reference is dead after the erase.
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (active_ == nullptr)
        for (auto& s : scenes_)
            if (s->kind() == Scene::Kind::Loaded) {
                active_ = s.get();
                break;
            }
    sequences_.StopWhereRunnerInactive();
}

void World::UnloadLoadedScenes() {
    // Gathered first, because UnloadScene erases from scenes_.
    std::vector<Scene*> loaded;
    for (auto& s : scenes_)
        if (s->kind() == Scene::Kind::Loaded) loaded.push_back(s.get());
    for (Scene* s : loaded) UnloadScene(*s);
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->kind() == Scene::Kind::Loaded && s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::AliveScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->kind() == Scene::Kind::Loaded && s->live()) out.push_back(s.get());
    out.push_back(persistent_);
    return out;
}

// ---------------------------------------------------------------- finding

bool World::Findable(const Component& c, bool includeInactive) {
    const SceneObject& o = c.object();
    if (!c.tomb()->alive() || o.destroyed()) return false;
    if (!includeInactive) return c.enabled() && o.activeInHierarchy();
    const Scene* scene = o.scene();
    return scene != nullptr && scene->live() && scene->kind() != Scene::Kind::Templates;
}

void World::VisitComponents(const std::function<void(Component&)>& visit) const {
    for (const auto& o : objects_)
        for (const auto& c : o->components_)
            if (c->tomb()->alive()) visit(*c);
}

namespace {

// Where an object sits in the walk: its scene's place, then the place of each ancestor (root
// first) among its siblings. Comparing two of these compares walk positions.
std::vector<int> WalkPosition(const std::vector<Scene*>& scenes, const SceneObject& o) {
    std::vector<int> position;
    const Transform* top = &o.transform();
    for (; top->parent() != nullptr; top = top->parent()) position.push_back(top->GetSiblingIndex());
    const SceneObject& root = top->object();
    int rootIndex = 0;
    int sceneIndex = 0;
    for (size_t s = 0; s < scenes.size(); ++s) {
        if (scenes[s] != root.scene()) continue;
        sceneIndex = static_cast<int>(s);
        const auto& roots = scenes[s]->roots();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), &root) - roots.begin());
    }
    position.push_back(rootIndex);
    position.push_back(sceneIndex);
    std::reverse(position.begin(), position.end());
    return position;
}

}  // namespace

std::vector<size_t> World::HierarchyOrder(const std::vector<const SceneObject*>& objects) const {
    std::vector<size_t> order(objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (objects.size() < 2) return order;
    const std::vector<Scene*> scenes = AliveScenes();
    std::vector<std::vector<int>> positions;
    positions.reserve(objects.size());
    for (const SceneObject* o : objects) positions.push_back(WalkPosition(scenes, *o));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return positions[a] < positions[b]; });
    return order;
}

void World::ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& visit) const {
    std::vector<SceneObject*> stack;
    for (Scene* scene : AliveScenes()) {
        // Pushed in reverse so that the stack pops them in hierarchy order: roots A, B go on as B,
        // A and A is visited first, followed by its whole subtree.
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Skipping an object skips everything below it, as its children are never pushed.
            if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            visit(*o);
            const auto& kids = o->transform().children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(&(*k)->object());
        }
    }
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    auto all = FindObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForEachObject(false, [&](SceneObject& o) {
        if (o.tag == tag) out.push_back(&o);
    });
    return out;
}

SceneObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : AliveScenes()) {
        for (SceneObject* root : scene->roots_) {
            // Root names may repeat: if the rest of the path fails under one root, the search goes
            // on with the next of that name.
            if (root->name != rootName || !root->activeInHierarchy()) continue;
            if (slash == std::string_view::npos) return root;
            Transform* t = root->transform().Find(path.substr(slash + 1));
            if (t != nullptr && t->object().activeInHierarchy()) return &t->object();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- the frame

void World::AddSystem(FramePhase phase, std::function<void(World&)> system) {
    systems_[static_cast<int>(phase)].push_back(std::move(system));
}

// The order matters. The clock moves first so all phases share one time, and Start comes before
// the first Update. Destruction follows LateUpdate, so objects destroyed during the updates are
// gone before the Render phase.
void World::Step(double realDelta) {
    auto runPhase = [&](FramePhase phase) {
        for (auto& s : systems_[static_cast<int>(phase)]) s(*this);
    };
    clock_.BeginFrame(realDelta);
    runPhase(FramePhase::Input);
    runPhase(FramePhase::Loads);
    RunStarts();
    runPhase(FramePhase::Fixed);
    RunUpdates(false);
    sequences_.ResumeDue();
    runPhase(FramePhase::Animation);
    RunUpdates(true);
    RunDestruction();
    runPhase(FramePhase::Render);
    runPhase(FramePhase::Audio);
}

}  // namespace eng
