#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace eng {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
struct ControllerHit;

// The base of every game class. Entry points are no-ops; a component overrides what it uses.
// The order they run in is written down once, in engine/core/frame.h.
class Component {
  public:
    // The per-frame hooks the world calls on a component: a busy scene has thousands of live
    // components (every collider, body and joint of every ragdoll) and few with an Update.
    enum FrameHook : unsigned char { kUpdateHook = 1, kLateUpdateHook = 2, kBothHooks = 3 };
    static constexpr int kFrameHookCount = 2;

    // A new T that the world calls only for the hooks T (or a base between it and Component)
    // declares. A component handed to AddComponent without going through here is called for both.
    template <class T>
    static std::unique_ptr<T> Create() {
        using Plain = void (Component::*)();
        auto c = std::make_unique<T>();
        static_cast<Component&>(*c).frameHooks_ = static_cast<unsigned char>(
            (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kUpdateHook) |
            (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kLateUpdateHook));
        return c;
    }

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Creation: the first time the object is active in the hierarchy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    // Once, before the first Update, in the frame's start phase.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerHit(const ControllerHit&) {}

    // The one list of fields and message handlers; serves loading, copies, checks and dumps.
    virtual void Fields(FieldList&) {}
    // What the field limits can't say: checks across fields (a far clip beyond the near one, a
    // joint to nothing). Each problem is "field: expected ..., found ..."; the content checker
    // reports them with file and object, and the component degrades with a log line at run time.
    virtual void Validate(std::vector<std::string>& /*problems*/) const {}
    // The field limits' and Validate's problems as warning lines naming this object; true when
    // there were any. For components that carry on with safe values and want the fault seen. The
    // limits are left out once the loader has reported them for this component.
    bool ReportProblems() const;
    void MarkLimitsReported() { limitsReported_ = true; }

    // The handler this component declares under that message name in its field list, if any.
    std::optional<MessageHandler> FindMessageHandler(std::string_view message);

    SceneObject& object() const { return *object_; }
    // False until AddComponent; checks that look at the object (Validate) ask first.
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const;
    World& world() const;
    std::string_view TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Timed sequences run on this component's object: they stop when the object is destroyed or
    // deactivated (not when this component is merely disabled), or when this component is.
    SequenceId Run(Sequence sequence);
    SequenceId Invoke(std::function<void()> action, float seconds);
    SequenceId InvokeRepeating(std::function<void()> action, float firstSeconds, float everySeconds);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    Tomb* tomb() const { return tomb_; }

  private:
    friend class SceneObject;
    friend class World;
    friend class ComponentIndex;

    SceneObject* object_ = nullptr;
    bool limitsReported_ = false;
    Tomb* tomb_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;    // OnEnable delivered and OnDisable not yet
    bool queued_ = false;  // in the world's start queue
    unsigned char frameHooks_ = kBothHooks;
    int hookSlots_[kFrameHookCount] = {-1, -1};  // index in the world's list of each hook while live
    std::uint64_t joinOrder_ = 0;                // when it joined its object, for the kind lists
};

// "Error in Type.hook on 'path': what": one line for an error thrown out of a component's hook or
// sequence, which the frame carries on past.
void LogHookError(const Component& c, const char* hook, const char* what);

}  // namespace eng
