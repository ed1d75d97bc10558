#include "engine/core/scene_object.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

SceneObject::SceneObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(*this), tomb_(Tomb::Make()) {}

SceneObject::~SceneObject() {
    // The tokens die before any member is destroyed, so a Ref read while the components are torn
    // down already gives null.
    tomb_->Kill();
    for (auto& c : components_) c->tomb()->Kill();
    tomb_->Release();
}

std::string SceneObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform_.parent(); t != nullptr; t = t->parent())
        path = t->object().name + "/" + path;
    return path;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
    // ResumeDue checks the runner only when it passes, so an object switched off and on again in
    // between would keep its sequences without this sweep.
    if (!hierarchyActive_) world_->sequences().StopWhereRunnerInactive();
}

void SceneObject::KeepAcrossScenes() {
    SceneObject& root = transform_.root().object();
    if (&root != this)
        LogWarning("KeepAcrossScenes works on root objects: keeping '" + root.name + "' for '" + name + "'");
    world_->MoveRootToScene(root, world_->persistentScene());
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    world_->index_.Joined(c);
    if (hierarchyActive_) {
        world_->AwakeComponent(c);
        if (c.enabled_ && hierarchyActive_ && !c.live_ && c.tomb()->alive()) world_->ComponentBecameLive(c);
    }
    return c;
}

// One level is enough because the parent's flag already sums up its own ancestors; parents must
// therefore be refreshed before children.
bool SceneObject::ParentChainActive() const {
    if (const Transform* p = transform_.parent()) return p->object().hierarchyActive_;
    return scene_ != nullptr && scene_->live() && scene_->kind() != Scene::Kind::Templates;
}

void SceneObject::RefreshActive() {
    const bool should = activeSelf_ && !destroyed() && ParentChainActive();
    // An unchanged result ends the walk: the children depend on this flag alone from above, so
    // theirs still hold.
    if (should == hierarchyActive_) return;
    hierarchyActive_ = should;
    if (should)
        world_->ObjectBecameActive(*this);
    else
        world_->ObjectBecameInactive(*this);
    // Hooks may have rearranged the hierarchy: visit the children as they were, if still ours.
    const std::vector<Transform*> children = transform_.children();
    // Each child reads the current flag, not the value computed above, so it follows a hook that
    // switched this object back.
    for (Transform* child : children)
        if (child->parent() == &transform_) child->object().RefreshActive();
}

void SceneObject::ReparentFrom(Transform* oldParent, Transform* newParent) {
    // Must precede SetSceneRecursive, while scene_ still names the scene whose root list holds
    // this object.
    if (oldParent == nullptr && scene_ != nullptr) std::erase(scene_->roots_, this);
    transform_.Detach();
    if (newParent != nullptr) {
        transform_.parent_ = newParent;
        newParent->children_.push_back(&transform_);
        SetSceneRecursive(newParent->object().scene_);
    } else if (scene_ != nullptr) {
        scene_->roots_.push_back(this);
    }
    RefreshActive();
    if (!hierarchyActive_) world_->sequences().StopWhereRunnerInactive();
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    // Children carry the scene too, because one that is unparented later joins the root list of
    // its own scene_.
    for (Transform* child : transform_.children()) child->object().SetSceneRecursive(scene);
}

int SceneObject::DeliverMessage(std::string_view message, const std::any& arg) {
    int delivered = 0;
    // Indexed because a handler may add components and reallocate the vector; those added are
    // reached in this same loop.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.tomb()->alive()) continue;
        const std::optional<MessageHandler> found = c.FindMessageHandler(message);
        if (!found) continue;
        // Counted before the type check, so a wrong argument is reported once and not also as a
        // missing receiver.
        ++delivered;
        const MessageHandler& h = *found;
        // The types must match exactly: an int sent to a float handler is refused, not converted.
        if (h.argType != nullptr && arg.type() != *h.argType) {
            LogError("SendMessage " + std::string(message) + ": " + std::string(c.TypeName()) + " on '" +
                     Path() + "' expects another argument type");
            continue;
        }
        world_->Guard(c, "message handler", [&] { h.call(arg); });
    }
    return delivered;
}

namespace {
void ReportNoReceiver(std::string_view message, SendOptions options) {
    if (options == SendOptions::RequireReceiver)
        LogError("SendMessage " + std::string(message) + " has no receiver!");
}
}  // namespace

void SceneObject::SendMessage(std::string_view message, const std::any& arg, SendOptions options) {
    if (!hierarchyActive_) return;
    if (DeliverMessage(message, arg) == 0) ReportNoReceiver(message, options);
}

void SceneObject::SendMessageUpwards(std::string_view message, const std::any& arg, SendOptions options) {
    if (!hierarchyActive_) return;
    int delivered = 0;
    for (Transform* t = &transform_; t != nullptr; t = t->parent())
        delivered += t->object().DeliverMessage(message, arg);
    if (delivered == 0) ReportNoReceiver(message, options);
}

void SceneObject::BroadcastMessage(std::string_view message, const std::any& arg, SendOptions options) {
    if (!hierarchyActive_) return;
    int delivered = 0;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->hierarchyActive_) continue;
        delivered += o->DeliverMessage(message, arg);
        const auto& kids = o->transform_.children();
        // Pushed in reverse so that children A, B come off the stack as A, A's subtree, then B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    if (delivered == 0) ReportNoReceiver(message, options);
}

}  // namespace eng
