/*
 * Turns named parameters set by the game into a current state, and starts that state's clip on the
 * ClipPlayer of the same object. Setters and getters go through Typed, which calls Prepare first,
 * so the working values are built from the declared parameters on first use. In the animation
 * phase Advance tests the states in list order with Holds, and Enter makes the switch, clearing
 * the triggers it used.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <utility>

#include "engine/animation/clip_player.h"
#include "engine/core/field_types.h"
#include "engine/math/numbers.h"

namespace eng {

void AnimatorParameter::Fields(FieldList& f) {
    f("name", name);
    f("kind", kind);
    f("defaultBool", defaultBool);
    f("defaultInt", defaultInt);
    f("defaultFloat", defaultFloat);
}

void AnimatorCondition::Fields(FieldList& f) {
    f("parameter", parameter);
    f("mode", mode);
    f("threshold", threshold);
}

void AnimatorState::Fields(FieldList& f) {
    f("name", name);
    f("clip", clip);
    f("conditions", conditions);
    f("finishClip", finishClip);
}

void Animator::Fields(FieldList& f) {
    f("parameters", parameters);
    f("states", states);
}

namespace {
// A number outside the name table gives "unknown", which Validate looks for to find a bad kind.
std::string_view KindName(ParameterKind kind) {
    const auto names = EnumNames(kind);
    const auto i = static_cast<size_t>(kind);
    return i < names.size() ? names[i] : "unknown";
}

// Bools and triggers go with If and IfNot, ints with the comparisons, and floats with Greater and
// Less alone: exact equality is a poor test for a value that moves in fractions.
bool ModeFits(ConditionMode mode, ParameterKind kind) {
    const bool truth = mode == ConditionMode::If || mode == ConditionMode::IfNot;
    switch (kind) {
        case ParameterKind::Bool:
        case ParameterKind::Trigger:
            return truth;
        case ParameterKind::Int:
            return !truth;
        case ParameterKind::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    }
    return false;
}
}  // namespace

void Animator::Validate(std::vector<std::string>& problems) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = "parameters[" + std::to_string(i) + "].";
        const AnimatorParameter& p = parameters[i];
        if (p.name.empty()) problems.push_back(where + "name: expected a parameter name, found nothing");
        // Looks back over the earlier parameters, so the second use of a name is the one reported,
        // and a third use is reported twice, once for each earlier one.
        for (size_t k = 0; k < i; ++k)
            if (!p.name.empty() && parameters[k].name == p.name)
                problems.push_back(where + "name: expected a name no earlier parameter has, found '" +
                                   p.name + "' again");
        if (KindName(p.kind) == "unknown")
            problems.push_back(where + "kind: expected Bool, Int, Float or Trigger, found " +
                               std::to_string(static_cast<int>(p.kind)));
    }
    // Without an object or a ClipPlayer there are no clips to compare with, so the clip names then
    // go unchecked.
    const ClipPlayer* player = attached() ? object().GetComponent<ClipPlayer>() : nullptr;
    for (size_t s = 0; s < states.size(); ++s) {
        const std::string where = "states[" + std::to_string(s) + "].";
        if (states[s].name.empty()) problems.push_back(where + "name: expected a state name, found nothing");
        const std::string& clip = states[s].clip;
        if (player != nullptr && !clip.empty() &&
            std::none_of(player->clips.begin(), player->clips.end(),
                         [&](const AnimationClip& c) { return c.name == clip; }))
            problems.push_back(where + "clip: expected a clip of the object's ClipPlayer, found '" + clip +
                               "'");
        for (size_t c = 0; c < states[s].conditions.size(); ++c) {
            const AnimatorCondition& cond = states[s].conditions[c];
            const std::string at = where + "conditions[" + std::to_string(c) + "].";
            const auto p = std::find_if(parameters.begin(), parameters.end(),
                                        [&](const AnimatorParameter& x) { return x.name == cond.parameter; });
            if (p == parameters.end())
                problems.push_back(at + "parameter: expected a declared parameter, found '" + cond.parameter +
                                   "'");
            else if (!ModeFits(cond.mode, p->kind))
                problems.push_back(at + "mode: expected a mode that reads a " +
                                   std::string(KindName(p->kind)) + " parameter, found " +
                                   std::string(EnumNames(cond.mode)[static_cast<size_t>(cond.mode)]));
        }
    }
}

void Animator::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    // A condition on an undeclared parameter never holds; a mode that doesn't fit its parameter
    // compares the value as a number.
    ReportProblems();
    for (const AnimatorParameter& p : parameters) {
        // A nameless parameter gets no slot, and of two with the same name the first wins, because
        // Slot already finds it.
        if (p.name.empty() || Slot(p.name) != nullptr) continue;
        // The order follows Value: name, kind, flag, integer, number, velocity. A trigger takes
        // its flag from defaultBool, so it can start out set.
        values_.push_back({p.name, p.kind, p.defaultBool, p.defaultInt, p.defaultFloat, 0.0f});
    }
}

const Animator::Value* Animator::Slot(std::string_view name) const {
    for (const Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

Animator::Value* Animator::Slot(std::string_view name) {
    return const_cast<Value*>(std::as_const(*this).Slot(name));
}

// The kind must match exactly: GetFloat on an Int parameter counts as a misuse and is not
// converted. Null is the signal for setters to do nothing and for getters to give false or 0.
Animator::Value* Animator::Typed(std::string_view name, ParameterKind kind) {
    Prepare();
    Value* v = Slot(name);
    if (v != nullptr && v->kind == kind) return v;
    std::string line = "Animator on '" + object().Path() + "': no " + std::string(KindName(kind)) +
                       " parameter '" + std::string(name) + "'";
    if (v != nullptr) line += " (it is a " + std::string(KindName(v->kind)) + ")";
    warn_(name, line + "; ignored");
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Typed(name, ParameterKind::Bool)) v->flag = value;
}
bool Animator::GetBool(std::string_view name) {
    const Value* v = Typed(name, ParameterKind::Bool);
    return v != nullptr && v->flag;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Typed(name, ParameterKind::Int)) v->integer = value;
}
int Animator::GetInteger(std::string_view name) {
    const Value* v = Typed(name, ParameterKind::Int);
    return v != nullptr ? v->integer : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Typed(name, ParameterKind::Float)) {
        v->number = value;
        // Drops the spring's leftover velocity, so a later damped call starts at rest from the new
        // value instead of carrying on the old motion.
        v->velocity = 0.0f;
    }
}
void Animator::SetFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    // The velocity lives in the slot between calls, because the next step of the spring continues
    // from it.
    if (Value* v = Typed(name, ParameterKind::Float))
        v->number = SmoothDamp(v->number, target, v->velocity, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view name) {
    const Value* v = Typed(name, ParameterKind::Float);
    return v != nullptr ? v->number : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    // A trigger is a flag and not a counter: setting it twice before a transition has the same
    // effect as setting it once.
    if (Value* v = Typed(name, ParameterKind::Trigger)) v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Typed(name, ParameterKind::Trigger)) v->flag = false;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    // Uses Slot and not Typed, so no kind is demanded and nothing is logged in the per-frame test.
    const Value* v = Slot(condition.parameter);
    if (v == nullptr) return false;
    const bool flagKind = v->kind == ParameterKind::Bool || v->kind == ParameterKind::Trigger;
    // The kinds are brought to one number, and a double holds a 32-bit int or a float exactly. A
    // true bool reads 1, so Greater with threshold 0.5 holds for it, and an int of 3 satisfies If
    // because it is not 0.
    const double value = flagKind                        ? (v->flag ? 1.0 : 0.0)
                         : v->kind == ParameterKind::Int ? static_cast<double>(v->integer)
                                                         : static_cast<double>(v->number);
    const double threshold = condition.threshold;
    switch (condition.mode) {
        case ConditionMode::If:
            return value != 0.0;
        case ConditionMode::IfNot:
            return value == 0.0;
        case ConditionMode::Greater:
            return value > threshold;
        case ConditionMode::Less:
            return value < threshold;
        case ConditionMode::Equals:
            return value == threshold;
        case ConditionMode::NotEqual:
            return value != threshold;
    }
    return false;
}

bool Animator::FinishingClip() const {
    const auto state = std::find_if(states.begin(), states.end(),
                                    [&](const AnimatorState& s) { return s.name == current_; });
    if (state == states.end() || !state->finishClip || state->clip.empty()) return false;
    ClipPlayer* player = object().GetComponent<ClipPlayer>();
    // The wait ends when the clip finishes, is stopped or is replaced by another. Loop, PingPong
    // and ClampForever clips do not finish by themselves, so with finishClip they keep the state
    // until something else stops or replaces them.
    return player != nullptr && player->IsPlaying(state->clip);
}

void Animator::Advance(float /*deltaTime*/) {
    Prepare();
    // Has to come before the search: Enter has cleared the trigger that led here, so the state's
    // own conditions may already fail and a later state would take over. Clip players advance
    // after animators, so a clip that ends in this phase is noticed in the next one.
    if (FinishingClip()) return;
    for (const AnimatorState& state : states) {
        // all_of is true for an empty list, so a state without conditions hides the states listed
        // after it and belongs at the end as the fallback.
        const bool holds = std::all_of(state.conditions.begin(), state.conditions.end(),
                                       [&](const AnimatorCondition& c) { return Holds(c); });
        if (!holds) continue;
        // The search stops at the first match even when that is the current state, whose clip then
        // runs on instead of restarting each frame.
        if (state.name != current_) Enter(state);
        return;
    }
}

void Animator::Enter(const AnimatorState& state) {
    current_ = state.name;
    // Consumes the triggers this state's conditions name; a trigger that another state waits for
    // stays set.
    for (const AnimatorCondition& c : state.conditions) {
        Value* v = Slot(c.parameter);
        if (v != nullptr && v->kind == ParameterKind::Trigger) v->flag = false;
    }
    // A state without a clip leaves the player alone, so a clip started earlier keeps running.
    if (state.clip.empty()) return;
    if (ClipPlayer* player = object().GetComponent<ClipPlayer>()) player->Play(state.clip);
}

}  // namespace eng
