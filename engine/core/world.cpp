#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
// Frame-exact waits: a wait of 0.5 s at 60 frames a second ends on the 30th frame even though
// the clock's sum of 1/60 steps lands a hair below 0.5.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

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
    sequences_.clear();
    for (auto& o : objects_) o->tomb()->Kill();
    objects_.clear();
    graveyard_.clear();
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateObject(std::string name, Scene* scene) {
    if (scene == nullptr) scene = active_ != nullptr ? active_ : persistent_;
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    o.worldIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    o.scene_ = scene;
    scene->roots_.push_back(&o);
    o.RefreshActive();
    return o;
}

void World::MoveRootToScene(SceneObject& root, Scene& scene) {
    if (root.transform().parent() != nullptr || root.scene_ == &scene) return;
    if (root.scene_ != nullptr) std::erase(root.scene_->roots_, &root);
    root.SetSceneRecursive(&scene);
    scene.roots_.push_back(&root);
    root.RefreshActive();
    if (!root.hierarchyActive_) StopSequencesOfInactive();
}

void World::MarkDestroyed(SceneObject& o) {
    o.tomb_->Kill();
    for (auto& c : o.components_) c->tomb()->Kill();
    for (Transform* child : o.transform_.children()) MarkDestroyed(child->object());
}

void World::Destroy(SceneObject* object) {
    if (object == nullptr || object->destroyed()) return;
    MarkDestroyed(*object);
    pendingDestroy_.push_back(object);
}

void World::Destroy(SceneObject* object, float seconds) {
    if (object == nullptr || object->destroyed()) return;
    timedDestroy_.push_back({Ref<SceneObject>(object), clock_.time() + seconds});
}

void World::DestroyNow(SceneObject* object) {
    if (object == nullptr || object->disposed_) return;
    Dispose(*object);
}

void World::DestroyNow(Component* component) {
    if (component == nullptr || !component->tomb()->alive()) return;
    component->tomb()->Kill();
    if (component->live_) ComponentLeftLive(*component);
    if (component->awoken_) Guard(*component, "OnDestroy", [&] { component->OnDestroy(); });
    StopSequencesOf(component);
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

void World::RemoveFromWorld(SceneObject& o) {
    if (o.transform_.parent() != nullptr)
        o.transform_.Detach();
    else if (o.scene_ != nullptr)
        std::erase(o.scene_->roots_, &o);
    const int index = o.worldIndex_;
    if (index < 0) return;
    std::unique_ptr<SceneObject> owned = std::move(objects_[static_cast<size_t>(index)]);
    if (static_cast<size_t>(index) != objects_.size() - 1) {
        objects_[static_cast<size_t>(index)] = std::move(objects_.back());
        objects_[static_cast<size_t>(index)]->worldIndex_ = index;
    }
    objects_.pop_back();
    o.worldIndex_ = -1;
    graveyard_.push_back(std::move(owned));
}

void World::RunDestruction() {
    for (size_t i = 0; i < timedDestroy_.size();) {
        TimedDestroy& t = timedDestroy_[i];
        if (!t.object) {
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
        } else if (clock_.time() + kTimeEpsilon >= t.at) {
            SceneObject* o = t.object.get();
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
            Destroy(o);
        } else {
            ++i;
        }
    }
    while (!pendingDestroy_.empty()) {
        std::vector<SceneObject*> batch;
        batch.swap(pendingDestroy_);
        for (SceneObject* o : batch) Dispose(*o);
    }
    for (SceneObject* o : componentsToPrune_)
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return !c->tomb()->alive(); });
    componentsToPrune_.clear();
    graveyard_.clear();
}

// ---------------------------------------------------------------- lifecycle

void World::AwakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
}

void World::ObjectBecameActive(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.tomb()->alive()) continue;
        AwakeComponent(c);
        if (c.enabled_ && o.hierarchyActive_ && !c.live_ && c.tomb()->alive()) ComponentBecameLive(c);
    }
}

void World::ObjectBecameInactive(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.live_) ComponentLeftLive(c);
    }
}

void World::ComponentBecameLive(Component& c) {
    c.live_ = true;
    c.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&c);
    if (!c.started_ && !c.queued_) {
        c.queued_ = true;
        startQueue_.emplace_back(&c);
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::ComponentLeftLive(Component& c) {
    c.live_ = false;
    if (c.updateSlot_ >= 0) {
        updateList_[static_cast<size_t>(c.updateSlot_)] = nullptr;
        updateListHasHoles_ = true;
        c.updateSlot_ = -1;
    }
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::RunStarts() {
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
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (c == nullptr || !c->started_ || !c->tomb()->alive()) continue;
        if (late)
            Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
        else
            Guard(*c, "Update", [&] { c->Update(); });
    }
    if (!updateListHasHoles_) return;
    size_t out = 0;
    for (Component* c : updateList_) {
        if (c == nullptr) continue;
        c->updateSlot_ = static_cast<int>(out);
        updateList_[out++] = c;
    }
    updateList_.resize(out);
    updateListHasHoles_ = false;
}

void World::ReportError(Component& c, const char* hook, const char* what) {
    LogError(std::string("Error in ") + std::string(c.TypeName()) + "." + hook + " on '" + c.object().Path() +
             "': " + what);
}

// ---------------------------------------------------------------- sequences

SequenceId World::StartSequence(Component& runner, Sequence sequence) {
    if (!sequence.valid()) return 0;
    if (!runner.object().activeInHierarchy() || !runner.tomb()->alive()) {
        LogWarning("Sequence couldn't be started because '" + runner.object().Path() + "' is inactive");
        return 0;
    }
    auto run = std::make_unique<SequenceRun>(
        SequenceRun{nextSequenceId_++, Ref<Component>(&runner), std::move(sequence)});
    SequenceRun& r = *run;
    sequences_.push_back(std::move(run));
    const SequenceId id = r.id;
    if (!ResumeOne(r)) r.stopped = true;
    return id;
}

bool World::ResumeOne(SequenceRun& run) {
    Sequence::promise_type& root = run.sequence.handle().promise();
    root.wait.armed = false;
    auto leaf = std::coroutine_handle<Sequence::promise_type>::from_promise(*root.leaf);
    leaf.resume();
    if (run.sequence.done()) {
        if (root.error) {
            try {
                std::rethrow_exception(root.error);
            } catch (const std::exception& e) {
                if (Component* c = run.runner.get())
                    ReportError(*c, "sequence", e.what());
                else
                    LogError(std::string("Error in a sequence: ") + e.what());
            }
        }
        return false;
    }
    if (run.stopped) return false;
    Arm(root);
    return true;
}

void World::Arm(Sequence::promise_type& root) {
    WaitCondition& w = root.wait;
    w.armed = true;
    w.frame = clock_.frameCount();
    if (w.kind == WaitCondition::Kind::ScaledTime) w.until = clock_.time() + w.seconds;
    if (w.kind == WaitCondition::Kind::RealTime) w.until = clock_.realtime() + w.seconds;
}

bool World::WaitOver(const WaitCondition& w) const {
    if (!w.armed || clock_.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::ScaledTime:
            return clock_.time() + kTimeEpsilon >= w.until;
        case WaitCondition::Kind::RealTime:
            return clock_.realtime() + kTimeEpsilon >= w.until;
        case WaitCondition::Kind::Predicate:
            return !w.predicate || w.predicate();
    }
    return false;
}

void World::ResumeSequences() {
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceRun& run = *sequences_[i];
        if (run.stopped) continue;
        Component* runner = run.runner.get();
        if (runner == nullptr || !runner->object().activeInHierarchy()) {
            run.stopped = true;
            continue;
        }
        bool over = false;
        try {
            over = WaitOver(run.sequence.handle().promise().wait);
        } catch (const std::exception& e) {
            ReportError(*runner, "sequence condition", e.what());
            run.stopped = true;
            continue;
        }
        if (over && !ResumeOne(run)) run.stopped = true;
    }
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceRun>& r) { return r->stopped; });
}

void World::StopSequence(SequenceId id) {
    for (auto& r : sequences_)
        if (r->id == id) r->stopped = true;
}

void World::StopSequencesOf(const Component* runner) {
    for (auto& r : sequences_)
        if (r->runner.get() == runner || !r->runner) r->stopped = true;
}

void World::StopSequencesOfInactive() {
    for (auto& r : sequences_) {
        Component* c = r->runner.get();
        if (c == nullptr || !c->object().activeInHierarchy()) r->stopped = true;
    }
}

int World::sequenceCount() const {
    int n = 0;
    for (const auto& r : sequences_)
        if (!r->stopped) ++n;
    return n;
}

// ---------------------------------------------------------------- scenes

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), Scene::Kind::Loaded));
    return *scenes_.back();
}

void World::ActivateScene(Scene& scene) {
    scene.live_ = true;
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots)
        if (!root->destroyed()) root->RefreshActive();
}

void World::UnloadScene(Scene& scene) {
    if (scene.kind() != Scene::Kind::Loaded) return;
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots) Dispose(*root);
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (active_ == nullptr)
        for (auto& s : scenes_)
            if (s->kind() == Scene::Kind::Loaded) {
                active_ = s.get();
                break;
            }
    StopSequencesOfInactive();
}

void World::UnloadLoadedScenes() {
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

void World::ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& visit) const {
    std::vector<SceneObject*> stack;
    for (Scene* scene : AliveScenes()) {
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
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
    ResumeSequences();
    runPhase(FramePhase::Animation);
    RunUpdates(true);
    RunDestruction();
    runPhase(FramePhase::Render);
    runPhase(FramePhase::Audio);
}

}  // namespace eng
