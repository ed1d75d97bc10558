/*
 * Implements the parts of a component that reach beyond it: its object, the world, the type
 * registry and the sequence runner. Most calls go through object_, which is null until the
 * component is attached, so they need an attached component. Changes to the enabled flag are
 * passed to the world only when they change whether the component is live.
 */
#include "engine/core/component.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_limits.h"
#include "engine/core/log.h"
#include "engine/core/problems.h"
#include "engine/core/world.h"

namespace eng {

Component::Component() : tomb_(Tomb::Make()) {}

Component::~Component() {
    // The tomb is marked dead before this component gives it up, and it is not touched after
    // Release.
    tomb_->Kill();
    tomb_->Release();
}

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
std::string_view Component::TypeName() const {
    return ComponentRegistry::Global().NameOf(*this);
}

// Validate runs on every call, but limit faults count only until MarkLimitsReported. After that, a
// component whose sole faults are limit faults returns false.
bool Component::ReportProblems() const {
    std::vector<std::string> problems;
    // Fields() only declares; the walk reads.
    if (!limitsReported_) CheckFieldLimits(const_cast<Component&>(*this), problems);
    Validate(problems);
    for (const std::string& p : problems) LogWarning(ProblemLine(*this, p));
    return !problems.empty();
}

void LogHookError(const Component& c, const char* hook, const char* what) {
    LogError(std::string("Error in ") + std::string(c.TypeName()) + "." + hook + " on '" + c.object().Path() +
             "': " + what);
}

std::optional<MessageHandler> Component::FindMessageHandler(std::string_view message) {
    struct Finder : FieldList {
        std::string_view wanted;
        std::optional<MessageHandler> found;
        // Declines further messages once one is found, so the first declaration of a repeated name
        // wins.
        bool WantsMessage(std::string_view n) override { return !found && n == wanted; }
        void OnMessage(std::string_view, MessageHandler h) override { found = std::move(h); }
    };
    Finder finder;
    finder.wanted = message;
    Fields(finder);
    return std::move(finder.found);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object, or once the tomb is dead, only the flag changes and the world is not
    // told.
    if (!object_->activeInHierarchy() || !tomb_->alive()) return;
    // live_ keeps the notices paired: one that is already live is not announced again, and one
    // that is not live does not leave.
    if (value && !live_)
        world().ComponentBecameLive(*this);
    else if (!value && live_)
        world().ComponentLeftLive(*this);
}

SequenceId Component::Run(Sequence sequence) {
    return world().sequences().Start(*this, std::move(sequence));
}

namespace {
// Parameters are taken by value because the coroutine frame must own the action while it waits.
Sequence InvokeAfter(std::function<void()> action, float seconds) {
    co_await Wait(seconds);
    action();
}

// Calls are scheduled on absolute times from the first one, so the cadence never drifts by the
// frame it happened to resume in.
Sequence InvokeEvery(const Clock& clock, std::function<void()> action, float first, float every) {
    double next = clock.time() + first;
    for (;;) {
        // The wait is recomputed from the target time. With first 1 and every 0.5 from time 10, a
        // resume at 11.01 sets next to 11.5 and waits 0.49, not 0.5.
        co_await WaitAwaiter{WaitCondition{WaitCondition::Kind::ScaledTime, next - clock.time(), {}}};
        action();
        // A zero or negative interval leaves next where it is, so later waits come out at zero or
        // less.
        next += every > 0.0f ? every : 0.0;
    }
}
}  // namespace

SequenceId Component::Invoke(std::function<void()> action, float seconds) {
    return Run(InvokeAfter(std::move(action), seconds));
}

SequenceId Component::InvokeRepeating(std::function<void()> action, float firstSeconds, float everySeconds) {
    return Run(InvokeEvery(world().clock(), std::move(action), firstSeconds, everySeconds));
}

void Component::StopSequence(SequenceId id) {
    world().sequences().Stop(id);
}
void Component::StopAllSequences() {
    world().sequences().StopAllOf(this);
}

}  // namespace eng
