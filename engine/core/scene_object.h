#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class World;
class Scene;

enum class SendOptions { RequireReceiver, DontRequireReceiver };

// Everything in a scene is one of these: a name, a tag, a layer, an active flag, a transform and
// its components. The world owns it; everyone else holds a Ref.
class SceneObject {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31, named in the project settings

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }
    Tomb* tomb() const { return tomb_; }
    bool destroyed() const { return !tomb_->alive(); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    std::string Path() const;  // "Root/Child/Leaf", for log lines

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return hierarchyActive_; }
    void SetActive(bool value);

    // Moves this root object (and its children) into the set that survives scene loads.
    void KeepAcrossScenes();

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(Component::Create<T>()));
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->tomb()->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->tomb()->alive()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* child : transform_.children())
            if (T* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent())
            if (T* c = t->object().GetComponent<T>()) return c;
        return nullptr;
    }

    // Named messages, delivered to the handlers components declare in their field lists. An
    // inactive object receives nothing. With RequireReceiver, nobody handling it is an error line.
    void SendMessage(std::string_view message, const std::any& arg = {},
                     SendOptions options = SendOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view message, const std::any& arg = {},
                            SendOptions options = SendOptions::RequireReceiver);
    void BroadcastMessage(std::string_view message, const std::any& arg = {},
                          SendOptions options = SendOptions::RequireReceiver);

  private:
    friend class World;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !hierarchyActive_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const Transform* child : transform_.children())
            child->object().CollectInChildren(out, includeInactive);
    }

    int DeliverMessage(std::string_view message, const std::any& arg);
    void ReparentFrom(Transform* oldParent, Transform* newParent);
    void SetSceneRecursive(Scene* scene);
    bool ParentChainActive() const;
    void RefreshActive();  // recomputes activeInHierarchy here and below, running the hooks

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Tomb* tomb_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool hierarchyActive_ = false;
    bool disposed_ = false;
    int worldIndex_ = -1;
};

}  // namespace eng
